#pragma once

#include "platform/win32/page_file.h"

#include <string>
#include <string_view>

// The journal of a write in place: the page's old and new bytes and which file they belong
// to, flushed to disk beside the page before the page is touched. While the write runs the
// journal is open to nobody else; one that can be opened belongs to a run that was killed
// in the middle, and the next run over the page completes the write from it first.
class Journal {
  public:
    // Throws EWriteError, or EFCreateError when another journal of the page is in the way.
    static Journal keep(const PageFile& page, std::string_view oldBytes, std::string_view newBytes);

    // Removes the journal once the page holds its whole new content, or its old one again.
    void discard();

  private:
    Journal() = default;
    bool write(const PageFile& page, std::string_view oldBytes, std::string_view newBytes);

    std::wstring name_;
    UniqueHandle handle_;
};

// A folder's own journals are found beside their pages; Windows keeps no state folder for
// pages whose folder takes no new files (such a page is not written in place).
class StateFolderJournals {};

// The name of the page that the left-over journal (a full name, long form) belongs to, or
// empty when it is in use or was never finished (it is then removed: its page was not
// touched).
std::string pageOfLeftOverJournal(const std::wstring& journal);

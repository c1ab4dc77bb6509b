#include "platform/file_access.h"
#include "platform/shared/left_over_write.h"
#include "platform/shared/leftover_names.h"
#include "platform/win32/journal.h"
#include "platform/win32/long_path.h"
#include "platform/win32/utf16.h"

#include <system_error>
#include <vector>

namespace {

// The names of the save's hidden files in the folder; none when it cannot be read.
std::vector<std::wstring> leftoversIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileExW((folder + L".brisklet-*").c_str(), FindExInfoBasic,
                                           &entry, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        try {
            const std::string name = toUtf8(entry.cFileName);
            if (isTemporaryFileName(name) || isJournalFileName(name))
                names.push_back(folder + entry.cFileName);
        } catch (const std::system_error&) {
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

// A temporary file that a save under way holds is opened by nobody else; one that opens
// was left by a killed run, and goes when it is closed.
void removeTemporaryFile(const std::wstring& name) {
    const UniqueHandle file(CreateFileW(name.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_DELETE_ON_CLOSE, nullptr));
}

} // namespace

void cleanUpAfterKilledRuns(const std::string& folder) {
    std::wstring longFolder;
    try {
        longFolder = longPathForm(folder);
    } catch (const std::system_error&) {
        return;
    }
    if (!longFolder.ends_with(L'\\'))
        longFolder += L'\\';
    for (const std::wstring& name : leftoversIn(longFolder)) {
        if (isTemporaryFileName(toUtf8(name.substr(longFolder.size()))))
            removeTemporaryFile(name);
        else if (const std::string page = pageOfLeftOverJournal(name); !page.empty())
            completeLeftOverWrite(folder, page);
    }
}

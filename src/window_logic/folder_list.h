#pragma once

#include <string>
#include <vector>

class FileList;

// One line of the folder list.
struct FolderLine {
    enum class Kind { Ancestor, Current, Subfolder };
    std::string path; // the folder the line opens
    std::string name; // what the line shows: the root as the system writes it, else a name
    Kind kind;
    int level; // indentation: 0 for the root, the subfolders one below the current folder
};

// The folder list's content: the chain from the root down to the current folder, then the
// current folder's subfolders, sorted without regard to case.
class FolderList {
  public:
    explicit FolderList(FileList& files) : files_(files) {}

    // The current folder as the system writes it; empty before the first opening.
    const std::string& folder() const { return folder_; }
    const std::vector<FolderLine>& lines() const { return lines_; }
    // The current folder's line: the one highlighted after every change of folder.
    int currentLine() const;

    // Opens a folder: enters it, has the file list read it, rebuilds the lines. Everything
    // that can fail comes first: throws EInOutError, and then nothing of either list has
    // changed.
    void open(const std::string& folder);
    // Whether opening line would change the folder: every line but the current folder's.
    bool opensAnotherFolder(int line) const;

  private:
    FileList& files_;
    std::string folder_;
    std::vector<FolderLine> lines_;
};

/*
 * Builds the folder list's lines from a folder. It enters and lists the folder and hands it to the
 * file list, then lays out the chain of ancestors followed by the subfolders.
 */
#include "window_logic/folder_list.h"

#include "platform/folder.h"
#include "platform/folder_path.h"
#include "window_logic/file_list.h"

// A linear search for the Current line. It gives -1 when there is none, as before the first
// opening.
int FolderList::currentLine() const {
    for (std::size_t line = 0; line < lines_.size(); ++line)
        if (lines_[line].kind == FolderLine::Kind::Current)
            return static_cast<int>(line);
    return -1;
}

void FolderList::open(const std::string& folder) {
    // Everything that can fail comes before the first change.
    OpenFolder entered = enterFolder(folder);
    const std::vector<std::string> subfolders = listSubfolders(*entered);
    std::string path = folderPath(*entered);
    const std::vector<FolderLevel> chain = folderChain(path);
    // setFolder can throw too, and it comes before folder_ and lines_ change.
    files_.setFolder(std::move(entered));
    folder_ = std::move(path);

    lines_.clear();
    lines_.reserve(chain.size() + subfolders.size());
    const int depth = static_cast<int>(chain.size());
    // Each chain step becomes a line indented by its depth, and the last step is the current
    // folder. For example, a chain of the root, Users and me gives levels 0, 1 and 2, with level 2
    // Current and its subfolders at level 3.
    for (int level = 0; level < depth; ++level) {
        const FolderLevel& step = chain[static_cast<std::size_t>(level)];
        const bool isCurrent = level + 1 == depth;
        lines_.push_back({step.path, step.name,
                          isCurrent ? FolderLine::Kind::Current : FolderLine::Kind::Ancestor,
                          level});
    }
    for (const std::string& name : subfolders)
        lines_.push_back({joinPath(folder_, name), name, FolderLine::Kind::Subfolder, depth});
}

bool FolderList::opensAnotherFolder(int line) const {
    return line >= 0 && line < static_cast<int>(lines_.size()) &&
           lines_[static_cast<std::size_t>(line)].kind != FolderLine::Kind::Current;
}

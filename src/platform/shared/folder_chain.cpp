/*
 * Splits a full folder path into its levels, root first, each pairing the path up to that level
 * with the level's own name.
 */
#include "platform/shared/folder_chain.h"

#include "platform/folder_path.h"

#include <algorithm>

std::vector<FolderLevel> folderChain(const std::string& folder) {
    const std::size_t root = folderRootLength(folder);
    std::vector<FolderLevel> chain{{folder.substr(0, root), folder.substr(0, root)}};
    for (std::size_t start = root; start < folder.size();) {
        // With '/' as separator, "/a/b" gives ("/","/"), ("/a","a"), ("/a/b","b"), and a trailing
        // separator adds no level.
        const std::size_t end = std::min(folder.find(folderSeparator, start), folder.size());
        chain.push_back({folder.substr(0, end), folder.substr(start, end - start)});
        start = end + 1;
    }
    return chain;
}

#include "platform/folder_path.h"

// "/" ends a folder on every system, the system's own separator too.
std::string joinPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || (path.back() != '/' && path.back() != folderSeparator))
        path += folderSeparator;
    path += name;
    return path;
}

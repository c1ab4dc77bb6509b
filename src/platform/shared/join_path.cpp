#include "platform/folder_path.h"

// "/" ends a folder on every system, the system's own separator too. The folder is taken
// by value, so that a path built name by name grows in place.
std::string joinPath(std::string folder, std::string_view name) {
    if (folder.empty() || (folder.back() != '/' && folder.back() != folderSeparator))
        folder += folderSeparator;
    folder += name;
    return folder;
}

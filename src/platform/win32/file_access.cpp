#include "platform/file_access.h"

#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"

bool fileExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string readWholeFile(const std::string& path) {
    const OpenPage page = openPage(path, nullptr);
    return rereadPage(*page);
}

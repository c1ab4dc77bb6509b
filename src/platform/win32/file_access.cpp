#include "platform/file_access.h"

#include "base/errors.h"
#include "platform/win32/cause_text.h"
#include "platform/win32/file_status.h"
#include "platform/win32/page_file.h"

bool fileExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The long form of a path reaches any depth.
bool isTooLongToLookUp(const std::string&) {
    return false;
}

std::string whyNotAFile(const std::string& path) {
    return attributesOf(path) != INVALID_FILE_ATTRIBUTES ? "it is not a regular file"
                                                         : win32CauseText(GetLastError());
}

std::string readWholeFile(const std::string& path) {
    const OpenPage page = openPage(path, nullptr);
    return rereadPage(*page);
}

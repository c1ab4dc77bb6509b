#include "platform/file_access.h"

#include "base/errors.h"
#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"

bool fileExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string readWholeFile(const std::string& path) {
    try {
        return rereadPage(*openPage(path, nullptr));
    } catch (const EFCreateError& refused) {
        // A link that the rule refuses makes a page that may not be written; to the viewer,
        // which writes nothing, it is a file that cannot be opened.
        throw EFOpenError(path, refused.cause());
    }
}

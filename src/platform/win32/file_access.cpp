#include "platform/file_access.h"

#include "base/errors.h"
#include "platform/win32/cause_text.h"
#include "platform/win32/long_path.h"
#include "platform/win32/page_file.h"

#include <optional>
#include <system_error>

namespace {

// The file's attributes, links followed; nothing when it cannot be looked up.
std::optional<DWORD> attributesOf(const std::string& path, DWORD& failure) {
    try {
        const DWORD attributes = GetFileAttributesW(longPathForm(path).c_str());
        failure = GetLastError();
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return std::nullopt;
        return attributes;
    } catch (const std::system_error& error) {
        failure = static_cast<DWORD>(error.code().value());
        return std::nullopt;
    }
}

} // namespace

bool fileExists(const std::string& path) {
    DWORD failure = 0;
    const std::optional<DWORD> attributes = attributesOf(path, failure);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The long form of a path reaches any depth.
bool isTooLongToLookUp(const std::string&) {
    return false;
}

std::string whyNotAFile(const std::string& path) {
    DWORD failure = 0;
    return attributesOf(path, failure) ? "it is not a regular file" : win32CauseText(failure);
}

std::string readWholeFile(const std::string& path) {
    const OpenPage page = openPage(path, nullptr);
    return rereadPage(*page);
}

#include "base/errors.h"

#include <cerrno>
#include <cstring>

namespace {

std::string numberedText(int code) {
    return "I/O error " + std::to_string(code);
}

std::string inOutErrorText(int code) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 5:
        return "File access denied";
    default:
        return numberedText(code);
    }
}

} // namespace

std::string causeText(int errnoValue) {
    return std::strerror(errnoValue);
}

// The report speaks in the codes users know from the desktop's file errors:
// 3 a folder that is not there, 5 access refused, anything else by its own number.
EInOutError EInOutError::withCode(int code, const std::string& folder, std::string cause) {
    return EInOutError(code, inOutErrorText(code), folder, std::move(cause));
}

EInOutError EInOutError::fromErrno(int errnoValue, const std::string& folder) {
    const std::string cause = causeText(errnoValue);
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
        return EInOutError(3, inOutErrorText(3), folder, cause);
    case EACCES:
    case EPERM:
        return EInOutError(5, inOutErrorText(5), folder, cause);
    default:
        // An errno that happens to equal a code above still reads as a plain number.
        return EInOutError(errnoValue, numberedText(errnoValue), folder, cause);
    }
}

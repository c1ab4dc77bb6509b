/*
 * Builds EInOutError values and their texts. fromErrno maps a missing path to code 3 and a refused
 * access to code 5, and numbers any other errno as it is. withCode takes a code as given.
 * inOutErrorText names the three known codes and numbers the rest.
 */
#include "base/errors.h"

#include <cerrno>
#include <cstring>

namespace {

std::string numberedText(int code) {
    return "I/O error " + std::to_string(code);
}

std::string inOutErrorText(int code) {
    switch (code) {
    case EInOutError::fileNotFound:
        return "File not found";
    case EInOutError::invalidFilename:
        return "Invalid filename";
    case EInOutError::accessDenied:
        return "File access denied";
    default:
        return numberedText(code);
    }
}

} // namespace

std::string causeText(int errnoValue) {
    return std::strerror(errnoValue);
}

// Code 2 (fileNotFound) comes only through this function, because fromErrno never produces it.
EInOutError EInOutError::withCode(int code, const std::string& folder, std::string cause) {
    return EInOutError(code, inOutErrorText(code), folder, std::move(cause));
}

EInOutError EInOutError::fromErrno(int errnoValue, const std::string& folder) {
    const std::string cause = causeText(errnoValue);
    switch (errnoValue) {
    case ENOENT:
    // ENOTDIR counts as a missing folder too, because a part of the path that is a file and not a
    // folder leads nowhere.
    case ENOTDIR:
        return EInOutError(invalidFilename, inOutErrorText(invalidFilename), folder, cause);
    case EACCES:
    case EPERM:
        return EInOutError(accessDenied, inOutErrorText(accessDenied), folder, cause);
    default:
        // An errno that happens to equal a code above still reads as a plain number.
        return EInOutError(errnoValue, numberedText(errnoValue), folder, cause);
    }
}

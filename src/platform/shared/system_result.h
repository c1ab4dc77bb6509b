#pragma once

#include <string>
#include <system_error>

// What every primitive of a system's folder (linux/, win32/) gives: nothing when it went
// well, else the system's own code of the failure (an errno on Linux, a Win32 code on
// Windows), or a named outcome of the platform's own (PlatformOutcome). The primitives
// throw none of the named kinds of base/errors.h: the shared order of a save (page_save.cpp,
// save_batch.cpp, page_access.cpp) turns a result into the kind its step raises, with
// causeOf() as its cause.
using SystemResult = std::error_code;

// The system's code of the failure just met: errno, GetLastError().
SystemResult lastSystemError();

// The system's code given as a number (an errno, a Win32 code).
SystemResult systemError(int code);

// The text of a result as a report's cause: the system's text for its code (causeText,
// win32CauseText), or a named outcome's.
std::string causeOf(SystemResult result);

// Outcomes of the platform's primitives that are no failure of the system.
// Its refusals read as the causes of base/causes.h of the same names.
enum class PlatformOutcome {
    // The page cannot take a new file (its folder takes none, or the page's metadata cannot
    // all be kept): it is written in place instead.
    writeInPlace = 1,
    readOnly,
    heldOpen,
    foreignHardLink,
    changedMeanwhile,
    foreignFileLink,
    foreignFolderLink,
};

const std::error_category& platformCategory();

inline std::error_code make_error_code(PlatformOutcome outcome) {
    return {static_cast<int>(outcome), platformCategory()};
}

template <> struct std::is_error_code_enum<PlatformOutcome> : std::true_type {};

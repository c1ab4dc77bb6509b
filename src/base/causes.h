#pragma once

#include <string>

// What happened to a file, in the program's own words: an error's cause() when the system
// has no text for it. The command line prints it after the file's path; Linux and Windows
// say the same words. Where the system does have a text (an errno, a Win32 code), the cause
// is that text (causeText, win32CauseText).
namespace cause {

// Opening a page or a file to show.
inline constexpr const char* notARegularFile = "it is not a regular file";
inline constexpr const char* beingWritten = "another program is writing it";
inline constexpr const char* holdsNulBytes = "it holds NUL bytes";

// A PATH of the command line that gave no file to run on.
inline constexpr const char* namesNoPath = "it names no path";
inline std::string noFileMatches(const std::string& mask) {
    return "no file matches \"" + mask + "\"";
}
// A folder with the read right but not the search right: its names can be listed, and
// nothing in it can be opened.
inline constexpr const char* folderNotSearchable = "its folder can be listed but not searched";

// A link refused by the owner rule (as web servers' "SymLinksIfOwnerMatch").
inline constexpr const char* foreignFolderLink = "a link leads to a folder of another owner";
inline constexpr const char* foreignFileLink = "a link leads to a file of another owner";
// A page with several names, reached in a folder of neither its owner nor the running user.
inline constexpr const char* foreignHardLink = "a hard link leads to a file of another owner";

// A save refused before it writes anything.
inline constexpr const char* readOnly = "it is read-only";
inline constexpr const char* heldOpen = "another program has it open";
inline constexpr const char* changedMeanwhile = "it changed while being optimized";
inline constexpr const char* saveUnderWay = "another save of it is under way";
inline constexpr const char* noStateFolder =
    "it must be written in place, and no private state folder takes its journal";

// What a killed run left.
inline constexpr const char* cutShort = "a killed run left it half-written";
// The page's own mark of a write in place (WriteMarker) with no journal this run may use.
inline constexpr const char* cutShortByAnotherUser =
    "a killed run of another user left it half-written";
inline constexpr const char* journalLost = "a killed run left it half-written; its journal is lost";
inline constexpr const char* writtenAfterKill =
    "another program wrote it after a killed run; it is left as it is";

// A write of a page's journal that failed, for the system's text of the failure.
inline std::string ofItsJournal(const std::string& systemText) {
    return "its journal: " + systemText;
}

// A mark of a write in place that could not be put on the page, for the system's text.
inline std::string ofItsMarker(const std::string& systemText) {
    return "its mark of a write in place: " + systemText;
}

// A fault of the optimizer on a page, for its own text of the fault.
inline std::string ofOptimizerFault(const std::string& fault) {
    return "the optimizer failed (" + fault + "); it is left as it is";
}

} // namespace cause

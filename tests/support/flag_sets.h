#pragma once

#include "optimizer/optimize_options.h"

// The sets of clean-ups that the optimizer's tests name, in one place. Each is a set of the
// windows (one pass, CR LF) unless one of the functions below makes it the command line's.
namespace flag_sets {

using Flags = OptimizeOptions;

inline constexpr Flags none{
    .trim = false, .emptyLines = false, .comments = false, .lineBreaks = false};
inline constexpr Flags trimOnly{
    .trim = true, .emptyLines = false, .comments = false, .lineBreaks = false};
inline constexpr Flags emptyOnly{
    .trim = false, .emptyLines = true, .comments = false, .lineBreaks = false};
inline constexpr Flags commentsOnly{
    .trim = false, .emptyLines = false, .comments = true, .lineBreaks = false};
inline constexpr Flags breaksOnly{
    .trim = false, .emptyLines = false, .comments = false, .lineBreaks = true};
// The ticks of the main window's check boxes when it opens.
inline constexpr Flags defaults{
    .trim = true, .emptyLines = true, .comments = true, .lineBreaks = false};
inline constexpr Flags all{.trim = true, .emptyLines = true, .comments = true, .lineBreaks = true};

// The clean-ups again until the page stays as it is.
constexpr Flags settled(Flags flags) {
    flags.passes = Passes::UntilSettled;
    return flags;
}
// Each line break written as the page's first one.
constexpr Flags keepingLineEnds(Flags flags) {
    flags.lineEnds = LineEnds::Keep;
    return flags;
}
// What the browser shows kept, line ends too.
constexpr Flags keepingRendering(Flags flags) {
    flags.keepRendering = true;
    flags.lineEnds = LineEnds::Keep;
    return flags;
}

// A line break after the last line only when the page had one, as the command line writes.
constexpr Flags endingAsLoaded(Flags flags) {
    flags.finalBreakAsLoaded = true;
    return flags;
}
// Each line break written as lineEnds gives, those of kept ranges too.
constexpr Flags lineEndsOf(Flags flags, LineEnds lineEnds) {
    flags.lineEnds = lineEnds;
    return flags;
}

} // namespace flag_sets

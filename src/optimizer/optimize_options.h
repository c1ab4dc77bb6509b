#pragma once

// How every line break of a written page is written: CR LF as the program always does, or
// a single LF, as pages on Linux have them (for the command line).
enum class LineEnds { CrLf, Lf };

// The four clean-ups of a pass; they always run in this order. The defaults are the
// ticks of the main window's check boxes when it opens.
struct OptimizeOptions {
    bool trim = true;        // leading and trailing blank bytes of every line
    bool emptyLines = true;  // lines that are empty or hold only blank bytes
    bool comments = true;    // "<!--" ... "-->"
    bool lineBreaks = false; // run every line together into one
    LineEnds lineEnds = LineEnds::CrLf;
};

#pragma once

// The four clean-ups of a pass; they always run in this order. The defaults are the
// ticks of the main window's check boxes when it opens.
struct OptimizeOptions {
    bool trim = true;        // leading and trailing blank bytes of every line
    bool emptyLines = true;  // lines that are empty or hold only blank bytes
    bool comments = true;    // "<!--" ... "-->"
    bool lineBreaks = false; // run every line together into one
};

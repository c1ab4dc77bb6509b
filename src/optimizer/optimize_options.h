#pragma once

// How every line break of a written page is written: CR LF as the program's windows always
// do, a single LF as pages on Linux have them, or as the page's own first line break
// (CR LF, LF or a lone CR; a page without one gets LF). The last two are the command line's.
enum class LineEnds { CrLf, Lf, Keep };

// Whether the clean-ups run once, as the program's windows do, or again until a pass
// changes nothing: removing a comment can leave a blank line or blanks at a line's end, and
// joining lines can bring a comment's pieces together, for a later pass to find.
enum class Passes { One, UntilSettled };

// The four clean-ups of a pass; they always run in this order. The defaults are the
// ticks of the main window's check boxes when it opens, and its one pass with CR LF.
struct OptimizeOptions {
    bool trim = true;        // leading and trailing blank bytes of every line
    bool emptyLines = true;  // lines that are empty or hold only blank bytes
    bool comments = true;    // "<!--" ... "-->"
    bool lineBreaks = false; // run every line together into one
    // Leave preformatted text, scripts, styles and conditional comments as they are, and
    // join lines with a space, so that the page renders as before; the command line's.
    bool keepRendering = false;
    // End the page with a line break only when it came with one: a page minified to one
    // line without a final break stays as it is; the command line's. Without it every line
    // is followed by its line break, the last one too, as the windows write it.
    bool finalBreakAsLoaded = false;
    LineEnds lineEnds = LineEnds::CrLf;
    Passes passes = Passes::One;
};

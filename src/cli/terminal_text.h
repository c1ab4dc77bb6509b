#pragma once

#include <string>
#include <string_view>

// The text as it may reach a terminal: control bytes (ESC, line breaks, ...), C1 controls,
// the bidirectional controls (U+202E, ...), bytes that are no part of valid UTF-8 and the
// backslash are written as backslash escapes, byte by byte, as ls -b does, so that a file's
// name can neither move the cursor, nor pass for another line of output, nor show its
// characters in another order.
std::string escapedForTerminal(std::string_view text);

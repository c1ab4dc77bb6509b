#pragma once

#include <string>
#include <string_view>

// The bytes as a C-like literal, so that a CR, an LF or a NUL is visible in a failure.
std::string escaped(std::string_view bytes);

// Where two texts part, with some bytes around it of each, escaped: what a failed
// comparison of long texts needs to say.
std::string firstDifference(std::string_view expected, std::string_view actual);

#pragma once

#include <string>
#include <string_view>

// The bytes as a C-like literal, so that a CR, an LF or a NUL is visible in a failure.
std::string escaped(std::string_view bytes);

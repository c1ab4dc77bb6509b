#pragma once

#include <string>
#include <string_view>

// Whether a read stops with ENulByteError at the first NUL byte it meets.
enum class NulBytes { Refused, Kept };

// A page never holds a NUL byte. Text that does (UTF-16, a binary file) is not a page: the
// bytes after a NUL would belong to no line and be lost. So it is refused whole, wherever
// it comes from (a file, standard input, a caller of the optimizer), and left untouched.
// Throws ENulByteError naming source (a path, "-" for standard input, or nothing).
void refuseNulBytes(std::string_view bytes, const std::string& source);

#pragma once

#include <string>

// What a page whose path cannot be walked is reported as: behind a refused link (refusal
// names it) a page that may not be written, else one that cannot be opened, for cause.
[[noreturn]] void throwUnreachablePage(const std::string& path, const char* refusal,
                                       const std::string& cause);

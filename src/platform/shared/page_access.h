#pragma once

#include "platform/shared/system_types.h"

#include <string>

// What a page whose path cannot be walked is reported as: behind a refused link a page that
// may not be written, else one that cannot be opened.
[[noreturn]] void throwUnreachablePage(const std::string& path, const WalkError& error);

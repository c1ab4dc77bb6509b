#pragma once

#include <string_view>

// A modal notice: the program's title as caption, the text (UTF-8) unchanged, no icon and
// one "OK" button that Enter, Escape and the close box all press. Returns once dismissed;
// the program's other windows are disabled meanwhile.
void messageBox(std::string_view text);

#pragma once

#include <string_view>

// Shows an error that ended a command: the system's message box with the stop icon, the
// program's title as caption and the message (UTF-8), a full stop appended after a last
// character that comes after "."; the program's other windows are disabled meanwhile.
void showErrorReport(std::string_view message);

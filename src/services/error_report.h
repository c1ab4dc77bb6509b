#pragma once

#include <string_view>

// Shows an error that has ended a command: the stop icon, the program's title as caption,
// the message with the full-stop rule of errorReportText, one plain OK button centred below.
void showErrorReport(std::string_view message);

#pragma once

#include <string>
#include <string_view>

// The text the error report shows for an error message: a full stop is appended when the
// message is not empty and its last byte comes after "." (0x2E) in code order.
std::string errorReportText(std::string_view message);

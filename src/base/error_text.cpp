/*
 * Ends a report message with a full stop, unless it is empty or its last byte is at most '.'.
 */
#include "base/error_text.h"

std::string errorReportText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

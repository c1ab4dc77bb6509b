#include "ui/textview/char_advances.h"

#include <cmath>
#include <limits>

double CharAdvances::ofSequence(std::string_view text, std::size_t lead) const {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[lead + k]); };
    const unsigned char first = byte(0);
    const std::size_t length = first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    const std::string_view bytes = text.substr(lead, length);
    // The first plane, where nearly every page's characters lie, is a table by code point;
    // the few characters beyond it are looked up by their bytes.
    if (length < 4) {
        const std::size_t code =
            length == 2 ? (first & 0x1Fu) << 6 | (byte(1) & 0x3Fu)
                        : (first & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        if (plane_.empty())
            plane_.assign(0x10000, std::numeric_limits<double>::quiet_NaN());
        double& advance = plane_[code];
        if (std::isnan(advance))
            advance = measure_ ? measure_(bytes) : 0;
        return advance;
    }
    std::uint32_t key = 0;
    for (const char each : bytes)
        key = (key << 8) | static_cast<unsigned char>(each);
    const auto known = beyondPlane_.find(key);
    if (known != beyondPlane_.end())
        return known->second;
    const double advance = measure_ ? measure_(bytes) : 0;
    beyondPlane_.emplace(key, advance);
    return advance;
}

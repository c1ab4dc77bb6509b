#include "ui/textview/char_advances.h"

double CharAdvances::ofSequence(std::string_view text, std::size_t lead) const {
    const auto first = static_cast<unsigned char>(text[lead]);
    const std::size_t length = first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    const std::string_view bytes = text.substr(lead, length);
    std::uint32_t key = 0;
    for (const char byte : bytes)
        key = (key << 8) | static_cast<unsigned char>(byte);
    const auto known = measured_.find(key);
    if (known != measured_.end())
        return known->second;
    const double advance = measure_ ? measure_(bytes) : 0;
    measured_.emplace(key, advance);
    return advance;
}

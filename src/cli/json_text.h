#pragma once

#include <string>
#include <string_view>

// The bytes as a JSON string, quotes included, that every JSON parser reads: each byte that
// is no part of valid UTF-8 becomes U+FFFD, so a name that is not UTF-8 needs its bytes
// beside it (see hexBytes).
std::string jsonString(std::string_view bytes);

// Whether the bytes are valid UTF-8 as a whole.
bool isValidUtf8(std::string_view bytes);

// The bytes as lower-case hexadecimal, two digits each: a name's exact bytes in JSON.
std::string hexBytes(std::string_view bytes);

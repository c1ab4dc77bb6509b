#pragma once

#include <string>
#include <string_view>

// The Win32 API speaks UTF-16; the program's texts and the platform's paths are UTF-8.
std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);

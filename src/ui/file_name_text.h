#pragma once

#include <QString>
#include <string_view>

// A file name or path as the user reads it: as UTF-8 where it is valid UTF-8, otherwise as
// code page 1251, the code page of the names that older Windows disks carry.
QString fileNameText(std::string_view bytes);

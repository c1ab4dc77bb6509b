#pragma once

#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"

#include <functional>
#include <string>

// Creates a temporary file in the folder (its long form, ending in "\").
SystemResult createTemporaryFile(const std::wstring& folder, TemporaryFile& temporary);

// Puts the temporary file in the page's place with the page's attributes and ACL, letting
// go of both files' handles first.
SystemResult putInPlace(TemporaryFile& temporary, PageFile& page);

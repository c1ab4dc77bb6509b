#pragma once

#include "platform/win32/file_io.h"
#include "platform/win32/page_file.h"

#include <functional>
#include <string>

// A hidden file in a page's folder, held open to nobody else from its creation until it
// takes the page's place, so that no clean-up takes a live one for a killed run's.
struct TemporaryFile {
    UniqueHandle handle;
    std::wstring name; // its full name in the long form; empty when there is none
};

// Creates a temporary file in the folder (its long form, ending in "\"). Gives false, with
// GetLastError set, when it cannot.
bool createTemporaryFile(const std::wstring& folder, TemporaryFile& temporary);

// Puts the temporary file in the page's place with the page's attributes and ACL, letting
// go of both files' handles first. Gives false, with GetLastError set, when it cannot.
bool putInPlace(TemporaryFile& temporary, PageFile& page);

// A page's new content, written whole and flushed to a temporary file beside it, waiting to
// take the page's place. A page whose content stays as it was has no temporary file: it
// only waits for its turn.
struct Replacement {
    PageFile page;
    TemporaryFile temporary;
    std::function<void()> whenInPlace; // runs once the new content has taken its place
};

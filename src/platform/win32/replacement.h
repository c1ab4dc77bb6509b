#pragma once

#include "platform/win32/page_file.h"

#include <functional>
#include <string>

// A page's new content, written whole and flushed to a hidden temporary file beside it,
// waiting to take the page's place. The temporary file is held open to nobody else until
// then, so that no clean-up takes it for a killed run's. A page whose content stays as it
// was has no temporary file: it only waits for its turn.
struct Replacement {
    PageFile page;
    std::wstring temporary;
    UniqueHandle temporaryHandle;
    std::function<void()> whenInPlace; // runs once the new content has taken its place
};

// Checks that the page is still the file that was read, unchanged, and puts the temporary
// file in its place: ReplaceFileW keeps the page's attributes, ACL and identity. On any
// failure the temporary file is removed and the page keeps its content.
// Throws EFCreateError when the page changed meanwhile or the replacement fails.
void completeReplacement(Replacement& replacement);

// Removes the temporary file of a replacement that will not be completed.
void abandonReplacement(Replacement& replacement);

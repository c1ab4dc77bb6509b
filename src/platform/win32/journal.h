#pragma once

#include "platform/folder.h"
#include "platform/page_file.h"
#include "platform/shared/journal_format.h"
#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

// What the journals of writes in place (JournalStore, system_types.h) need of Windows: the
// state folder they lie in.

// The running user's own folder for what a run leaves to the next one: the journals of
// writes in place. It is %LOCALAPPDATA%\brisklet, used only when it is a folder of its own
// (no link, no junction) whose owner is the user (isOwnedBySelf): nobody else then decides
// what lies there. %LOCALAPPDATA% itself is taken as it is, the user's word for their
// profile.
// Holds the state folder, made first when asked and missing; null when there is none that
// may be used.
OpenFolder openStateFolder(StateFolder mode);

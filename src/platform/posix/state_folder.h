#pragma once

#include "platform/posix/unique_fd.h"

// The running user's own folder for what a run leaves to the next one: the journals of
// writes in place. It is $XDG_STATE_HOME/brisklet (by default ~/.local/state/brisklet),
// used only when it and the folders it lies in are the user's (or root's), none is a link
// or writable by others, as ssh judges ~/.ssh; otherwise the same folder under the home of
// the user's passwd entry. A user who runs with another user's environment (su without
// "-") never writes into that user's folders.
enum class StateFolder { Existing, Created };

// Opens the state folder (for reading its entries and making files in it), made private to
// the user first when asked and missing. Invalid, with errno set, when there is none that
// may be used.
UniqueFd openStateFolder(StateFolder mode);

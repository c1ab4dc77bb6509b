#pragma once

#include "platform/linux/file_io.h"
#include "platform/shared/system_types.h"

#include <string>
#include <vector>

// The running user's own folders for what a run leaves to the next one: the journals of
// writes in place. One is $XDG_STATE_HOME/brisklet (by default ~/.local/state/brisklet),
// the other the same folder under the home of the user's passwd entry. A folder is used
// only when it, its base and every folder above from the root are the user's (or root's),
// none writable by others (unless sticky, as /tmp, above the base) and every link on the
// way the user's or root's, as ssh judges ~/.ssh: so a user who runs with another user's
// environment (su without "-") never writes into that user's folders, and nobody else can
// move a folder that a journal was put in.

// Opens the state folder that takes new journals (for reading its entries and making files
// in it), made private to the user first when asked and missing: $XDG_STATE_HOME's, else
// (unset) $HOME's, else the passwd home's. Invalid, with errno set, when none may be used.
// path, when given, takes the folder's path.
UniqueFd openStateFolder(StateFolder mode, std::string* path = nullptr);

// Opens the existing folder at path (a full path) when it passes the checks of a state
// folder: a journal's folder as a page's mark names it, whatever the run's environment.
UniqueFd openStateFolderAt(const std::string& path);

// Opens every existing state folder that the user's runs may have put journals in, in
// whatever environment they ran: $XDG_STATE_HOME's, $HOME's and the passwd home's, each
// folder once.
std::vector<UniqueFd> openStateFolders();

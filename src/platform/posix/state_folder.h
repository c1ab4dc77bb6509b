#pragma once

#include "platform/posix/unique_fd.h"

#include <string>

// The user's folder for what a run leaves to the next one (the journals of writes in
// place whose own folder takes no new files): $XDG_STATE_HOME/brisklet, or
// ~/.local/state/brisklet. Empty when neither a state folder nor a home is known.
std::string stateFolderPath();

enum class StateFolder { Existing, Created };

// Opens the state folder, made (private to the user) first when asked. The descriptor is
// invalid, with errno set, when it is not there or cannot be made.
UniqueFd openStateFolder(StateFolder mode);

#pragma once

#include <windows.h>

// Owners of open files, for the rules that keep other users' links and folders out of a
// run. Each handle needs READ_CONTROL. An owner that cannot be read counts as another's.

// Whether the two open files have the same owner.
bool haveOneOwner(HANDLE a, HANDLE b);

// Whether the open file belongs to the running user: its owner is the user, or the owner
// the user's process gives the files it makes (an elevated administrator's are the
// Administrators group's).
bool isOwnedBySelf(HANDLE file);

#pragma once

#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"

#include <exception>
#include <string>
#include <vector>
#include <windows.h>

// The walk of a path under the link rule (WalkError, Reached: system_types.h), and the
// owners of open files that the rule compares.

// Walks the long form of a path (longPathForm) one name at a time from its root. Each
// name is opened without following a link; a link (symbolic link or junction) met on the
// way, the last step's too, is followed only when its owner owns what it finally leads to.
// The system itself resolves a link's target: each link of the path is checked against
// the end of its chain, and the links inside its target (a chain's inner links, links on
// the target's own path) are not checked. Throws WalkError.
Reached walkPath(const std::wstring& longPath);

// Holds the open object (a folder, a file) for its attributes and owner, following links or
// not (FILE_FLAG_OPEN_REPARSE_POINT in flags). Nobody may rename or remove it while it is
// held; others may still read and write it. Invalid, with GetLastError set, on failure.
UniqueHandle holdObject(const std::wstring& name, DWORD flags);

// Owners of open files, for the rules that keep other users' links and folders out of a
// run. Each handle needs READ_CONTROL. An owner that cannot be read counts as another's.

// Whether the two open files have the same owner.
bool haveOneOwner(HANDLE a, HANDLE b);

// Whether the open file belongs to the running user: its owner is the user, or the owner
// the user's process gives the files it makes (an elevated administrator's are the
// Administrators group's).
bool isOwnedBySelf(HANDLE file);

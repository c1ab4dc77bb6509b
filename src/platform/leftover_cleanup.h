#pragma once

#include "platform/folder.h"

// Removes the temporary files that runs killed in the middle of a save left in the folder.
// Only the running user's leftovers are taken (root: root's and the folder owner's), and
// only those that no save still running holds; nothing else in the folder is touched.
void cleanUpAfterKilledRuns(const Folder& folder);

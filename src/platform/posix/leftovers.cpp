/*
 * Sorts a folder's entries, by name alone, into the temporary files and the journals that saves
 * leave behind; when the folder cannot be read, both lists stay empty.
 */
#include "platform/posix/leftovers.h"

#include "platform/posix/folder_entries.h"
#include "platform/shared/leftover_names.h"

Leftovers listLeftovers(int folder) {
    Leftovers found;
    const FolderEntries entries = openFolderEntries(folder);
    if (!entries)
        return found;
    forEachEntry(entries.get(), [&](const dirent& entry) {
        if (isTemporaryFileName(entry.d_name))
            found.temporaries.emplace_back(entry.d_name);
        else if (isJournalFileName(entry.d_name))
            found.journals.emplace_back(entry.d_name);
    });
    return found;
}

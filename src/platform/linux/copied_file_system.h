#pragma once

#include "platform/shared/journal_format.h"

#include <sys/types.h>

// Whether a journal found for a page on another device than the one it recorded is the
// journal of another copy of the page's file system: the recorded device still holds a file
// system with the journal's id. A copy (an image copied, a snapshot) mounted beside its
// original has the same id, file numbers and times, so the page alone cannot tell them
// apart; the device that still holds the original can. After a remount the recorded device
// holds nothing of it, and the journal is the page's. Reads the mount table, so it is asked
// only of a journal found.
bool isJournalOfAnotherCopy(const JournaledFile& recorded, dev_t pageDevice);

#pragma once

// Gives the file `to` the inode flags of `from` that say what the file is rather than what
// may be done to it (nodump, noatime, compress, no compress, nocow, sync), and its project
// id, on a file system that keeps them; a flag `from` lacks is taken off `to` (a new file
// takes some from its folder). Immutable and append-only are never given: a page with either
// is not replaced. Meant for a new, empty file: nocow takes only on a file without data.
// Gives false when the file system or the user does not let `to` have them all.
bool copyInodeFlags(int from, int to);

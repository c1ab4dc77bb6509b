#pragma once

#include "platform/file_mask.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A folder held open for a run. Every page and subfolder the run takes from it is reached
// from the held folder, never from its path again, so that a folder renamed or swapped for
// a link meanwhile cannot send the run out of the tree it was given.
struct Folder;
using OpenFolder = std::shared_ptr<const Folder>;

// Opens the folder at path. Every link on the way, the last step's too, is followed only
// when its owner owns what it leads to. Throws EInOutError: "Invalid filename" for a folder
// that is not there or a refused link (its cause says which), "File access denied", ...
OpenFolder openFolder(const std::string& path);

// The path the folder was opened by, as the caller gave it, and for a subfolder the names
// that led down to it: for messages and file names. On Linux a subfolder keeps only the
// folder above it and its own name, and the path is joined when asked for, so that a run
// deep down a tree holds each level's name once rather than each level's whole path.
std::string folderPath(const Folder& folder);

// The subfolder name of folder, reached from it; null when name is not a folder of its own
// (a link, a file, gone since the folder was listed). Throws EInOutError.
OpenFolder openSubfolder(const OpenFolder& folder, const std::string& name);

// Whether a listing takes the hidden entries (a name that starts with "."; on Windows also
// the hidden attribute): the windows never do, the command line when asked.
enum class Hidden { LeftOut, Taken };

// The names of the folder's files that match the mask, sorted without regard to case.
// Hidden files and anything that is not a regular file are left out; a file that several
// pieces of the mask match is listed once for each of them, as the windows list it.
// Throws EInOutError when the folder cannot be read.
std::vector<std::string> listMatchingFiles(const Folder& folder, std::string_view mask);

// The same with each file once, whichever pieces of the mask match it: the command line's
// listing. A folder that may be read but not searched is listed all the same; its files
// then cannot be opened, and each says why.
std::vector<std::string> listMatchingFilesOnce(const Folder& folder, const Mask& mask,
                                               Hidden hidden = Hidden::LeftOut);

// The names of the folder's subfolders, sorted without regard to case.
// Throws EInOutError when the folder cannot be read.
std::vector<std::string> listSubfolders(const Folder& folder, Hidden hidden = Hidden::LeftOut);

// Where a page is: a name in a folder held open, and its path for messages.
struct PageLocation {
    OpenFolder folder;
    std::string name;
    std::string path;
};

// The page name of the folder; its path is the folder's joined with the name.
PageLocation pageIn(const OpenFolder& folder, const std::string& name);

// What a path given to a run names: a folder (page empty), or a page in its folder.
struct RunTarget {
    OpenFolder folder;
    PageLocation page;
};

// Opens what path names, with the link rule of openFolder on every step: what it is, a
// folder or a regular file, is told by the system's record of what was reached.
// Throws EFOpenError for a path that is neither or cannot be reached (its cause says
// why), EFCreateError for a refused link.
RunTarget openRunTarget(const std::string& path);

/*
 * Makes a uniquely named folder with mkdtemp and removes it, with everything in it, on
 * destruction; free helpers read, write, list and stat the files that tests make.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>

TempFolder::TempFolder(const std::string& parent) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = parent;
    // A given parent wins; otherwise TMPDIR when set and not empty, else /tmp.
    if (pattern.empty())
        pattern = base && *base ? base : "/tmp";
    pattern += "/brisklet-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so the pattern becomes the new folder's path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Errors are swallowed, because a destructor must not throw.
    std::error_code ignored;
    // Files a test made read-only must not keep the folder alive.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(std::string_view name, std::string_view bytes) const {
    const std::string path = file(name);
    writeBytes(path, bytes);
    return path;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // One read of the whole file: tests compare files of tens of megabytes many times.
    std::string bytes(std::filesystem::file_size(path), '\0');
    // A file that shrank since file_size was taken reads short and throws; an empty file gives an
    // empty string.
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size()))
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

void writeBytes(const std::string& path, std::string_view bytes) {
    // trunc empties an existing file; a failed open shows up as !out after the write.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::set<std::string> folderNames(const std::string& folder) {
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // A missing or unreadable folder gives an empty set, not an error.
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
            names.insert(entry->d_name);
    ::closedir(dir);
    return names;
}

std::set<std::string> hiddenFolderNames(const std::string& folder) {
    std::set<std::string> hidden = folderNames(folder);
    // Keeps only the names that start with a dot.
    std::erase_if(hidden, [](const std::string& name) { return !name.starts_with('.'); });
    return hidden;
}

struct stat fileStatus(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

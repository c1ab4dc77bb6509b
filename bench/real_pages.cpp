/*
 * Collects every .html file under the two documentation folders, skipping a folder that does not
 * exist, and sorts the paths so that every run sees the pages in the same order.
 */
#include "real_pages.h"

#include <algorithm>

std::vector<std::filesystem::path> realPageFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {BRISKLET_REAL_PAGES, "/usr/share/doc/python3.11/html"}) {
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".html")
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

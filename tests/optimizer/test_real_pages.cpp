// optimize() against the naive reference on the HTML pages of a Debian documentation
// package (sqlite3-doc, installed by scripts/install-deps for this test alone), under
// every flag combination, byte for byte.

#include "optimizer/optimize.h"
#include "reference/reference_optimizer.h"
#include "support/escaped.h"
#include "support/option_combinations.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The reference starts every search at the beginning of the text and moves the rest of it
// at every deletion, so a page's cost grows with its size times its lines; the few pages
// above this size would take longer than all the others together.
constexpr std::uintmax_t maxPageSize = 96 * 1024;

std::vector<std::filesystem::path> realPages() {
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BRISKLET_REAL_PAGES))
        if (entry.is_regular_file() && entry.path().extension() == ".html" &&
            entry.file_size() <= maxPageSize)
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// The first line where two results part, so that a failure shows a few lines of a page and
// not all of it.
TEST(RealPages, OptimizeMatchesTheReferenceUnderEveryFlagCombination) {
    const std::vector<std::filesystem::path> pages = realPages();
    ASSERT_FALSE(pages.empty()) << "no pages under " << BRISKLET_REAL_PAGES
                                << "; scripts/install-deps installs sqlite3-doc";
    int differing = 0;
    for (const std::filesystem::path& page : pages) {
        const std::string bytes = readBytes(page.string());
        for (const OptimizeOptions& options : allOptionCombinations()) {
            if (differing >= 5)
                break;
            const std::string expected = referenceOptimize(bytes, options);
            const std::string actual = optimize(bytes, options);
            if (actual != expected) {
                ++differing;
                ADD_FAILURE() << page << " with " << describe(options) << " differs "
                              << firstDifference(expected, actual);
            }
        }
    }
    std::printf("%zu pages of at most %ju bytes compared under every combination of options\n",
                pages.size(), maxPageSize);
}

} // namespace

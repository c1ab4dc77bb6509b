/*
 * A randomly named temporary folder that is removed with its contents on destruction, plus UTF-8
 * path conversions.
 */
#include "scratch_folder.h"

#include <random>

ScratchFolder::ScratchFolder() {
    std::random_device random;
    // create_directory gives false when the name already exists, so another random name is tried.
    do
        path_ =
            std::filesystem::temp_directory_path() / ("brisklet-test-" + std::to_string(random()));
    while (!std::filesystem::create_directory(path_));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path utf8Name(std::string_view name) {
    return std::u8string(name.begin(), name.end());
}

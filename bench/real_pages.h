#pragma once

#include <filesystem>
#include <vector>

// Every .html page of the documentation sets the machine has: sqlite3-doc, with a comment on
// nearly every page, and the Python documentation, with none; in the order of their paths,
// so that what the benchmarks make of them is the same on every run. Empty when neither is
// installed (scripts/install-deps installs them).
std::vector<std::filesystem::path> realPageFiles();

/*
 * Parses a benchmark's "--name value" command line into a map and gives checked, typed access to
 * it. The constructor fills values_ once and the getters only read it. program and folder go
 * through needed, so a missing option is reported before its path is checked. Every failed check
 * ends in fail, which prints the mistake beside the usage line and exits with status 2.
 */
#include "bench_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

BenchOptions::BenchOptions(int argc, char** argv, const std::vector<std::string>& names,
                           std::string usage)
    : usage_(std::move(usage)) {
    // Steps over pairs: the name at i and its value at i + 1, which the ++i below consumes.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (std::find(names.begin(), names.end(), name) == names.end())
            fail("unknown option " + name);
        // A known name in the last place has no value left to take.
        if (i + 1 == argc)
            fail("option " + name + " needs a value");
        // A name given twice keeps the value given last.
        values_[name] = argv[++i];
    }
}

bool BenchOptions::has(const std::string& name) const {
    return values_.contains(name);
}

std::string BenchOptions::text(const std::string& name, const std::string& fallback) const {
    const auto value = values_.find(name);
    return value == values_.end() ? fallback : value->second;
}

int BenchOptions::count(const std::string& name, int fallback) const {
    if (!has(name))
        return fallback;
    try {
        // stoi reads a leading number and ignores what follows it, so "3x" gives 3; 0 or a
        // negative number becomes 1.
        return std::max(1, std::stoi(values_.at(name)));
    } catch (const std::logic_error&) {
        fail("option " + name + " needs a number, not " + values_.at(name));
    }
}

std::string BenchOptions::needed(const std::string& name) const {
    if (!has(name))
        fail(name + " is needed");
    return values_.at(name);
}

std::string BenchOptions::program(const std::string& name) const {
    const std::string path = needed(name);
    // X_OK asks whether this process may execute the path, so a missing file and a file that is
    // not executable are both refused here.
    if (::access(path.c_str(), X_OK) != 0)
        fail("cannot run " + path);
    return path;
}

std::string BenchOptions::folder(const std::string& name) const {
    const std::string path = needed(name);
    if (!std::filesystem::is_directory(path))
        fail("no folder " + path);
    return path;
}

void BenchOptions::fail(const std::string& mistake) const {
    // The benchmark's name is the usage line up to its first space, "brisklet-bench-files" for the
    // files benchmark; with no space, it is the whole line.
    const std::string benchmark = usage_.substr(0, usage_.find(' '));
    std::fprintf(stderr, "%s: %s\nusage: %s\n", benchmark.c_str(), mistake.c_str(), usage_.c_str());
    std::exit(2);
}

#pragma once

#include <map>
#include <string>
#include <vector>

// The command line of a benchmark: "--name value" pairs, each name one that the benchmark
// knows. A mistake in it (another word, a name without its value, a count that is no
// number, a program that cannot run, a folder that is not there) is printed with the
// usage, and the benchmark ends with status 2 before it has done anything.
class BenchOptions {
  public:
    // usage: the command line as the usage line shows it, the benchmark's name first.
    BenchOptions(int argc, char** argv, const std::vector<std::string>& names, std::string usage);

    bool has(const std::string& name) const;
    // The option's value, or fallback when the command line does not give it.
    std::string text(const std::string& name, const std::string& fallback = {}) const;
    // A number of rounds or of pages: at least 1, whatever the command line says.
    int count(const std::string& name, int fallback) const;
    // Options the benchmark cannot do without: a program it can run, an existing folder.
    std::string program(const std::string& name) const;
    std::string folder(const std::string& name) const;

  private:
    std::string needed(const std::string& name) const;
    [[noreturn]] void fail(const std::string& mistake) const;

    std::map<std::string, std::string> values_;
    std::string usage_;
};

#pragma once

#include <string>
#include <string_view>
#include <vector>

// A file-name mask: pieces split at ";", in order; an empty piece matches nothing.
std::vector<std::string> splitMask(std::string_view mask);

// The mask a folder's file list starts with, in the program and on the command line.
inline constexpr std::string_view defaultMask = "*.htm*";

// A file name (UTF-8) read once for matching: its characters with their case folded, so
// that a mask of many pieces reads each name once, not once per piece.
class FoldedName {
  public:
    explicit FoldedName(std::string_view name);

  private:
    friend class Wildcard;
    std::vector<char32_t> characters_;
};

// A wildcard pattern for file names (UTF-8): "*" any run of characters, "?" one
// character, letters (Latin and Cyrillic) without regard to case; an empty pattern
// matches nothing. Read once, matched against every name of a folder.
class Wildcard {
  public:
    explicit Wildcard(std::string_view pattern);
    bool matches(std::string_view name) const { return matches(FoldedName(name)); }
    bool matches(const FoldedName& name) const;

  private:
    std::vector<char32_t> folded_;
};

bool matchesWildcard(std::string_view name, std::string_view pattern);

// A whole mask, read once: its pieces, each a Wildcard; the empty ones, which match
// nothing, are left out.
class Mask {
  public:
    explicit Mask(std::string_view mask);
    // No piece: the mask matches no name at all.
    bool empty() const { return pieces_.empty(); }
    // How many pieces match the name: a folder's list holds the name that many times.
    std::size_t matchCount(std::string_view name) const;
    // Whether any piece matches the name; the pieces are tried until one does.
    bool matches(std::string_view name) const;

  private:
    std::vector<Wildcard> pieces_;
};

// Sorts names alphabetically without regard to case, as the file lists show them; names
// that differ only in case keep the order of their bytes.
void sortCaseInsensitive(std::vector<std::string>& names);

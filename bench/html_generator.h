#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Pages that look like the hand-made and tool-made sites people clean up: nested blocks
// with attributes, indentation by spaces or tabs, inline scripts and styles, paragraphs,
// blank lines, comments, and CR LF and LF line ends mixed within one file. The same seed
// gives the same bytes on every platform, so figures from two machines compare.

struct PageShape {
    std::size_t size = 0; // about this many bytes; the last block may run a little over
    // A comment about every this many bytes; 0 leaves them where pages usually have
    // them (around some blocks, in the head, in old-style scripts).
    std::size_t commentSpacing = 0;
};

// The spacing that gives about one comment per 200 bytes: a comment that falls due inside a
// script or a style waits for its end, which stretches the gaps.
inline constexpr std::size_t commentEvery200Bytes = 140;

std::string generatePage(std::uint64_t seed, const PageShape& shape);

// Writes the page piece by piece, so that a large one never sits in memory whole.
// Throws std::runtime_error when the file cannot be written.
void writePageFile(const std::string& path, std::uint64_t seed, const PageShape& shape);

// Writes count pages named page-00001.html and on into the existing folder, each of a
// size picked between minSize and maxSize. Gives the bytes written.
std::size_t writePageFolder(const std::string& folder, std::size_t count, std::size_t minSize,
                            std::size_t maxSize, std::uint64_t seed);

// What a page costs in memory while it is optimized: counted by this program's own
// allocation functions, so the figure is exact and the same on every run.
#include "optimizer/kept_ranges.h"
#include "optimizer/optimize.h"
#include "support/cli_tool.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front of it, so that a delete without a size knows it.
constexpr std::size_t header = alignof(std::max_align_t);

void* allocate(std::size_t size) {
    auto* block = static_cast<char*>(std::malloc(size + header));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t live = liveBytes += size;
    std::size_t peak = peakBytes;
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block + header;
}

void release(void* pointer) {
    if (pointer == nullptr)
        return;
    char* const block = static_cast<char*>(pointer) - header;
    liveBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* pointer) noexcept {
    release(pointer);
}
void operator delete[](void* pointer) noexcept {
    release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    release(pointer);
}

namespace {

std::string repeated(std::string_view piece, std::size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    return text;
}

// What a run may hold besides the page: the ranges' bytes, and the list of the ranges, which
// holds its old and its new block for a moment as it grows.
std::size_t keptCostOf(std::string_view page) {
    const std::vector<KeptRange> ranges = findKeptRanges(page);
    std::size_t cost = 3 * ranges.size() * sizeof(KeptRange);
    for (const KeptRange& range : ranges)
        cost += range.end - range.begin;
    return cost;
}

struct Case {
    const char* name;
    std::string page;
};

// A page is cleaned in the buffer it comes in: on top of it, a run may hold what its kept
// ranges cost, and no second copy of the page.
TEST(OptimizeMemory, APageIsCleanedWhereItLies) {
    constexpr std::size_t size = 2 << 20;
    const Case cases[] = {
        {"documentation",
         repeated("  <p>Some <b>text</b> about it, <a href=\"x.html\">a link</a> and more "
                  "words,\n  which run on over a few lines, as the prose of a manual does,\n"
                  "  before the example that shows what it means.</p>\n  <!-- note -->\n"
                  "  <pre>\n  int x = 1;\n\n  return x;\n</pre>\n  <script>\n  go();\n"
                  "</script>\n",
                  size)},
        {"one range up to the end", "  <p>a</p>\n\n<plaintext>\n" + repeated("  kept  \n\n", size)},
        {"no range", repeated("  <p>text</p>\n\n  <!-- c -->\n", size)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t kept = keptCostOf(c.page);
        std::string page = c.page;
        const std::size_t before = liveBytes;
        peakBytes = before;
        const std::string optimized = optimize(std::move(page), cliDefaults);
        const std::size_t added = peakBytes - before;
        EXPECT_LE(added, kept + size / 16) << "kept ranges' cost: " << kept;
        EXPECT_LT(optimized.size(), c.page.size());
    }
}

} // namespace

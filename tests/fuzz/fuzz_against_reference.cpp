// libFuzzer target: every input runs through optimize() and through the naive reference
// under every combination of the clean-ups and the line ends, and any difference aborts
// with the input, the options and both results; text with a NUL byte must be refused.
// Where the rendering is kept, the page written must also read as the page did (the
// scanner finds the same kept text in it, its line breaks written as the options ask), and a
// settling run must leave a page that its next run gives back as it is. Crashes and sanitizer
// reports abort on their own.
//
// optimize() takes the page as a std::string, whose terminating NUL and spare capacity
// would hide a read past the page's end. The line split and the trim read a page through
// views, so they also run on a heap block of exactly the input's size, where
// AddressSanitizer reports the first byte read beyond it.

#include "base/errors.h"
#include "optimizer/blank_bytes.h"
#include "optimizer/kept_ranges.h"
#include "optimizer/line_split.h"
#include "optimizer/optimize.h"
#include "reference/reference_optimizer.h"
#include "support/escaped.h"
#include "support/option_combinations.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void expectSame(const char* what, const std::string& input, const OptimizeOptions& options,
                const std::string& expected, const std::string& actual) {
    if (actual == expected)
        return;
    std::fprintf(stderr,
                 "%s differs from the reference\n"
                 "input:     %s\n"
                 "options:   %s\n"
                 "reference: %s\n"
                 "actual:    %s\n",
                 what, escaped(input).c_str(), describe(options).c_str(), escaped(expected).c_str(),
                 escaped(actual).c_str());
    std::abort();
}

std::vector<std::string> keptTextOf(const std::string& page) {
    std::vector<std::string> kept;
    for (const KeptRange& range : findKeptRanges(page))
        kept.push_back(page.substr(range.begin, range.end - range.begin));
    return kept;
}

// The page as the browser reads it where the options write one kind of line break: with
// every line break of that kind, those of its kept ranges too.
std::string readAs(const std::string& page, const OptimizeOptions& options) {
    switch (options.lineEnds) {
    case LineEnds::CrLf:
        return withLineBreaks(page, "\r\n");
    case LineEnds::Lf:
        return withLineBreaks(page, "\n");
    case LineEnds::Keep:
        break;
    }
    return page;
}

void expectKeptTextKept(const std::string& input, const OptimizeOptions& options,
                        const std::string& written) {
    if (keptTextOf(written) == keptTextOf(readAs(input, options)))
        return;
    std::fprintf(stderr,
                 "the page written reads otherwise than the page read: its kept text differs\n"
                 "input:   %s\n"
                 "options: %s\n"
                 "written: %s\n",
                 escaped(input).c_str(), describe(options).c_str(), escaped(written).c_str());
    std::abort();
}

// Options under which optimize() is the line split, the trim and the dropping of blank
// lines alone, each line followed by CR LF (kept ranges would keep their own line breaks).
bool onlySplitsAndTrims(const OptimizeOptions& options) {
    return !options.keepRendering && !options.finalBreakAsLoaded && !options.comments &&
           !options.lineBreaks && options.lineEnds == LineEnds::CrLf;
}

// What optimize() makes of the page under such options, from the line split and the trim
// run on the page's bytes where they lie.
std::string splitAndTrimmed(std::string_view page, const OptimizeOptions& options) {
    std::string lines;
    splitLines(page, [&](std::string_view line) {
        if (options.trim)
            line = trimBlankBytes(line);
        if (!options.emptyLines || !isBlankLine(line))
            lines.append(line).append("\r\n");
    });
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string::npos) {
        try {
            optimize(input, {});
        } catch (const ENulByteError&) {
            return 0;
        }
        std::fputs("optimize() took text with a NUL byte\n", stderr);
        std::abort();
    }
    const auto exactBytes = std::make_unique<char[]>(size);
    std::copy_n(data, size, exactBytes.get());
    const std::string_view exact(exactBytes.get(), size);
    for (const OptimizeOptions& options : allOptionCombinations()) {
        const std::string expected = referenceOptimize(input, options);
        const std::string written = optimize(input, options);
        expectSame("optimize()", input, options, expected, written);
        if (options.keepRendering)
            expectKeptTextKept(input, options, written);
        if (options.keepRendering && options.passes == Passes::UntilSettled)
            expectSame("a second run", written, options, written, optimize(written, options));
        if (onlySplitsAndTrims(options))
            expectSame("the line split and the trim on the exact bytes", input, options, expected,
                       splitAndTrimmed(exact, options));
    }
    return 0;
}

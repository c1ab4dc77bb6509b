/*
 * Lists every option set the tests run: each on/off mix of the clean-up steps that cleanUps
 * returns, crossed with keepRendering, the pass modes and the line-end modes. describe turns one
 * set into a readable label. Each step's flag is a pointer to a bool member of OptimizeOptions,
 * which both functions apply with .*.
 */
#include "support/option_combinations.h"

#include "optimizer/steps.h"

namespace {

constexpr LineEnds everyLineEnds[] = {LineEnds::CrLf, LineEnds::Lf, LineEnds::Keep};
constexpr Passes everyPasses[] = {Passes::One, Passes::UntilSettled};

const char* nameOf(LineEnds lineEnds) {
    switch (lineEnds) {
    case LineEnds::CrLf:
        return "crlf";
    case LineEnds::Lf:
        return "lf";
    case LineEnds::Keep:
        break;
    }
    // Keep reaches this line through its break.
    return "keep";
}

} // namespace

std::vector<OptimizeOptions> allOptionCombinations() {
    const std::span<const CleanUp> steps = cleanUps();
    std::vector<OptimizeOptions> combinations;
    // bits counts through all 2^n subsets of the steps, and bit i switches step i. With four
    // steps, bits 5 (0101) turns on steps 0 and 2; the 16 subsets, each times 2*2*3 = 12, give 192
    // sets.
    for (unsigned bits = 0; bits < (1u << steps.size()); ++bits) {
        OptimizeOptions options;
        for (std::size_t i = 0; i < steps.size(); ++i)
            options.*steps[i].flag = (bits >> i & 1) != 0;
        for (const bool keepRendering : {false, true}) {
            for (const Passes passes : everyPasses) {
                for (const LineEnds lineEnds : everyLineEnds) {
                    options.keepRendering = keepRendering;
                    // As the command line sets them: --bytes turns both off.
                    options.finalBreakAsLoaded = keepRendering;
                    options.passes = passes;
                    options.lineEnds = lineEnds;
                    combinations.push_back(options);
                }
            }
        }
    }
    return combinations;
}

std::string describe(const OptimizeOptions& options) {
    std::string text;
    for (const CleanUp& step : cleanUps())
        text += std::string(step.name) + (options.*step.flag ? "=1 " : "=0 ");
    return text + (options.keepRendering ? "keeping rendering " : "bytes ") +
           (options.finalBreakAsLoaded ? "final break as loaded " : "") +
           "lineEnds=" + nameOf(options.lineEnds) +
           (options.passes == Passes::One ? " one pass" : " until settled");
}

#include "support/option_combinations.h"

std::vector<OptimizeOptions> allOptionCombinations() {
    std::vector<OptimizeOptions> combinations;
    for (unsigned bits = 0; bits < 32; ++bits)
        combinations.push_back({.trim = (bits & 1) != 0,
                                .emptyLines = (bits & 2) != 0,
                                .comments = (bits & 4) != 0,
                                .lineBreaks = (bits & 8) != 0,
                                .lineEnds = (bits & 16) != 0 ? LineEnds::Lf : LineEnds::CrLf});
    return combinations;
}

std::string describe(const OptimizeOptions& options) {
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    return std::string("trim=") + flag(options.trim) + " emptyLines=" + flag(options.emptyLines) +
           " comments=" + flag(options.comments) + " lineBreaks=" + flag(options.lineBreaks) +
           " lineEnds=" + (options.lineEnds == LineEnds::Lf ? "lf" : "crlf");
}

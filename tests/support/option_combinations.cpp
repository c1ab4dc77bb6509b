#include "support/option_combinations.h"

#include "optimizer/steps.h"

std::vector<OptimizeOptions> allOptionCombinations() {
    const std::span<const CleanUp> steps = cleanUps();
    std::vector<OptimizeOptions> combinations;
    for (unsigned bits = 0; bits < (2u << steps.size()); ++bits) {
        OptimizeOptions options;
        for (std::size_t i = 0; i < steps.size(); ++i)
            options.*steps[i].flag = (bits >> i & 1) != 0;
        options.lineEnds = (bits >> steps.size() & 1) != 0 ? LineEnds::Lf : LineEnds::CrLf;
        combinations.push_back(options);
    }
    return combinations;
}

std::string describe(const OptimizeOptions& options) {
    std::string text;
    for (const CleanUp& step : cleanUps())
        text += std::string(step.name) + (options.*step.flag ? "=1 " : "=0 ");
    return text + "lineEnds=" + (options.lineEnds == LineEnds::Lf ? "lf" : "crlf");
}

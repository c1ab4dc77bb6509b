// libFuzzer target: every input runs through optimize() and through the naive reference
// under every combination of the clean-ups and the line ends, and any difference aborts
// with the input, the options and both results; text with a NUL byte must be refused.
// Crashes and sanitizer reports abort on their own.

#include "base/errors.h"
#include "optimizer/optimize.h"
#include "reference/reference_optimizer.h"
#include "support/escaped.h"
#include "support/option_combinations.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    for (const OptimizeOptions& options : allOptionCombinations()) {
        const std::string expected = referenceOptimize(input, options);
        const std::string actual = optimize(input, options);
        if (actual != expected) {
            std::fprintf(stderr,
                         "optimize() differs from the reference\n"
                         "input:     %s\n"
                         "options:   %s\n"
                         "reference: %s\n"
                         "optimize:  %s\n",
                         escaped(input).c_str(), describe(options).c_str(),
                         escaped(expected).c_str(), escaped(actual).c_str());
            std::abort();
        }
    }
    return 0;
}

// libFuzzer target: every input runs through optimize() and through the naive reference
// under all sixteen flag combinations, and any difference aborts with the input, the
// flags and both results. Crashes and sanitizer reports abort on their own.

#include "optimizer/optimize.h"
#include "reference/reference_optimizer.h"
#include "support/escaped.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (unsigned bits = 0; bits < 16; ++bits) {
        const OptimizeOptions options{.trim = (bits & 1) != 0,
                                      .emptyLines = (bits & 2) != 0,
                                      .comments = (bits & 4) != 0,
                                      .lineBreaks = (bits & 8) != 0};
        const std::string expected = referenceOptimize(input, options);
        const std::string actual = optimize(input, options);
        if (actual != expected) {
            std::fprintf(stderr,
                         "optimize() differs from the reference\n"
                         "input:     %s\n"
                         "flags:     trim=%d emptyLines=%d comments=%d lineBreaks=%d\n"
                         "reference: %s\n"
                         "optimize:  %s\n",
                         escaped(input).c_str(), options.trim, options.emptyLines, options.comments,
                         options.lineBreaks, escaped(expected).c_str(), escaped(actual).c_str());
            std::abort();
        }
    }
    return 0;
}

// The in-memory pass, optimize(), on a few MiB of generated pages: what the pass itself
// costs, with no disk in the way. Reports bytes of input per second.

#include "html_generator.h"
#include "optimizer/optimize.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t pageSize = 4 << 20;

const std::string& typicalPage() {
    static const std::string page = generatePage(11, {pageSize, 0});
    return page;
}

// A comment about every 200 bytes: the comment step's worst realistic case.
const std::string& commentHeavyPage() {
    static const std::string page = generatePage(12, {pageSize, commentEvery200Bytes});
    return page;
}

void optimizePage(benchmark::State& state, const std::string& (*page)(), OptimizeOptions options) {
    const std::string& input = page();
    for (auto _ : state) {
        // optimize() takes its bytes by value; the copy is the caller's cost, not the pass's.
        state.PauseTiming();
        std::string bytes = input;
        state.ResumeTiming();
        benchmark::DoNotOptimize(optimize(std::move(bytes), options));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

constexpr OptimizeOptions defaultFlags{};
constexpr OptimizeOptions allFlags{
    .trim = true, .emptyLines = true, .comments = true, .lineBreaks = true};
constexpr OptimizeOptions noFlags{
    .trim = false, .emptyLines = false, .comments = false, .lineBreaks = false};

} // namespace

BENCHMARK_CAPTURE(optimizePage, default_flags, typicalPage, defaultFlags)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, all_flags, typicalPage, allFlags)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, no_flags, typicalPage, noFlags)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, comment_heavy_default_flags, commentHeavyPage, defaultFlags)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, comment_heavy_all_flags, commentHeavyPage, allFlags)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

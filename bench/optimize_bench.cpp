// The in-memory pass, optimize(), on a few MiB of generated pages and on real documentation
// pages: what the pass itself costs, with no disk in the way, once and settled. Reports
// bytes of input per second.

#include "html_generator.h"
#include "optimizer/optimize.h"
#include "real_pages.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// 4 << 20 is 4,194,304 bytes, 4 MiB; as PageShape says, the generated page may end a little past
// it.
constexpr std::size_t pageSize = 4 << 20;

// The static is built on the first call, which comes before the benchmark's timed loop, so the
// page is generated once per process and never timed.
const std::string& typicalPage() {
    static const std::string page = generatePage(11, {pageSize, 0});
    return page;
}

// A comment about every 200 bytes: the comment step's worst realistic case.
const std::string& commentHeavyPage() {
    // A different seed from the typical page, so the two pages differ in more than their comment
    // spacing.
    static const std::string page = generatePage(12, {pageSize, commentEvery200Bytes});
    return page;
}

// Each listed file is read whole in binary mode, so CR LF pairs reach optimize() as they are on
// disk; the lambda runs once, on the first call.
const std::vector<std::string>& realPages() {
    static const std::vector<std::string> pages = [] {
        std::vector<std::string> read;
        for (const std::filesystem::path& file : realPageFiles()) {
            std::ifstream in(file, std::ios::binary);
            read.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return read;
    }();
    return pages;
}

void optimizeRealPages(benchmark::State& state, OptimizeOptions options) {
    const std::vector<std::string>& pages = realPages();
    // Empty when neither documentation folder exists; the run is then reported as an error instead
    // of timing zero bytes.
    if (pages.empty()) {
        state.SkipWithError("no real pages (scripts/install-deps installs sqlite3-doc)");
        return;
    }
    std::size_t bytes = 0;
    for (const std::string& page : pages)
        bytes += page.size();
    // Every iteration optimizes every page once, so bytes processed is iterations times the pages'
    // total: three pages of 100,000 bytes over 50 iterations report 15,000,000 bytes.
    for (auto _ : state) {
        state.PauseTiming();
        // optimize() consumes each copy by move, so every iteration needs fresh copies; making
        // them is paused out of the timing.
        std::vector<std::string> copies = pages;
        state.ResumeTiming();
        for (std::string& copy : copies)
            benchmark::DoNotOptimize(optimize(std::move(copy), options));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetLabel(std::to_string(pages.size()) + " pages");
}

// page is a function rather than a string, so the input is built when the benchmark first runs,
// not when it is registered.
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

// Leaves every field at OptimizeOptions' own defaults; allFlags and noFlags set the four clean-up
// switches all on or all off and keep the defaults for the rest.
constexpr OptimizeOptions defaultFlags{};
constexpr OptimizeOptions allFlags{
    .trim = true, .emptyLines = true, .comments = true, .lineBreaks = true};
constexpr OptimizeOptions noFlags{
    .trim = false, .emptyLines = false, .comments = false, .lineBreaks = false};

// The command line's: each line break as the page's first one, the clean-ups once or again
// until the page stays as it is.
constexpr OptimizeOptions keptLineEnds(OptimizeOptions options, Passes passes) {
    // Only line ends and passes change; every other field comes through from the argument.
    options.lineEnds = LineEnds::Keep;
    options.passes = passes;
    return options;
}

// The command line's defaults, keeping what the browser shows or (--bytes) not.
constexpr OptimizeOptions cli(OptimizeOptions options, bool keepRendering) {
    // keptLineEnds does not touch keepRendering, so the value set after it stands.
    options = keptLineEnds(options, Passes::UntilSettled);
    options.keepRendering = keepRendering;
    return options;
}

constexpr OptimizeOptions joinLines{.lineBreaks = true};

} // namespace

// Each line registers optimizePage or optimizeRealPages under the function's name plus the given
// label, passes the remaining arguments after the state, and reports in milliseconds.
BENCHMARK_CAPTURE(optimizePage, default_flags, typicalPage, defaultFlags)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, all_flags, typicalPage, allFlags)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, no_flags, typicalPage, noFlags)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, comment_heavy_default_flags, commentHeavyPage, defaultFlags)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, comment_heavy_all_flags, commentHeavyPage, allFlags)
    ->Unit(benchmark::kMillisecond);

// The kept pairs differ only in Passes, so the gap between them is what running until settled
// costs over a single pass.
BENCHMARK_CAPTURE(optimizePage, comment_heavy_kept_one_pass, commentHeavyPage,
                  keptLineEnds(defaultFlags, Passes::One))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, comment_heavy_kept_settled, commentHeavyPage,
                  keptLineEnds(defaultFlags, Passes::UntilSettled))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, comment_heavy_all_flags_kept_one_pass, commentHeavyPage,
                  keptLineEnds(allFlags, Passes::One))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizePage, comment_heavy_all_flags_kept_settled, commentHeavyPage,
                  keptLineEnds(allFlags, Passes::UntilSettled))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizeRealPages, real_pages_crlf_one_pass, defaultFlags)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizeRealPages, real_pages_kept_one_pass,
                  keptLineEnds(defaultFlags, Passes::One))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizeRealPages, real_pages_kept_settled,
                  keptLineEnds(defaultFlags, Passes::UntilSettled))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizeRealPages, real_pages_all_flags_kept_one_pass,
                  keptLineEnds(allFlags, Passes::One))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizeRealPages, real_pages_all_flags_kept_settled,
                  keptLineEnds(allFlags, Passes::UntilSettled))
    ->Unit(benchmark::kMillisecond);
// The command line's four cases: default or joined lines, each with rendering kept and not kept.
BENCHMARK_CAPTURE(optimizeRealPages, real_pages_cli_default, cli(defaultFlags, true))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizeRealPages, real_pages_cli_bytes, cli(defaultFlags, false))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizeRealPages, real_pages_cli_join_lines, cli(joinLines, true))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(optimizeRealPages, real_pages_cli_join_lines_bytes, cli(joinLines, false))
    ->Unit(benchmark::kMillisecond);

// Defines main, which reads the benchmark library's flags and runs every benchmark registered
// above.
BENCHMARK_MAIN();

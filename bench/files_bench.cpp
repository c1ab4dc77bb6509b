// brisklet-cli on generated pages against the floor of any tool that rewrites them: cp of
// the same bytes followed by sync (the same bytes read, written and flushed); and what
// keeping the rendering costs against --bytes on a large page of real documentation.
//
// brisklet-bench-files --cli PATH --work-dir DIR [--file-rounds N] [--folder-rounds N]
//
// DIR should lie on the disk the pages would live on; the benchmark fills it and empties
// it again. Targets are printed beside the figures, but a missed one is no failure: the
// exit status is 1 only when a program failed or crashed.

#include "bench_options.h"
#include "copy_floor.h"
#include "html_generator.h"
#include "real_pages.h"
#include "timed_process.h"
#include "verdict.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/statfs.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Binary sizes for generated pages and for printed peak memory; the documentation page uses the
// decimal MB defined below.
constexpr std::size_t MiB = 1024 * 1024;

// Filled once by readSettings and passed read-only to every case.
struct Settings {
    std::string cli;
    fs::path work;
    // A single file takes well under a second a round, and its short times need more rounds
    // for a steady median than the folder's long ones.
    int fileRounds = 9;
    int folderRounds = 5;
};

// Puts a comma before each group of three digits counted from the right: 1234567 has 7 digits, so
// commas go before indices 1 and 4, giving 1,234,567.
std::string grouped(std::size_t value) {
    const std::string digits = std::to_string(value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

// The text is cut to 63 characters; the only pattern passed is the short "<= %gx ".
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Takes its own copy so that sorting leaves the caller's per-round order alone. For an even count
// it averages the two middle values: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 =
// 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Rewrites the target in place, so callers hand it a fresh copy each time.
ProcessResult timeCli(const Settings& settings, const fs::path& target) {
    return runTimed({settings.cli, "-q", target.string()});
}

// Totals summed over every file that factsOf reads.
struct TextFacts {
    std::size_t bytes = 0;
    std::size_t lines = 0;
    std::size_t crLfLines = 0;
    std::size_t comments = 0;
};

// Reads the whole file into memory. Lines are counted by '\n', so a last line without one is not
// counted. A line counts as CR LF only when its '\n' directly follows '\r'.
void addFacts(TextFacts& facts, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    facts.bytes += text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++facts.lines;
            // The bool adds 0 or 1.
            facts.crLfLines += i > 0 && text[i - 1] == '\r';
        }
    }
    // Counts every "<!--", closed or not, and moves past each match before searching again.
    for (std::size_t at = text.find("<!--"); at != std::string::npos;
         at = text.find("<!--", at + 4))
        ++facts.comments;
}

TextFacts factsOf(const fs::path& path) {
    TextFacts facts;
    if (fs::is_directory(path)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file())
                addFacts(facts, entry.path());
    } else {
        addFacts(facts, path);
    }
    return facts;
}

// A folder's size is the sum of its regular files, found at any depth.
std::size_t sizeOf(const fs::path& path) {
    if (!fs::is_directory(path))
        return fs::file_size(path);
    std::size_t size = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
        if (entry.is_regular_file())
            size += entry.file_size();
    return size;
}

// A file with no '\n' prints 0% rather than dividing by zero.
void describe(const std::string& name, const fs::path& source) {
    const TextFacts facts = factsOf(source);
    std::printf("%s: %s bytes, %s lines (%.0f%% end in CR LF), %s comments\n", name.c_str(),
                grouped(facts.bytes).c_str(), grouped(facts.lines).c_str(),
                facts.lines ? 100.0 * static_cast<double>(facts.crLfLines) /
                                  static_cast<double>(facts.lines)
                            : 0.0,
                grouped(facts.comments).c_str());
}

// Saved is the share of before that is gone: 1,000 bytes down to 800 prints 20.0%; a before of 0
// prints 0.
void describeResult(std::size_t before, const fs::path& result) {
    const std::size_t after = sizeOf(result);
    std::printf("  brisklet-cli wrote %s -> %s bytes (saved %.1f%%)\n", grouped(before).c_str(),
                grouped(after).c_str(),
                before ? 100.0 * (static_cast<double>(before) - static_cast<double>(after)) /
                             static_cast<double>(before)
                       : 0.0);
}

// One line of the summary; its ratio is cli / floor.
struct SummaryRow {
    std::string name;
    std::string floorName;
    double floor = 0;
    double cli = 0;
    double target = 0; // 0: no target, the figure only informs
};

// The peak memory and the file size are kept for the summary's memory line, which uses only the
// first case's result.
struct FileCaseResult {
    SummaryRow row;
    long peakMemoryBytes = 0;
    std::size_t fileSize = 0;
};

// The generated page is synced before any round, so the first round does not pay for flushing it.
FileCaseResult runFileCase(const Settings& settings, const std::string& name, std::uint64_t seed,
                           const PageShape& shape, double target) {
    const fs::path source = settings.work / "source.html";
    const fs::path copy = settings.work / "copy.html";
    writePageFile(source.string(), seed, shape);
    syncAll();
    describe(name, source);

    FileCaseResult result{{name, "cp + sync", 0, 0, target}, 0, fs::file_size(source)};
    std::vector<double> floors;
    std::vector<double> clis;
    for (int round = 1; round <= settings.fileRounds; ++round) {
        // Each round makes a new copy, timing it as the floor, and then lets brisklet-cli rewrite
        // that copy. Removing and syncing first means cp creates the file, and the freed blocks of
        // the last round stay out of the timed sync.
        removeAndSync(copy);
        floors.push_back(timeCopy(source, copy));
        const ProcessResult cli = timeCli(settings, copy);
        clis.push_back(cli.seconds);
        // The highest peak over all rounds, not the median.
        result.peakMemoryBytes = std::max(result.peakMemoryBytes, cli.peakMemoryBytes());
        std::printf(
            "  round %d: cp + sync %.3f s, brisklet-cli %.3f s (user %.3f s, system %.3f s, peak "
            "memory %.1f MiB), ratio %.2fx\n",
            round, floors.back(), cli.seconds, cli.userSeconds, cli.systemSeconds,
            static_cast<double>(cli.peakMemoryBytes()) / MiB, cli.seconds / floors.back());
        // Flushed each round so that progress shows even when stdout is piped.
        std::fflush(stdout);
    }
    // Compares the source's size with the copy left by the last round.
    describeResult(result.fileSize, copy);
    fs::remove(copy);
    fs::remove(source);
    // Medians keep one slow round from moving the summary.
    result.row.floor = median(floors);
    result.row.cli = median(clis);
    return result;
}

// The folder's byte count that writePageFolder returns is used as the size before the run.
std::vector<SummaryRow> runFolderCase(const Settings& settings, const std::string& name,
                                      std::uint64_t seed, std::size_t count, double target) {
    const fs::path source = settings.work / "site";
    const fs::path copy = settings.work / "site-copy";
    fs::create_directory(source);
    const std::size_t bytes = writePageFolder(source.string(), count, 1024, 20 * 1024, seed);
    syncAll();
    describe(name, source);

    std::vector<double> floors;
    std::vector<double> flushedFloors;
    std::vector<double> clis;
    for (int round = 1; round <= settings.folderRounds; ++round) {
        // Two floors per round, each on a freshly removed copy. brisklet-cli then runs on the
        // second copy, whose files are already flushed.
        removeAndSync(copy);
        floors.push_back(timeCopy(source, copy));
        removeAndSync(copy);
        flushedFloors.push_back(timeCopyAndFlushEach(source, copy));
        const ProcessResult cli = timeCli(settings, copy);
        clis.push_back(cli.seconds);
        std::printf("  round %d: cp -r + sync %.3f s, cp -r + fsync each + sync %.3f s, "
                    "brisklet-cli %.3f s (user %.3f s, system %.3f s), ratios %.2fx and %.2fx\n",
                    round, floors.back(), flushedFloors.back(), cli.seconds, cli.userSeconds,
                    cli.systemSeconds, cli.seconds / floors.back(),
                    cli.seconds / flushedFloors.back());
        std::fflush(stdout);
    }
    describeResult(bytes, copy);
    fs::remove_all(copy);
    fs::remove_all(source);
    // Both rows share the median of brisklet-cli; the second row has a target of 0, so it only
    // informs.
    return {{name, "cp -r + sync", median(floors), median(clis), target},
            {name, "cp -r + fsync each + sync", median(flushedFloors), median(clis), 0}};
}

// A run over real pages that earlier runs have optimized, against reading the same pages
// (find -exec cat): a page that stays as it is is only read and checked, never written.
std::vector<SummaryRow> runSecondRunCase(const Settings& settings, double target) {
    // When the folder BRISKLET_REAL_PAGES names is missing, the case adds no rows and the run goes
    // on.
    const fs::path source = BRISKLET_REAL_PAGES;
    if (!fs::is_directory(source)) {
        std::printf("second run over real pages: no pages under %s (scripts/install-deps "
                    "installs sqlite3-doc), left out\n",
                    source.c_str());
        return {};
    }
    const fs::path copy = settings.work / "real-pages";
    // Clears anything a stopped earlier run left there, so cp -r creates the folder rather than
    // nesting into it.
    removeAndSync(copy);
    runTimed({"cp", "-r", source.string(), copy.string()});
    std::size_t pages = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(copy))
        pages += entry.is_regular_file() && entry.path().extension() == ".html";
    const std::string name = "optimized again, " + grouped(pages) + " real pages";
    describe(name, copy);
    // Measured before either run, so the saving printed at the end covers all runs together.
    const std::size_t before = sizeOf(copy);
    // The documentation holds a compressed page too (changelog.html.gz): only pages.
    const std::vector<std::string> run = {settings.cli, "-q",     "-r",
                                          "--mask",     "*.html", copy.string()};
    // The first run optimizes and settles every page; the second finds them as they stay.
    const ProcessResult first = runTimed(run);
    const ProcessResult second = runTimed(run);
    syncAll();
    std::printf("  first run %.3f s, second run %.3f s\n", first.seconds, second.seconds);
    // The path is passed as $1 rather than written into the script, so spaces or quotes in it need
    // no escaping.
    const std::vector<std::string> cat = {
        "sh", "-c", "find \"$1\" -type f -name '*.html' -exec cat {} + >/dev/null", "sh",
        copy.string()};
    std::vector<double> floors;
    std::vector<double> clis;
    for (int round = 1; round <= settings.folderRounds; ++round) {
        // Each round times the read-only floor and then brisklet-cli, in turn, on pages that are
        // already optimized.
        floors.push_back(runTimed(cat).seconds);
        const ProcessResult cli = runTimed(run);
        clis.push_back(cli.seconds);
        std::printf("  round %d: find -exec cat %.3f s, brisklet-cli %.3f s (user %.3f s, system "
                    "%.3f s), ratio %.2fx\n",
                    round, floors.back(), cli.seconds, cli.userSeconds, cli.systemSeconds,
                    cli.seconds / floors.back());
        std::fflush(stdout);
    }
    describeResult(before, copy);
    fs::remove_all(copy);
    return {{name, "find -exec cat", median(floors), median(clis), target}};
}

constexpr std::size_t MB = 1000 * 1000;

// The real pages one after the other, from the first again when they run out, up to size
// bytes; false when the machine has none.
bool writeDocumentationPage(const fs::path& path, std::size_t size) {
    const std::vector<fs::path> pages = realPageFiles();
    if (pages.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Cycles through the pages and cuts the last one to what is left: for a size of 100 MB, every
    // page is written whole until the remaining bytes fall short of the next one.
    for (std::size_t written = 0, next = 0; written < size; next = (next + 1) % pages.size()) {
        std::ifstream in(pages[next], std::ios::binary);
        const std::string page{std::istreambuf_iterator<char>(in), {}};
        const std::size_t taken = std::min(page.size(), size - written);
        out.write(page.data(), static_cast<std::streamsize>(taken));
        written += taken;
    }
    // The stream's state is checked once, after all writes.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return true;
}

// A pageSize of 0 tells printRenderingCost to print nothing.
struct RenderingCost {
    std::size_t pageSize = 0; // 0: no real pages, the case was left out
    double kept = 0;          // median seconds of a run with no option
    double bytes = 0;         // and of a run with --bytes
    // The medians of their processor seconds (user and system), which a busy machine
    // stretches less than the wall clock.
    double keptCpu = 0;
    double bytesCpu = 0;
    long keptPeakMemoryBytes = 0;
};

// Keeping what the browser shows costs the scanner of kept ranges and the ranges' bytes set
// aside; on a page of real documentation it is held against --bytes on the same page, the
// two runs in turn, each on a fresh copy that is flushed before it (neither timed).
RenderingCost runRenderingCase(const Settings& settings) {
    const fs::path source = settings.work / "documentation.html";
    const fs::path copy = settings.work / "copy.html";
    RenderingCost cost;
    // Decimal: 100,000,000 bytes.
    if (!writeDocumentationPage(source, 100 * MB)) {
        std::printf("100 MB page of concatenated documentation: no pages under %s, left out\n",
                    BRISKLET_REAL_PAGES);
        return cost;
    }
    cost.pageSize = fs::file_size(source);
    describe("100 MB page of concatenated documentation", source);
    std::vector<double> kept;
    std::vector<double> bytes;
    std::vector<double> keptCpu;
    std::vector<double> bytesCpu;
    for (int round = 1; round <= settings.fileRounds; ++round) {
        // Within a round the two runs alternate, so a change in the machine's load touches both of
        // them alike.
        for (const bool keepRendering : {true, false}) {
            removeAndSync(copy);
            // The copy and its flush happen before runTimed, so neither is part of the timing.
            fs::copy_file(source, copy);
            syncAll();
            std::vector<std::string> argv{settings.cli, "-q", copy.string()};
            if (!keepRendering)
                argv.insert(argv.begin() + 1, "--bytes");
            const ProcessResult cli = runTimed(argv);
            (keepRendering ? kept : bytes).push_back(cli.seconds);
            (keepRendering ? keptCpu : bytesCpu).push_back(cli.userSeconds + cli.systemSeconds);
            // Peak memory is taken only from runs that keep the rendering, the runs its target is
            // about.
            if (keepRendering)
                cost.keptPeakMemoryBytes =
                    std::max(cost.keptPeakMemoryBytes, cli.peakMemoryBytes());
            std::printf(
                "  round %d: %s %.3f s (user %.3f s, system %.3f s, peak memory %.1f MiB)\n", round,
                keepRendering ? "brisklet-cli" : "brisklet-cli --bytes", cli.seconds,
                cli.userSeconds, cli.systemSeconds,
                static_cast<double>(cli.peakMemoryBytes()) / MiB);
            std::fflush(stdout);
        }
    }
    removeAndSync(copy);
    fs::remove(source);
    cost.kept = median(kept);
    cost.bytes = median(bytes);
    cost.keptCpu = median(keptCpu);
    cost.bytesCpu = median(bytesCpu);
    return cost;
}

// Printed beside the work folder, so the figures can be read against where they were measured; a
// type not in the list is shown as its number.
std::string fileSystemName(const fs::path& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0)
        return "unknown file system";
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:
        return "ext2/3/4";
    case 0x58465342:
        return "xfs";
    case 0x9123683E:
        return "btrfs";
    case 0x794C7630:
        return "overlayfs";
    case 0x01021994:
        return "tmpfs (memory: flushes cost nothing, the ratios say little)";
    default:
        return "file system type " + std::to_string(static_cast<unsigned long>(info.f_type));
    }
}

void printRenderingCost(const RenderingCost& cost) {
    if (cost.pageSize == 0)
        return;
    // One target serves both the time ratio and the memory ratio.
    constexpr double target = 1.5;
    const double ratio = cost.kept / cost.bytes;
    std::printf("  %-36s %.3f s against --bytes %.3f s = %.2fx, target <= %gx %s\n",
                "keeping the rendering, 100 MB docs", cost.kept, cost.bytes, ratio, target,
                verdict(ratio, target));
    // The processor-time line has no target; it only shows whether the wall-clock ratio reflects
    // work or waiting.
    std::printf("  %-36s %.3f s against --bytes %.3f s = %.2fx\n",
                "  in processor time (user + system)", cost.keptCpu, cost.bytesCpu,
                cost.keptCpu / cost.bytesCpu);
    // Peak resident memory over the page's bytes: 150 MiB on a 100 MB page is about 1.57x.
    const double memoryRatio =
        static_cast<double>(cost.keptPeakMemoryBytes) / static_cast<double>(cost.pageSize);
    std::printf("  %-36s %.1f MiB = %.2fx the page's size, target <= %gx %s\n",
                "peak memory, keeping the rendering",
                static_cast<double>(cost.keptPeakMemoryBytes) / MiB, memoryRatio, target,
                verdict(memoryRatio, target));
}

void printSummary(const Settings& settings, const std::vector<SummaryRow>& rows,
                  const FileCaseResult& large, const RenderingCost& rendering) {
    std::printf("\nSummary (medians of %d rounds for a file, %d for the folder)\n",
                settings.fileRounds, settings.folderRounds);
    std::printf("  %-36s %-26s %10s %14s %8s %10s\n", "case", "floor", "floor time", "brisklet-cli",
                "ratio", "target");
    for (const SummaryRow& row : rows) {
        const double ratio = row.cli / row.floor;
        // A row with no target shows "-" instead of a verdict.
        const std::string target =
            row.target > 0 ? format("<= %gx ", row.target) + verdict(ratio, row.target) : "-";
        std::printf("  %-36s %-26s %8.3f s %12.3f s %7.2fx %10s\n", row.name.c_str(),
                    row.floorName.c_str(), row.floor, row.cli, ratio, target.c_str());
    }
    // Only the first file case, the 100 MiB page, is held to the memory target.
    const double memoryRatio =
        static_cast<double>(large.peakMemoryBytes) / static_cast<double>(large.fileSize);
    constexpr double memoryTarget = 2.5;
    std::printf("  %-36s %.1f MiB = %.2fx the file's size, target <= %gx %s\n",
                ("peak memory, " + large.row.name).c_str(),
                static_cast<double>(large.peakMemoryBytes) / MiB, memoryRatio, memoryTarget,
                verdict(memoryRatio, memoryTarget));
    printRenderingCost(rendering);
}

// The cases run in a fixed order, one after the other, each cleaning up its files before the next.
// The first case's result is kept whole for the memory line.
void run(const Settings& settings) {
    std::printf("work folder: %s (%s)\nbrisklet-cli: %s\n\n", settings.work.c_str(),
                fileSystemName(settings.work).c_str(), settings.cli.c_str());

    std::vector<SummaryRow> rows;
    const FileCaseResult large = runFileCase(settings, "100 MiB page", 1, {100 * MiB, 0}, 2);
    rows.push_back(large.row);
    std::printf("\n");
    rows.push_back(
        runFileCase(settings, "20 MiB page, comment-heavy", 2, {20 * MiB, commentEvery200Bytes}, 3)
            .row);
    std::printf("\n");
    for (const SummaryRow& row : runFolderCase(settings, "10,000 pages of 1-20 KiB", 3, 10000, 3))
        rows.push_back(row);
    std::printf("\n");
    for (const SummaryRow& row : runSecondRunCase(settings, 2))
        rows.push_back(row);
    std::printf("\n");
    const RenderingCost rendering = runRenderingCase(settings);
    printSummary(settings, rows, large, rendering);
}

// Any mistake on the command line ends the program here with status 2 before any file is written.
// An absent round count keeps the default from Settings.
Settings readSettings(int argc, char** argv) {
    const BenchOptions options(argc, argv,
                               {"--cli", "--work-dir", "--file-rounds", "--folder-rounds"},
                               "brisklet-bench-files --cli PATH --work-dir DIR [--file-rounds N] "
                               "[--folder-rounds N]");
    Settings settings;
    settings.cli = options.program("--cli");
    settings.work = options.folder("--work-dir");
    settings.fileRounds = options.count("--file-rounds", settings.fileRounds);
    settings.folderRounds = options.count("--folder-rounds", settings.folderRounds);
    return settings;
}

} // namespace

// readSettings stays outside the try because its failures exit on their own. An exception from a
// case gives status 1; stdout is flushed first, so the error follows the progress lines already
// printed.
int main(int argc, char** argv) {
    const Settings settings = readSettings(argc, argv);
    try {
        run(settings);
        return 0;
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "brisklet-bench-files: %s\n", error.what());
        return 1;
    }
}

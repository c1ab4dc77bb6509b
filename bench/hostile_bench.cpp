// brisklet-cli on inputs at the edge: pages of hundreds of megabytes, a 100 MB line, ten
// million empty lines, a million comments, a comment that never closes, shapes that stall
// a scanner searching far ahead (comments ended by "--!>", deep pre, "<!--" in values),
// binary garbage, and a folder of 100,000 files. Each must either come out exactly as
// optimize() says or fail with a clear error and leave the file as it was; time and peak
// memory are measured against cp + sync of the same bytes.
//
// brisklet-bench-hostile --cli PATH --work-dir DIR
//
// The inputs are generated in DIR (about 1 GB at a time) and removed again. The exit status
// is 1 when a file came out wrong or a program crashed, never for a missed target.

#include "bench_options.h"
#include "copy_floor.h"
#include "html_generator.h"
#include "optimizer/optimize.h"
#include "support/cli_tool.h"
#include "timed_process.h"
#include "verdict.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MB = 1000 * 1000;
constexpr std::size_t MiB = 1024 * 1024;
constexpr double timeTarget = 2.0;   // brisklet-cli against cp + sync of the same bytes
constexpr double memoryTarget = 2.5; // peak resident memory against the input's size

// The string is sized from file_size and filled by one read; a short read leaves the stream failed
// and throws.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(fs::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// Writes the file a piece at a time: piece(i) gives the i-th piece, until size bytes.
void writeRepeated(const fs::path& path, std::size_t size,
                   const std::function<std::string(std::size_t)>& piece) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string buffer;
    std::size_t written = 0;
    // Pieces are appended whole and never cut, so the file can pass size by less than one piece.
    // With the two-byte "\r\n" piece and 20 MB it comes out at exactly 10,000,000 pieces.
    for (std::size_t i = 0; written + buffer.size() < size; ++i) {
        buffer += piece(i);
        // Written in blocks of at least a MiB rather than piece by piece.
        if (buffer.size() >= MiB) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            written += buffer.size();
            buffer.clear();
        }
    }
    // Writes the remainder, which is empty when the last block filled exactly.
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void writeGarbage(const fs::path& path, std::size_t size, bool withNul) {
    // The generator is seeded, so every run writes the same bytes.
    std::mt19937_64 random(5);
    writeRepeated(path, size, [&](std::size_t) {
        std::string block(4096, '\0');
        // Each 4096-byte block comes from 512 64-bit words, split into bytes from the lowest up.
        // Without NUL, a zero byte is written as 0x01 instead.
        for (std::size_t i = 0; i < block.size(); i += 8) {
            const std::uint64_t word = random();
            for (std::size_t b = 0; b < 8; ++b) {
                const char c = static_cast<char>(word >> (8 * b));
                block[i + b] = c == '\0' && !withNul ? '\x01' : c;
            }
        }
        return block;
    });
}

// switches go to brisklet-cli and options go to optimize(). The output is correct only when the
// two describe the same settings.
struct FileInput {
    std::string name;
    std::function<void(const fs::path&)> write;
    std::vector<std::string> switches; // brisklet-cli's, for options below
    OptimizeOptions options;
};

std::vector<FileInput> fileInputs() {
    // What brisklet-cli does with no option, and with the one option the input gives it.
    const OptimizeOptions defaults = cliDefaults;
    // Each changed field matches one switch below: emptyLines = false with --no-empty, lineBreaks
    // = true with --join-lines.
    OptimizeOptions keepEmpty = cliDefaults;
    keepEmpty.emptyLines = false;
    OptimizeOptions joined = cliDefaults;
    joined.lineBreaks = true;
    return {
        {"350 MiB generated page",
         [](const fs::path& p) {
             writePageFile(p.string(), 21, {350 * MiB, 0});
         },
         {},
         defaults},
        {"100 MB single line",
         [](const fs::path& p) {
             writeRepeated(p, 100 * MB,
                           [](std::size_t) { return "<span class=\"w\">word</span> "; });
         },
         {},
         defaults},
        {"100 MB single line, lines joined",
         [](const fs::path& p) {
             writeRepeated(p, 100 * MB,
                           [](std::size_t) { return "<span class=\"w\">word</span> "; });
         },
         {"--join-lines"},
         joined},
        {"10 million empty lines (CR LF)",
         [](const fs::path& p) { writeRepeated(p, 20 * MB, [](std::size_t) { return "\r\n"; }); },
         {},
         defaults},
        {"10 million empty lines, kept",
         [](const fs::path& p) { writeRepeated(p, 20 * MB, [](std::size_t) { return "\r\n"; }); },
         {"--no-empty"},
         keepEmpty},
        {"1 million comments",
         [](const fs::path& p) {
             std::size_t made = 0;
             // Adding 1000000 gives every number seven digits, so each piece is 8 + 10 + 7 + 4 + 2
             // = 31 bytes. A further CR LF goes into every seventh piece, starting with the first.
             writeRepeated(p, 1000000 * 31, [&](std::size_t i) {
                 return "<p>x</p><!-- note " + std::to_string(i % 1000000 + 1000000) + " -->\r\n" +
                        std::string(made++ % 7 == 0 ? "\r\n" : "");
             });
         },
         {},
         defaults},
        {"unclosed comment at the start, 100 MB",
         [](const fs::path& p) {
             writeRepeated(p, 100 * MB, [](std::size_t i) {
                 // No later piece contains "-->", so the comment the first piece opens stays open
                 // to the end of the file.
                 return i == 0 ? std::string("<!-- never closed\r\n")
                               : "  <p>paragraph " + std::to_string(i) + " <!- -- -></p>\r\n";
             });
         },
         {},
         defaults},
        // Shapes that stall a scanner which searches far ahead from each comment or tag.
        {"50 MB of comments ended by --!>",
         [](const fs::path& p) {
             writeRepeated(p, 50 * MB, [](std::size_t) { return "<!-- --!>"; });
         },
         {},
         defaults},
        {"50 MB of pre, then end tags of listing",
         [](const fs::path& p) {
             // 50,000,000 / 15 = 3,333,333 five-byte "<pre>" pieces, a third of the file; ten-byte
             // "</listing>" pieces fill the rest.
             constexpr std::size_t pres = 50 * MB / 15;
             writeRepeated(p, 50 * MB,
                           [](std::size_t i) { return i < pres ? "<pre>" : "</listing>"; });
         },
         {},
         defaults},
        {"50 MB of links whose titles hold comment openers",
         [](const fs::path& p) {
             writeRepeated(p, 50 * MB,
                           [](std::size_t) { return "<a title='<!--<!--<!--'>x</a>\n"; });
         },
         {},
         defaults},
        {"50 MB of values across lines",
         [](const fs::path& p) {
             writeRepeated(p, 50 * MB,
                           [](std::size_t) { return "<input value=\"a\n    b\">\n  <br>\n"; });
         },
         {},
         defaults},
        {"100 MB binary garbage without NUL",
         [](const fs::path& p) { writeGarbage(p, 100 * MB, false); },
         {},
         defaults},
        {"100 MB binary garbage with NUL",
         [](const fs::path& p) { writeGarbage(p, 100 * MB, true); },
         {},
         defaults},
    };
}

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

struct Row {
    std::string name;
    double size = 0; // bytes
    double floor = 0;
    ProcessResult cli;
    std::string outcome;
    bool bad = false;
};

Row runFileInput(const std::string& cli, const fs::path& work, const FileInput& input) {
    const fs::path source = work / "source.html";
    const fs::path copy = work / "copy.html";
    input.write(source);
    syncAll();
    // The size is read back from the file, because writeRepeated can pass the size asked for.
    Row row{input.name, static_cast<double>(fs::file_size(source)), 0, {}, "", false};
    std::printf("%s: %.0f bytes\n", input.name.c_str(), row.size);
    std::fflush(stdout);

    // The copy that timeCopy makes is the file brisklet-cli then rewrites; the source stays as the
    // reference.
    row.floor = timeCopy(source, copy);
    std::vector<std::string> argv{cli, "-q"};
    argv.insert(argv.end(), input.switches.begin(), input.switches.end());
    argv.push_back(copy.string());
    const fs::path errors = work / "errors.txt";
    // errors.txt is read afterwards only for its first line, which goes into the outcome.
    row.cli = runTimedToEnd(argv, errors.string());

    const std::string before = readFile(source);
    const std::string after = readFile(copy);
    // On success the copy must equal optimize() of the source under the same options. On failure
    // it must still equal the source byte for byte.
    if (row.cli.exitCode == 0) {
        row.bad = after != optimize(before, input.options);
        row.outcome =
            row.bad ? "WRONG BYTES" : "optimized, " + std::to_string(after.size()) + " bytes";
    } else {
        row.bad = after != before;
        row.outcome = (row.bad ? "FILE CHANGED: " : "refused, file kept: ") + firstLine(errors);
    }
    std::printf("  cp + sync %.3f s, brisklet-cli %.3f s (user %.3f s, system %.3f s), "
                "peak memory %.1f MiB; %s\n",
                row.floor, row.cli.seconds, row.cli.userSeconds, row.cli.systemSeconds,
                static_cast<double>(row.cli.peakMemoryBytes()) / MiB, row.outcome.c_str());
    std::fflush(stdout);
    fs::remove(source);
    removeAndSync(copy);
    return row;
}

// 100,000 small pages: the listing alone (a mask that matches nothing), and the whole run.
std::vector<Row> runFolderInput(const std::string& cli, const fs::path& work) {
    const fs::path source = work / "site";
    const fs::path copy = work / "site-copy";
    fs::create_directory(source);
    // The byte count returned is the size for both rows.
    const std::size_t bytes = writePageFolder(source.string(), 100000, 200, 2000, 9);
    syncAll();
    std::printf("folder of 100,000 pages: %zu bytes\n", bytes);
    std::fflush(stdout);

    const double floor = timeCopy(source, copy);
    const fs::path errors = work / "errors.txt";
    // The mask matches no page, so this run pays for listing the folder and leaves every file as
    // it was. Both rows share the one floor.
    Row listing{"100,000 files, listing only",
                static_cast<double>(bytes),
                floor,
                runTimedToEnd({cli, "-q", "--mask", "*.none", copy.string()}, errors.string()),
                "",
                false};
    listing.outcome = listing.cli.exitCode == 0 ? "listed" : "FAILED: " + firstLine(errors);
    listing.bad = listing.cli.exitCode != 0;
    // Runs on the same copy, which the listing run did not change.
    Row whole{"100,000 files, optimized",
              static_cast<double>(bytes),
              floor,
              runTimedToEnd({cli, "-q", copy.string()}, errors.string()),
              "",
              false};
    std::size_t wrong = 0;
    std::size_t count = 0;
    // The iterator does not recurse, so it checks only files at the top of the copy. Each one is
    // compared with optimize() of the same-named source file under the command line's defaults.
    for (const fs::directory_entry& entry : fs::directory_iterator(copy)) {
        ++count;
        if (readFile(entry.path()) !=
            optimize(readFile(source / entry.path().filename()), cliDefaults))
            ++wrong;
    }
    // A count other than 100,000 also fails the row, since a missing file would otherwise pass the
    // comparison unseen.
    whole.bad = whole.cli.exitCode != 0 || wrong != 0 || count != 100000;
    whole.outcome = whole.bad ? "FAILED: " + std::to_string(wrong) + " files wrong, " +
                                    std::to_string(count) + " files, " + firstLine(errors)
                              : "all 100,000 files optimized";
    for (const Row& row : {listing, whole})
        std::printf("  %s: cp -r + sync %.3f s, brisklet-cli %.3f s (user %.3f s, system %.3f s), "
                    "peak memory %.1f MiB; %s\n",
                    row.name.c_str(), row.floor, row.cli.seconds, row.cli.userSeconds,
                    row.cli.systemSeconds, static_cast<double>(row.cli.peakMemoryBytes()) / MiB,
                    row.outcome.c_str());
    fs::remove_all(source);
    removeAndSync(copy);
    return {listing, whole};
}

void printSummary(const std::vector<Row>& rows) {
    std::printf("\nSummary (targets: time <= %gx cp + sync, peak memory <= %gx the input)\n",
                timeTarget, memoryTarget);
    std::printf("  %-40s %9s %9s %9s %6s %10s %7s  %s\n", "input", "MB", "floor s", "cli s",
                "ratio", "peak MiB", "x size", "outcome");
    for (const Row& row : rows) {
        const double ratio = row.cli.seconds / row.floor;
        const double memory = static_cast<double>(row.cli.peakMemoryBytes());
        // Size is shown in decimal MB, and the memory ratio divides by the input's bytes.
        std::printf("  %-40s %9.1f %9.3f %9.3f %5.2fx %10.1f %6.2fx  %s, time %s, memory %s\n",
                    row.name.c_str(), row.size / MB, row.floor, row.cli.seconds, ratio,
                    memory / MiB, memory / row.size, row.outcome.c_str(),
                    verdict(ratio, timeTarget), verdict(memory / row.size, memoryTarget));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Mistakes on the command line exit with status 2 here, before any input is written.
    const BenchOptions options(argc, argv, {"--cli", "--work-dir"},
                               "brisklet-bench-hostile --cli PATH --work-dir DIR");
    const std::string cli = options.program("--cli");
    const fs::path work = options.folder("--work-dir");
    try {
        std::vector<Row> rows;
        for (const FileInput& input : fileInputs())
            rows.push_back(runFileInput(cli, work, input));
        for (const Row& row : runFolderInput(cli, work))
            rows.push_back(row);
        printSummary(rows);
        // Only a wrong file, a changed file, a failed run or an exception gives status 1; a missed
        // target never does.
        for (const Row& row : rows)
            if (row.bad)
                return 1;
        return 0;
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "brisklet-bench-hostile: %s\n", error.what());
        return 1;
    }
}

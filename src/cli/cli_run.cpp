#include "cli/cli_run.h"

#include "base/causes.h"
#include "base/errors.h"
#include "base/in_order.h"
#include "base/nul_bytes.h"
#include "cli/json_text.h"
#include "cli/terminal_text.h"
#include "optimizer/optimize.h"
#include "pass/batch_run.h"
#include "platform/folder.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "platform/standard_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// What the command line says of an error: "brisklet-cli: PATH: what happened".
std::string errorText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return "brisklet-cli: out of memory";
    const auto* known = dynamic_cast<const Exception*>(&error);
    if (known == nullptr)
        return "brisklet-cli: " + escapedForTerminal(error.what());
    const std::string where = known->path().empty() ? "" : known->path() + ": ";
    const std::string what = known->cause().empty() ? known->what() : known->cause();
    return "brisklet-cli: " + escapedForTerminal(where + what);
}

// "saved 1.6%", or "grew 0.4%" when the files became larger.
std::string savedText(std::size_t before, std::size_t after, bool dryRun) {
    const auto bytesBefore = static_cast<double>(before);
    const double saved =
        before == 0 ? 0.0 : (bytesBefore - static_cast<double>(after)) * 100.0 / bytesBefore;
    const char* const verb =
        after > before ? (dryRun ? "would grow" : "grew") : (dryRun ? "would save" : "saved");
    char text[64];
    std::snprintf(text, sizeof text, "%s %.1f%%", verb, after > before ? -saved : saved);
    return text;
}

// The patterns of --exclude, each matched against an entry's name and its path below the
// PATH given.
class Exclusions {
  public:
    explicit Exclusions(const std::vector<std::string>& patterns)
        : patterns_(patterns.begin(), patterns.end()) {}

    bool empty() const { return patterns_.empty(); }

    // The name and the path are read once, whatever the number of patterns.
    bool exclude(std::string_view name, std::string_view pathBelow) const {
        const FoldedName foldedName(name);
        const FoldedName foldedPath(pathBelow);
        return std::ranges::any_of(patterns_, [&](const Wildcard& pattern) {
            return pattern.matches(foldedName) || pattern.matches(foldedPath);
        });
    }

  private:
    std::vector<Wildcard> patterns_;
};

// "531 files", "1 file"
std::string filesText(std::size_t files) {
    return std::to_string(files) + (files == 1 ? " file" : " files");
}

class CliRun {
  public:
    explicit CliRun(const CliOptions& options)
        : options_(options),
          // The page that "-" gives takes standard output; a check writes no page.
          report_(std::ranges::count(options.paths, "-") > 0 && !options.check ? stderr : stdout),
          escapesNames_(isTerminal(report_)) {}

    int run() {
        std::vector<std::string> paths = options_.paths;
        if (!options_.filesFrom.empty())
            runEach(1, [&](std::size_t) { paths = withListedPaths(std::move(paths)); });
        runEach(paths.size(), [&](std::size_t i) { runPath(paths[i]); });
        saves_.commit();
        if (options_.json)
            reportJsonSummary();
        else if (!options_.quiet)
            options_.check ? reportCheckSummary() : reportSummary();
        if (!outputWritten())
            return options_.check ? 2 : 1;
        if (options_.check)
            return failed_ ? 2 : wouldChange_ ? 1 : 0;
        return failed_ ? 1 : 0;
    }

  private:
    // A report that cannot be written (a full disk, a closed pipe) is a failure too, said
    // once: the page that "-" gives may have failed on it already.
    bool outputWritten() {
        if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::fclose(stdout) == 0)
            return !outputFailed_;
        if (!outputFailed_)
            std::fprintf(stderr, "brisklet-cli: standard output: %s\n", causeText(errno).c_str());
        return false;
    }

    // Errors go to standard error, escaped wherever it goes: each is one line for a person
    // or a log, which a name's line break would split. Scripts read names from standard
    // output.
    void onError(const std::exception& error) {
        std::fflush(report_);
        std::fprintf(stderr, "%s\n", errorText(error).c_str());
        failed_ = true;
        const auto* known = dynamic_cast<const Exception*>(&error);
        if (known != nullptr && dynamic_cast<const EWriteError*>(&error) != nullptr &&
            known->path() == "standard output")
            outputFailed_ = true;
        else if (options_.json)
            writeJsonRecord(known == nullptr ? "" : known->path(), "failed",
                            ",\"cause\":" + jsonString(known == nullptr || known->cause().empty()
                                                           ? error.what()
                                                           : known->cause()));
    }

    // The paths of --files-from after those of the command line; a list that names none is
    // an error of the list, as a folder that gives no file is.
    std::vector<std::string> withListedPaths(std::vector<std::string> paths) {
        const std::string& list = options_.filesFrom;
        const std::vector<std::string> listed =
            listedPaths(list == "-" ? readStandardInput() : readListFile(list), options_.nulEnds);
        if (listed.empty() && !options_.allowNoMatch)
            onError(EFOpenError(list, cause::namesNoPath));
        paths.insert(paths.end(), listed.begin(), listed.end());
        return paths;
    }

    // A file that failed is counted in the summary, and so is a folder that could not be
    // listed or entered: the summary's failures are everything the run could not do.
    template <class Run> auto countingFailure(Run&& run) {
        try {
            return run();
        } catch (...) {
            ++failedFiles_;
            throw;
        }
    }

    // Each path, and each file of a folder, ends in its own error and the run goes on.
    void runEach(std::size_t count, const std::function<void(std::size_t)>& runEntry) {
        runInOrder(count, runEntry, [this](const std::exception& error) { onError(error); });
    }

    void runPath(const std::string& path) {
        if (path == "-") {
            runStandardInput();
            return;
        }
        const RunTarget target = countingFailure([&] { return openRunTarget(path); });
        if (target.folder) {
            runFolderPath(path, target.folder);
            return;
        }
        countingFailure([&] {
            if (!runFile(target.page))
                throw EFOpenError(path, causeText(ENOENT));
        });
    }

    // A folder PATH that gives no file and no failure is an error of its own:
    // a mistyped mask or an emptied folder would otherwise pass for a run that went well.
    void runFolderPath(const std::string& path, const OpenFolder& folder) {
        const std::size_t filesBefore = filesFound_;
        const std::size_t failuresBefore = failedFiles_;
        runFolder(folder);
        if (filesFound_ == filesBefore && failedFiles_ == failuresBefore && !options_.allowNoMatch)
            onError(EFOpenError(path, cause::noFileMatches(options_.mask)));
    }

    std::size_t filesSeen() const { return optimized_ + unchanged_ + skipped_ + failedFiles_; }

    // A check of standard input writes no text: only its name, "-", when it would change.
    void runStandardInput() {
        std::string bytes = readStandardInput();
        refuseNulBytes(bytes, "-");
        const std::string optimized =
            withFaultsNamed("-", [&] { return optimize(bytes, options_.optimize); });
        if (!options_.check) {
            writeStandardOutput(optimized);
            return;
        }
        reportPage(
            "-",
            {.before = bytes.size(), .after = optimized.size(), .unchanged = optimized == bytes});
    }

    bool writes() const { return !options_.dryRun && !options_.check; }

    // Every page and subfolder is reached from the folder held open, so that a folder
    // renamed or swapped for a link during the run cannot lead it out of its tree.
    // An excluded entry is passed over before it is opened: an excluded folder is never
    // entered, and gives no error when it cannot be.
    void runFolder(const OpenFolder& folder) {
        if (writes())
            cleanUpAfterKilledRuns(*folder);
        const std::vector<std::string> names =
            countingFailure([&] { return listMatchingFilesOnce(*folder, mask_, hidden_); });
        runEach(names.size(), [&](std::size_t i) {
            if (excluded(names[i]))
                return;
            ++filesFound_;
            runListedFile(pageIn(folder, names[i]));
        });
        if (!options_.recursive)
            return;
        const std::vector<std::string> subfolders =
            countingFailure([&] { return listSubfolders(*folder, hidden_); });
        runEach(subfolders.size(), [&](std::size_t i) {
            if (excluded(subfolders[i]))
                return;
            // A link to a folder is passed over, so that a run down the tree cannot loop.
            if (const OpenFolder subfolder =
                    countingFailure([&] { return openSubfolder(folder, subfolders[i]); }))
                runSubfolder(subfolder, subfolders[i]);
        });
    }

    void runSubfolder(const OpenFolder& subfolder, const std::string& name) {
        levels_.push_back(&name);
        try {
            runFolder(subfolder);
        } catch (...) {
            levels_.pop_back();
            throw;
        }
        levels_.pop_back();
    }

    // The path below PATH is joined from the levels' names only when there are patterns,
    // and only while it is matched, so that a deep run holds each level's name once.
    bool excluded(const std::string& name) const {
        if (exclusions_.empty())
            return false;
        std::string pathBelow;
        for (const std::string* level : levels_)
            pathBelow += *level + "/";
        return exclusions_.exclude(name, pathBelow + name);
    }

    // A file that the mask took in but that is no text (a compressed page, UTF-16) is
    // passed over; named on its own it is an error.
    void runListedFile(const PageLocation& page) {
        countingFailure([&] {
            try {
                runFile(page);
            } catch (const ENulByteError& error) {
                ++skipped_;
                if (options_.json)
                    writeJsonRecord(page.path, "skipped",
                                    ",\"cause\":" + jsonString(error.cause()));
                if (!options_.quiet)
                    std::fprintf(stderr, "brisklet-cli: %s: skipped: %s\n",
                                 escapedForTerminal(page.path).c_str(), error.cause().c_str());
            }
        });
    }

    bool runFile(const PageLocation& page) {
        return runPassIfPresent(
            list_, page, options_.optimize, saves_,
            writes() ? Settling::Complete : Settling::LookOnly,
            [this, path = page.path](const PassSizes& sizes) { reportPage(path, sizes); });
    }

    // A page is reported once its new content is in place (at once in a dry run).
    void reportPage(const std::string& path, const PassSizes& sizes) {
        ++(sizes.unchanged ? unchanged_ : optimized_);
        wouldChange_ = wouldChange_ || !sizes.unchanged;
        before_ += sizes.before;
        after_ += sizes.after;
        if (options_.json)
            writeJsonPage(path, sizes);
        else if (!options_.quiet)
            options_.check ? reportCheckedPage(path, sizes) : reportSizes(path, sizes);
    }

    // A name goes to a terminal escaped, and to a pipe or a file as it is, for a script to
    // read back; with -0 it ends with NUL, which no name can hold.
    void writeLine(const std::string& path, const std::string& rest) {
        const std::string shown = escapesNames_ ? escapedForTerminal(path) : path;
        std::fprintf(report_, "%s%s%c", shown.c_str(), rest.c_str(),
                     options_.nulEnds ? '\0' : '\n');
    }

    void reportSizes(const std::string& path, const PassSizes& sizes) {
        const std::string dryRun = options_.dryRun ? " (dry run)" : "";
        writeLine(path, sizes.unchanged
                            ? ": " + std::to_string(sizes.before) + " bytes, unchanged" + dryRun
                            : ": " + std::to_string(sizes.before) + " -> " +
                                  std::to_string(sizes.after) + " bytes" + dryRun);
    }

    // A check names only the pages that a run would change.
    void reportCheckedPage(const std::string& path, const PassSizes& sizes) {
        if (!sizes.unchanged)
            writeLine(path, "");
    }

    // "531 files: 380 optimized, 150 unchanged, 1 skipped, 0 failed; saved 1.6%"
    void reportSummary() {
        const std::size_t files = filesSeen();
        if (files == 0)
            return;
        std::fprintf(report_, "%s: %zu %s, %zu unchanged, %zu skipped, %zu failed; %s\n",
                     filesText(files).c_str(), optimized_,
                     options_.dryRun ? "to optimize" : "optimized", unchanged_, skipped_,
                     failedFiles_, savedText(before_, after_, options_.dryRun).c_str());
    }

    // On standard error, so that the list on standard output stays names alone:
    // "3 of 531 files would change; run brisklet-cli without --check to optimize them"
    void reportCheckSummary() {
        const std::size_t files = filesSeen();
        if (files == 0)
            return;
        std::fflush(report_);
        std::string line = optimized_ == 0 ? "none of " + filesText(files) + " would change"
                                           : std::to_string(optimized_) + " of " +
                                                 filesText(files) + " would change";
        if (failedFiles_ > 0)
            line += ", " + std::to_string(failedFiles_) + " could not be checked";
        if (optimized_ > 0)
            line += "; run brisklet-cli without --check to optimize them";
        std::fprintf(stderr, "%s\n", line.c_str());
    }

    const char* pageResult(const PassSizes& sizes) const {
        if (sizes.unchanged)
            return "unchanged";
        return writes() ? "optimized" : "would-change";
    }

    // {"type":"file","path":"a.htm","result":"optimized","bytes_before":27,"bytes_after":11}
    void writeJsonPage(const std::string& path, const PassSizes& sizes) {
        writeJsonRecord(path, pageResult(sizes),
                        ",\"bytes_before\":" + std::to_string(sizes.before) +
                            ",\"bytes_after\":" + std::to_string(sizes.after));
    }

    // A name that is not UTF-8 has U+FFFD in "path" for each stray byte, and its exact bytes
    // in "path_bytes".
    void writeJsonRecord(const std::string& path, const char* result, const std::string& rest) {
        std::string record = "{\"type\":\"file\",\"path\":" + jsonString(path);
        if (!isValidUtf8(path))
            record += ",\"path_bytes\":\"" + hexBytes(path) + "\"";
        record += ",\"result\":\"" + std::string(result) + "\"" + rest + "}\n";
        std::fputs(record.c_str(), stdout);
    }

    void reportJsonSummary() {
        std::fprintf(stdout,
                     "{\"type\":\"summary\",\"files\":%zu,\"%s\":%zu,\"unchanged\":%zu,"
                     "\"skipped\":%zu,\"failed\":%zu,\"bytes_before\":%zu,\"bytes_after\":%zu}\n",
                     filesSeen(), writes() ? "optimized" : "would_change", optimized_, unchanged_,
                     skipped_, failedFiles_, before_, after_);
    }

    const CliOptions& options_;
    const Mask mask_{options_.mask};
    const Exclusions exclusions_{options_.excludes};
    const Hidden hidden_ = options_.hidden ? Hidden::Taken : Hidden::LeftOut;
    std::FILE* const report_;
    const bool escapesNames_;
    WorkList list_;
    // Every page that fails on its way into place is reported, and the others go on.
    SaveBatch saves_{[this](const std::exception& error) {
        ++failedFiles_;
        onError(error);
    }};
    std::size_t optimized_ = 0;
    std::size_t unchanged_ = 0;
    std::size_t skipped_ = 0;
    std::size_t failedFiles_ = 0;
    std::size_t before_ = 0;
    std::size_t after_ = 0;
    // The names of the subfolders the run is in, below the PATH given.
    std::vector<const std::string*> levels_;
    std::size_t filesFound_ = 0; // in folders; their pages are counted once in place
    bool failed_ = false;
    bool wouldChange_ = false;
    bool outputFailed_ = false;
};

} // namespace

int runCli(const CliOptions& options) {
    return CliRun(options).run();
}

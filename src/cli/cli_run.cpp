#include "cli/cli_run.h"

#include "base/errors.h"
#include "base/nul_bytes.h"
#include "cli/terminal_text.h"
#include "optimizer/optimize.h"
#include "pass/batch_run.h"
#include "platform/folder.h"
#include "platform/leftover_cleanup.h"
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

std::string savedPercent(std::size_t before, std::size_t after) {
    const auto bytesBefore = static_cast<double>(before);
    const double saved =
        before == 0 ? 0.0 : (bytesBefore - static_cast<double>(after)) * 100.0 / bytesBefore;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", saved);
    return text;
}

class CliRun {
  public:
    explicit CliRun(const CliOptions& options)
        : options_(options),
          report_(std::count(options.paths.begin(), options.paths.end(), "-") ? stderr : stdout) {}

    int run() {
        runEach(options_.paths.size(), [&](std::size_t i) { runPath(options_.paths[i]); });
        saves_.commit();
        if (files_ > 0 && !options_.quiet && !options_.check)
            std::fprintf(report_, "%zu files: %zu -> %zu bytes, %s %s%s\n", files_, before_, after_,
                         options_.dryRun ? "would save" : "saved",
                         savedPercent(before_, after_).c_str(), unchangedCount().c_str());
        if (!outputWritten())
            return options_.check ? 2 : 1;
        if (options_.check)
            return failed_ ? 2 : wouldChange_ ? 1 : 0;
        return failed_ ? 1 : 0;
    }

  private:
    // A report that cannot be written (a full disk, a closed pipe) is a failure too.
    bool outputWritten() {
        if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::fclose(stdout) == 0)
            return true;
        std::fprintf(stderr, "brisklet-cli: standard output: %s\n", causeText(errno).c_str());
        return false;
    }

    void onError(const std::exception& error) {
        std::fflush(report_);
        std::fprintf(stderr, "%s\n", errorText(error).c_str());
        failed_ = true;
    }

    // Each path, and each file of a folder, ends in its own error and the run goes on.
    void runEach(std::size_t count, const std::function<void(std::size_t)>& runEntry) {
        runOverList(count, runEntry, [this](const std::exception& error) { onError(error); });
    }

    void runPath(const std::string& path) {
        if (path == "-") {
            runStandardInput();
            return;
        }
        const RunTarget target = openRunTarget(path);
        if (target.folder)
            runFolder(target.folder);
        else if (!runFile(target.page))
            throw EFOpenError(path, causeText(ENOENT));
    }

    // A check of standard input writes no text: only its name, "-", when it would change.
    void runStandardInput() {
        std::string bytes = readStandardInput();
        refuseNulBytes(bytes, "-");
        const std::string optimized = optimize(bytes, options_.optimize);
        if (!options_.check) {
            writeStandardOutput(optimized);
            return;
        }
        if (optimized == bytes)
            return;
        wouldChange_ = true;
        if (!options_.quiet)
            writeStandardOutput("-\n");
    }

    bool writes() const { return !options_.dryRun && !options_.check; }

    // Every page and subfolder is reached from the folder held open, so that a folder
    // renamed or swapped for a link during the run cannot lead it out of its tree.
    void runFolder(const OpenFolder& folder) {
        if (writes())
            cleanUpAfterKilledRuns(*folder);
        const std::vector<std::string> names = listMatchingFiles(*folder, options_.mask);
        runEach(names.size(), [&](std::size_t i) { runFile(pageIn(folder, names[i])); });
        if (!options_.recursive)
            return;
        const std::vector<std::string> subfolders = listSubfolders(*folder);
        runEach(subfolders.size(), [&](std::size_t i) {
            // A link to a folder is passed over, so that a run down the tree cannot loop.
            if (const OpenFolder subfolder = openSubfolder(*folder, subfolders[i]))
                runFolder(subfolder);
        });
    }

    bool runFile(const PageLocation& page) {
        return runPassIfPresent(
            list_, page, options_.optimize, saves_, writes() ? PassMode::Write : PassMode::Preview,
            [this, path = page.path](const PassSizes& sizes) { reportPage(path, sizes); });
    }

    // A page is reported once its new content is in place (at once in a dry run).
    void reportPage(const std::string& path, const PassSizes& sizes) {
        if (options_.check) {
            reportCheckedPage(path, sizes);
            return;
        }
        ++files_;
        before_ += sizes.before;
        after_ += sizes.after;
        unchanged_ += sizes.unchanged;
        if (options_.quiet)
            return;
        const std::string shown = escapedForTerminal(path);
        const char* const dryRun = options_.dryRun ? " (dry run)" : "";
        if (sizes.unchanged)
            std::fprintf(report_, "%s: %zu bytes, unchanged%s\n", shown.c_str(), sizes.before,
                         dryRun);
        else
            std::fprintf(report_, "%s: %zu -> %zu bytes%s\n", shown.c_str(), sizes.before,
                         sizes.after, dryRun);
    }

    // A check names only the pages that a run would change.
    void reportCheckedPage(const std::string& path, const PassSizes& sizes) {
        wouldChange_ = wouldChange_ || !sizes.unchanged;
        if (!sizes.unchanged && !options_.quiet)
            std::fprintf(report_, "%s\n", escapedForTerminal(path).c_str());
    }

    std::string unchangedCount() const {
        return unchanged_ == 0 ? "" : ", " + std::to_string(unchanged_) + " unchanged";
    }

    const CliOptions& options_;
    std::FILE* const report_;
    WorkList list_;
    // Every page that fails on its way into place is reported, and the others go on.
    SaveBatch saves_{[this](const std::exception& error) { onError(error); }};
    std::size_t files_ = 0;
    std::size_t before_ = 0;
    std::size_t after_ = 0;
    std::size_t unchanged_ = 0;
    bool failed_ = false;
    bool wouldChange_ = false;
};

} // namespace

int runCli(const CliOptions& options) {
    return CliRun(options).run();
}

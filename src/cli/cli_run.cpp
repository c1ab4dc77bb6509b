#include "cli/cli_run.h"

#include "base/errors.h"
#include "base/in_order.h"
#include "base/nul_bytes.h"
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

class CliRun {
  public:
    explicit CliRun(const CliOptions& options)
        : options_(options),
          report_(std::count(options.paths.begin(), options.paths.end(), "-") ? stderr : stdout) {}

    int run() {
        runEach(options_.paths.size(), [&](std::size_t i) { runPath(options_.paths[i]); });
        saves_.commit();
        if (!options_.quiet && !options_.check)
            reportSummary();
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
            runFolder(target.folder);
            return;
        }
        countingFailure([&] {
            if (!runFile(target.page))
                throw EFOpenError(path, causeText(ENOENT));
        });
    }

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
        const std::vector<std::string> names =
            countingFailure([&] { return listMatchingFilesOnce(*folder, mask_); });
        runEach(names.size(), [&](std::size_t i) { runListedFile(pageIn(folder, names[i])); });
        if (!options_.recursive)
            return;
        const std::vector<std::string> subfolders =
            countingFailure([&] { return listSubfolders(*folder); });
        runEach(subfolders.size(), [&](std::size_t i) {
            // A link to a folder is passed over, so that a run down the tree cannot loop.
            if (const OpenFolder subfolder =
                    countingFailure([&] { return openSubfolder(folder, subfolders[i]); }))
                runFolder(subfolder);
        });
    }

    // A file that the mask took in but that is no text (a compressed page, UTF-16) is
    // passed over; named on its own it is an error.
    void runListedFile(const PageLocation& page) {
        countingFailure([&] {
            try {
                runFile(page);
            } catch (const ENulByteError&) {
                ++skipped_;
                if (!options_.quiet)
                    std::fprintf(stderr, "brisklet-cli: %s: skipped: not a text file\n",
                                 escapedForTerminal(page.path).c_str());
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
        if (options_.check) {
            reportCheckedPage(path, sizes);
            return;
        }
        ++(sizes.unchanged ? unchanged_ : optimized_);
        before_ += sizes.before;
        after_ += sizes.after;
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

    // "531 files: 380 optimized, 150 unchanged, 1 skipped, 0 failed; saved 1.6%"
    void reportSummary() {
        const std::size_t files = optimized_ + unchanged_ + skipped_ + failedFiles_;
        if (files == 0)
            return;
        std::fprintf(report_, "%zu %s: %zu %s, %zu unchanged, %zu skipped, %zu failed; %s\n", files,
                     files == 1 ? "file" : "files", optimized_,
                     options_.dryRun ? "to optimize" : "optimized", unchanged_, skipped_,
                     failedFiles_, savedText(before_, after_, options_.dryRun).c_str());
    }

    const CliOptions& options_;
    const Mask mask_{options_.mask};
    std::FILE* const report_;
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
    bool failed_ = false;
    bool wouldChange_ = false;
};

} // namespace

int runCli(const CliOptions& options) {
    return CliRun(options).run();
}

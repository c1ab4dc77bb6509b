#include "cli/cli_run.h"

#include "app/error_text.h"
#include "optimizer/optimization_pass.h"
#include "optimizer/optimize.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/folder_listing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string readStandardInput() {
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError();
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void writeStandardOutput(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
        throw EWriteError();
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A link to a folder is not followed in a recursive run, so that it cannot loop.
bool isRealFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string savedPercent(std::size_t before, std::size_t after) {
    const double saved = before == 0 ? 0.0 : (static_cast<double>(before) - after) * 100.0 / before;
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
        for (const std::string& path : options_.paths)
            guarded(path, [&] { runPath(path); });
        if (files_ > 0 && !options_.quiet)
            std::fprintf(report_, "%zu files: %zu -> %zu bytes, %s %s\n", files_, before_, after_,
                         options_.dryRun ? "would save" : "saved",
                         savedPercent(before_, after_).c_str());
        return failed_ ? 1 : 0;
    }

  private:
    template <class Work> void guarded(const std::string& path, Work&& work) {
        try {
            work();
        } catch (const std::bad_alloc&) {
            fail("Out of memory while optimizing " + path);
        } catch (const std::exception& error) {
            fail(error.what());
        }
    }

    void fail(const std::string& message) {
        std::fflush(report_);
        std::fprintf(stderr, "%s\n", errorReportText(message).c_str());
        failed_ = true;
    }

    void runPath(const std::string& path) {
        if (path == "-")
            runStandardInput();
        else if (isFolder(path))
            runFolder(path);
        else if (!fileExists(path))
            throw EFOpenError(path);
        else
            runFile(path);
    }

    void runStandardInput() {
        std::string bytes = readStandardInput();
        if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr)
            throw ENulByteError("-");
        writeStandardOutput(optimize(std::move(bytes), options_.optimize));
    }

    void runFolder(const std::string& folder) {
        if (!options_.dryRun)
            removeStaleTemporaryFiles(folder);
        for (const std::string& name : listMatchingFiles(folder, options_.mask)) {
            const std::string path = joinPath(folder, name);
            // A file that went away since the listing is passed over without a word.
            if (fileExists(path))
                guarded(path, [&] { runFile(path); });
        }
        if (!options_.recursive)
            return;
        for (const std::string& name : listSubfolders(folder)) {
            const std::string subfolder = joinPath(folder, name);
            if (isRealFolder(subfolder))
                guarded(subfolder, [&] { runFolder(subfolder); });
        }
    }

    void runFile(const std::string& path) {
        const PassSizes sizes = options_.dryRun
                                    ? previewOptimizationPass(list_, path, options_.optimize)
                                    : runOptimizationPass(list_, path, options_.optimize);
        ++files_;
        before_ += sizes.before;
        after_ += sizes.after;
        if (!options_.quiet)
            std::fprintf(report_, "%s: %zu -> %zu bytes%s\n", path.c_str(), sizes.before,
                         sizes.after, options_.dryRun ? " (dry run)" : "");
    }

    const CliOptions& options_;
    std::FILE* const report_;
    WorkList list_;
    std::size_t files_ = 0;
    std::size_t before_ = 0;
    std::size_t after_ = 0;
    bool failed_ = false;
};

} // namespace

int runCli(const CliOptions& options) {
    return CliRun(options).run();
}

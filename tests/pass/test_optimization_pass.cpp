// The pass over real files: what it writes, and every way it can fail without losing the file.
#include "base/errors.h"
#include "pass/optimization_pass.h"
#include "platform/linux/journal.h"
#include "platform/linux/page_file.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string page = "  <p>\r\n\r\n<!-- note -->\n  text  \n</p>";
const std::string optimizedPage = "<p>\r\n\r\ntext\r\n</p>\r\n";

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir))
        names.insert(entry->d_name);
    ::closedir(dir);
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Runs the pass and gives the message of the error it ends with ("" when none).
template <class Error> std::string errorOfPass(const std::string& path) {
    WorkList list;
    try {
        runOptimizationPass(list, path, {});
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

class OptimizationPass : public testing::Test {
  protected:
    TempFolder folder;
    WorkList list;
};

TEST_F(OptimizationPass, RewritesTheFileAndGivesSizes) {
    const std::string path = folder.write("a.htm", page);
    const PassSizes sizes = runOptimizationPass(list, path, {});
    EXPECT_EQ(readBytes(path), optimizedPage);
    EXPECT_EQ(sizes.before, page.size());
    EXPECT_EQ(sizes.after, optimizedPage.size());
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{".", "..", "a.htm"}));
}

// A page that a killed run left half-written is completed first; the pass then reports the
// size that was on the disk when it met the page, and the page as changed, even though its
// own steps leave the completed bytes as they are.
TEST_F(OptimizationPass, APageCompletedFromItsJournalIsReportedAsItWasMet) {
    // The killed run's new bytes, which a pass leaves as they are.
    const std::string settled = "<p>\r\ntext\r\n</p>\r\n";
    const TempFolder state;
    ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    const std::string path = folder.write("a.htm", page);
    ASSERT_EQ(::link(path.c_str(), folder.file("b.htm").c_str()), 0);
    {
        const OpenPage opened = openPage(path, nullptr);
        JournalStore().begin(*opened, page, settled).keep();
    }
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(writer, settled.data(), 5, 0), 5);
    ::close(writer);

    const PassSizes sizes = runOptimizationPass(list, folder.file("b.htm"), {});
    ::unsetenv("XDG_STATE_HOME");

    EXPECT_EQ(readBytes(path), settled);
    EXPECT_EQ(sizes.before, page.size());
    EXPECT_EQ(sizes.after, settled.size());
    EXPECT_FALSE(sizes.unchanged);
}

TEST_F(OptimizationPass, EmptyFileStaysEmpty) {
    const std::string path = folder.write("e.htm", "");
    runOptimizationPass(list, path,
                        {.trim = true, .emptyLines = true, .comments = true, .lineBreaks = true});
    EXPECT_EQ(readBytes(path), "");
}

TEST_F(OptimizationPass, PreviewWritesNothing) {
    const std::string path = folder.write("a.htm", page);
    const PassSizes sizes = runOptimizationPass(list, path, {}, Settling::LookOnly);
    EXPECT_EQ(sizes.after, optimizedPage.size());
    EXPECT_EQ(readBytes(path), page);
}

TEST_F(OptimizationPass, KeepsPermissionBits) {
    for (const mode_t mode : {0600, 0640, 0755, 0604}) {
        const std::string path = folder.write("m.htm", page);
        ::chmod(path.c_str(), mode);
        runOptimizationPass(list, path, {});
        EXPECT_EQ(modeOf(path), mode);
        EXPECT_EQ(readBytes(path), optimizedPage);
    }
}

TEST_F(OptimizationPass, ReadOnlyFileIsNotWrittenEvenByRoot) {
    const std::string path = folder.write("ro.htm", page);
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(errorOfPass<EFCreateError>(path), "Cannot create file " + path);
    EXPECT_EQ(readBytes(path), page);
    EXPECT_EQ(modeOf(path), 0444);
    EXPECT_EQ(namesIn(folder.path()).size(), 3u);
}

TEST_F(OptimizationPass, CleanedLinesStayInTheListWhenTheSaveFails) {
    const std::string path = folder.write("ro.htm", page);
    ::chmod(path.c_str(), 0444);
    EXPECT_THROW(runOptimizationPass(list, path, {}), EFCreateError);
    EXPECT_EQ(list.joinedText(), optimizedPage);
}

TEST_F(OptimizationPass, WriterLockBlocksTheLoad) {
    const std::string path = folder.write("locked.htm", page);
    const int holder = ::open(path.c_str(), O_RDWR);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errorOfPass<EFOpenError>(path), "Cannot open file " + path);
    EXPECT_EQ(list.joinedText(), "");
    ::close(holder);
    EXPECT_EQ(readBytes(path), page);
}

TEST_F(OptimizationPass, ReaderLockBlocksTheSave) {
    const std::string path = folder.write("shared.htm", page);
    const int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(errorOfPass<EFCreateError>(path), "Cannot create file " + path);
    ::close(holder);
    EXPECT_EQ(readBytes(path), page);
    EXPECT_EQ(namesIn(folder.path()).size(), 3u);
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A page that a pass would leave as it is: no blanks, no empty line, no comment, CR LF.
const std::string finished = "<p>\r\ntext\r\n</p>\r\n";

// A page that the steps leave as it was keeps its inode, its times and everything else; a
// second hard link does not change that.
TEST_F(OptimizationPass, AnUnchangedPageIsNotWritten) {
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "hard-linked" : "one link");
        const std::string path = folder.write("done.htm", finished);
        if (hardLinked)
            ::link(path.c_str(), folder.file("other.htm").c_str());
        const struct stat before = fileStatus(path);
        ::usleep(2000);
        const PassSizes sizes = runOptimizationPass(list, path, {});
        EXPECT_TRUE(sizes.unchanged);
        EXPECT_EQ(sizes.after, sizes.before);
        const struct stat after = fileStatus(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_TRUE(sameTime(after.st_mtim, before.st_mtim));
        EXPECT_TRUE(sameTime(after.st_ctim, before.st_ctim));
        EXPECT_EQ(readBytes(path), finished);
        ::unlink(folder.file("other.htm").c_str());
    }
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{".", "..", "done.htm"}));
}

// Everything a save checks before it writes is checked for an unchanged page too.
TEST_F(OptimizationPass, AnUnchangedPageIsRefusedWhereAChangedOneWouldBe) {
    const std::string readOnly = folder.write("ro.htm", finished);
    ::chmod(readOnly.c_str(), 0444);
    EXPECT_EQ(errorOfPass<EFCreateError>(readOnly), "Cannot create file " + readOnly);
    const std::string shared = folder.write("shared.htm", finished);
    const int holder = ::open(shared.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(errorOfPass<EFCreateError>(shared), "Cannot create file " + shared);
    ::close(holder);
}

TEST_F(OptimizationPass, MissingFileCannotBeOpened) {
    const std::string path = folder.file("gone.htm");
    EXPECT_EQ(errorOfPass<EFOpenError>(path), "Cannot open file " + path);
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
}

TEST_F(OptimizationPass, FileWithNulBytesIsRefusedUntouched) {
    const std::string utf16("<\0p\0>\0\r\0\n\0 \0 \0", 14);
    const std::string path = folder.write("utf16.htm", utf16);
    EXPECT_EQ(errorOfPass<ENulByteError>(path),
              "Cannot optimize file " + path + " (it holds NUL bytes)");
    EXPECT_EQ(readBytes(path), utf16);
    EXPECT_EQ(list.joinedText(), "");
}

TEST_F(OptimizationPass, SymbolicLinkStaysALink) {
    const std::string target = folder.write("target.htm", page);
    const std::string link = folder.file("link.htm");
    ASSERT_EQ(::symlink("target.htm", link.c_str()), 0);
    runOptimizationPass(list, link, {});
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readBytes(target), optimizedPage);
}

TEST_F(OptimizationPass, HardLinksKeepSharingTheContent) {
    const std::string first = folder.write("first.htm", page);
    const std::string second = folder.file("second.htm");
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    runOptimizationPass(list, first, {});
    EXPECT_EQ(readBytes(first), optimizedPage);
    EXPECT_EQ(readBytes(second), optimizedPage);
}

TEST_F(OptimizationPass, GrowingHardLinkedFileIsWrittenWhole) {
    const std::string first = folder.write("first.htm", "a\nb\nc\n");
    ASSERT_EQ(::link(first.c_str(), folder.file("second.htm").c_str()), 0);
    runOptimizationPass(
        list, first, {.trim = false, .emptyLines = false, .comments = false, .lineBreaks = false});
    EXPECT_EQ(readBytes(first), "a\r\nb\r\nc\r\n");
}

TEST_F(OptimizationPass, WritableFileInAClosedFolderIsWrittenInPlace) {
    // Root may create files in any folder: as root, the pass runs as a plain user.
    const PlainUser user;
    const std::string path = folder.write("a.htm", page);
    user.owns({folder.path(), path});
    ::chmod(folder.path().c_str(), 0555);
    const ino_t inode = fileStatus(path).st_ino;
    {
        const auto acting = user.actAs();
        runOptimizationPass(list, path, {});
    }
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(readBytes(path), optimizedPage);
    EXPECT_EQ(fileStatus(path).st_ino, inode);
}

// A full disk, played by a file-size limit in a child process: the write fails after the
// temporary file has taken part of the bytes (CR LF line ends double the page), and the old
// content must survive.
TEST_F(OptimizationPass, FailedWriteKeepsTheOldContent) {
    const std::string original(60000, '\n');
    const std::string path = folder.write("big.htm", original);
    const ProcessResult result =
        runProcess({BRISKLET_CLI, "--no-empty", "--line-ends=crlf", path}, {.beforeExec = [] {
                       ::signal(SIGXFSZ, SIG_IGN);
                       const rlimit limit{65536, 65536};
                       ::setrlimit(RLIMIT_FSIZE, &limit);
                   }});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "brisklet-cli: " + path + ": File too large\n");
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{".", "..", "big.htm"}));
}

} // namespace

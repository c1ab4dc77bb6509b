// brisklet-cli on input nobody would hand it on purpose: odd file names, binary garbage, a
// comment that never closes. Each either comes out exactly as the reference optimizer says
// or fails with a clear error and leaves the file as it was.

#include "reference/reference_optimizer.h"
#include "support/cli_tool.h"
#include "support/escaped.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string page = "  <p>\r\n\r\n<!-- note -->x  \n</p>";
const std::string optimizedPage = referenceOptimize(page, cliDefaults);

struct NameCase {
    const char* label;
    std::string name;
    // How the tool's report shows the name on a terminal, when not as it is: control bytes,
    // bytes that are no part of UTF-8 and the backslash escaped. To a pipe it is as it is.
    std::string shownAs = {};
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.label;
}

class OddNames : public testing::TestWithParam<NameCase> {
  protected:
    TempFolder folder;
};

TEST_P(OddNames, AreOptimizedThroughTheirFolderAndByName) {
    const std::string& name = GetParam().name;
    const std::string path = folder.write(name, page);
    const std::string sizes = ": " + std::to_string(page.size()) + " -> " +
                              std::to_string(optimizedPage.size()) + " bytes";

    const ProcessResult onTerminal = runCliToolOnTerminal({"-n", folder.path()});
    const std::string shown =
        folder.path() + "/" + (GetParam().shownAs.empty() ? name : GetParam().shownAs);
    EXPECT_TRUE(onTerminal.out.starts_with(shown + sizes + " (dry run)\n")) << onTerminal.out;

    const ProcessResult throughFolder = runCliTool({folder.path()});
    EXPECT_EQ(throughFolder.exitCode, 0) << throughFolder.err;
    EXPECT_TRUE(throughFolder.out.starts_with(folder.path() + "/" + name + sizes + "\n"))
        << throughFolder.out;
    EXPECT_EQ(escaped(readBytes(path)), escaped(optimizedPage));

    writeBytes(path, page);
    ::chdir(folder.path().c_str());
    const ProcessResult byName = runCliTool({"-q", "--", name});
    EXPECT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_EQ(escaped(readBytes(path)), escaped(optimizedPage));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, OddNames,
    testing::Values(
        NameCase{"Blanks", "  two  blanks .htm"}, NameCase{"Quotes", "it's \"quoted\".html"},
        NameCase{"LeadingDash", "-q.htm"}, NameCase{"LeadingDoubleDash", "--help.htm"},
        NameCase{"InvalidUtf8", "\xFF\xFE\x80.htm", "\\377\\376\\200.htm"},
        NameCase{"Cp1251", "\xCF\xF0\xE8\xE2\xE5\xF2.htm", "\\317\\360\\350\\342\\345\\362.htm"},
        NameCase{"Utf8", "\xD0\xB6\xE2\x80\x94\xF0\x9F\x98\x80.htm"},
        NameCase{"LineBreakAndTab", "a\nb\tc\r.htm", "a\\nb\\tc\\r.htm"},
        NameCase{"EscapeSequence", "\x1b[2J\x1b]0;title\x07.htm", "\\033[2J\\033]0;title\\007.htm"},
        NameCase{"C1Control",
                 "a\xC2\x9B"
                 "31m.htm",
                 "a\\302\\23331m.htm"},
        // Bidirectional controls would show the name's characters in another order.
        NameCase{"RightToLeftOverride", "a\xE2\x80\xAEtxt.htm", "a\\342\\200\\256txt.htm"},
        NameCase{"LeftToRightEmbedding", "a\xE2\x80\xAA.htm", "a\\342\\200\\252.htm"},
        NameCase{"RightToLeftIsolate", "a\xE2\x81\xA7.htm", "a\\342\\201\\247.htm"},
        NameCase{"PopDirectionalIsolate", "a\xE2\x81\xA9.htm", "a\\342\\201\\251.htm"},
        NameCase{"RightToLeftMark", "a\xE2\x80\x8F.htm", "a\\342\\200\\217.htm"},
        NameCase{"ArabicLetterMark", "a\xD8\x9C.htm", "a\\330\\234.htm"},
        // Their neighbours U+200D, U+202F and U+206A are shown as they are.
        NameCase{"NextToBidirectionalControls", "a\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xAA.htm"},
        NameCase{"ShellCharacters", "$(x) `y` *;?[a]|&<>.htm"},
        NameCase{"Backslash", "a\\b.htm", "a\\\\b.htm"},
        NameCase{"Long", std::string(240, 'n') + ".htm"}),
    [](const testing::TestParamInfo<NameCase>& test) { return test.param.label; });

// Random bytes from a fixed seed; a NUL anywhere is replaced unless withNul.
std::string garbage(std::size_t size, bool withNul) {
    std::mt19937 random(11);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() % 256);
        if (c == '\0' && !withNul)
            c = '\x01';
    }
    return bytes;
}

class HostileContent : public testing::Test {
  protected:
    TempFolder folder;
};

TEST_F(HostileContent, GarbageWithoutNulIsOptimizedLikeAnyPage) {
    const std::string bytes = garbage(64 * 1024, false);
    const std::string path = folder.write("garbage.htm", bytes);
    const ProcessResult result = runCliTool({"-q", path});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string expected = referenceOptimize(bytes, cliDefaults);
    const std::string written = readBytes(path);
    EXPECT_TRUE(written == expected) << firstDifference(expected, written);
}

// Found through a folder, such a file is passed over; named, it fails the run.
TEST_F(HostileContent, GarbageWithNulIsRefusedAndKept) {
    const std::string bytes = garbage(64 * 1024, true);
    const std::string path = folder.write("garbage.htm", bytes);
    const std::string next = folder.write("next.htm", page);
    const ProcessResult result = runCliTool({folder.path()});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "brisklet-cli: " + path + ": skipped: it holds NUL bytes\n");
    EXPECT_TRUE(readBytes(path) == bytes) << firstDifference(bytes, readBytes(path));
    EXPECT_EQ(readBytes(next), optimizedPage);

    const ProcessResult named = runCliTool({"-q", path});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.err, "brisklet-cli: " + path + ": it holds NUL bytes\n");
    EXPECT_TRUE(readBytes(path) == bytes) << firstDifference(bytes, readBytes(path));

    const ProcessResult filter = runCliTool({"-"}, bytes);
    EXPECT_EQ(filter.exitCode, 1);
    EXPECT_EQ(filter.out, "");
    EXPECT_EQ(filter.err, "brisklet-cli: -: it holds NUL bytes\n");
}

// Gigabytes that are all NUL bytes, and no room on any disk: refused at the first piece read.
TEST_F(HostileContent, AHugeSparseFileOfNulBytesIsRefusedAtOnce) {
    const std::string path = folder.file("sparse.htm");
    writeBytes(path, "");
    ASSERT_EQ(::truncate(path.c_str(), off_t(3) << 30), 0);
    const ProcessResult result = runCliTool({"-q", path});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "brisklet-cli: " + path + ": it holds NUL bytes\n");
    // Far below the file's 3 GiB (room for it is only reserved, never written), with margin
    // for a sanitizer's shadow of that reservation.
    EXPECT_LT(result.peakMemoryKib, 1024 * 1024);
}

// Folders nested deeper than a path may name: the run goes down from folder to folder, held
// open one from the other, so the pages beyond are optimized like those above.
TEST_F(HostileContent, PagesDeeperThanAPathCanNameAreOptimized) {
    const std::string level(200, 'd');
    std::string shallow;
    int folderFd = ::open(folder.path().c_str(), O_PATH | O_DIRECTORY);
    for (int depth = 0; depth < 24; ++depth) {
        ASSERT_EQ(::mkdirat(folderFd, level.c_str(), 0755), 0);
        const int next = ::openat(folderFd, level.c_str(), O_PATH | O_DIRECTORY);
        ::close(folderFd);
        folderFd = next;
        if (depth == 2)
            shallow = folder.path() + "/" + level + "/" + level + "/" + level + "/a.htm";
    }
    const int deep = ::openat(folderFd, "deep.htm", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(deep, page.data(), page.size()), static_cast<ssize_t>(page.size()));
    ::close(deep);
    writeBytes(shallow, page);

    const ProcessResult result = runCliTool({"-q", "-r", folder.path()});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(shallow), optimizedPage);
    std::string deepBytes(page.size(), '\0');
    const int reread = ::openat(folderFd, "deep.htm", O_RDONLY);
    deepBytes.resize(static_cast<std::size_t>(::read(reread, deepBytes.data(), deepBytes.size())));
    ::close(reread);
    ::close(folderFd);
    EXPECT_EQ(deepBytes, optimizedPage);
    // The tree is deeper than the folder's own clean-up can reach.
    runProcess({"/bin/rm", "-rf", folder.path() + "/" + level});
}

// A file mounted over a page: the system renames nothing over a mount point, so the page's
// new content fails at the very end, when the run moves it into place.
class MountedOver {
  public:
    MountedOver(const std::string& file, const std::string& target) : target_(target) {
        if (::mount(file.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~MountedOver() {
        if (mounted_)
            ::umount2(target_.c_str(), MNT_DETACH);
    }
    MountedOver(const MountedOver&) = delete;
    MountedOver& operator=(const MountedOver&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

  private:
    std::string target_;
    bool mounted_ = false;
    std::string error_;
};

// The one failure of the run comes when the page's new content is moved into place, after
// every check of the page has passed.
TEST_F(HostileContent, APageThatCannotBeReplacedAtTheEndFailsTheRun) {
    if (!isRoot())
        GTEST_SKIP() << "needs root to mount a file over a page";
    const TempFolder elsewhere;
    const std::string mountedFile = elsewhere.write("mounted.htm", page);
    const std::string held = folder.write("held.htm", "");
    const std::string next = folder.write("next.htm", page);
    const MountedOver mount(mountedFile, held);
    ASSERT_TRUE(mount.mounted()) << "cannot mount " << mountedFile << " on " << held << ": "
                                 << mount.error();

    const ProcessResult result = runCliTool({folder.path()});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "brisklet-cli: " + held + ": " + std::strerror(EBUSY) + "\n");
    // A page that fails on its way into place counts as failed in the summary.
    EXPECT_NE(result.out.find("2 files: 1 optimized, 0 unchanged, 0 skipped, 1 failed;"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(readBytes(held), page);
    EXPECT_EQ(readBytes(next), optimizedPage);
    EXPECT_EQ(hiddenFolderNames(folder.path()), std::set<std::string>{});
}

TEST_F(HostileContent, UnclosedCommentAtTheStartKeepsTheRest) {
    std::string bytes = "<!-- never closed\r\n";
    for (int i = 0; i < 5000; ++i)
        bytes += "  <p>line " + std::to_string(i) + " <!- -- -> </p>  \n\n";
    const std::string path = folder.write("unclosed.htm", bytes);
    const ProcessResult result = runCliTool({"-q", path});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string written = readBytes(path);
    const std::string_view keptWhole = "<!-- never closed\r\n<p>line 0 <!- -- -> </p>\r\n";
    EXPECT_TRUE(written.starts_with(keptWhole)) << firstDifference(keptWhole, written);
    const std::string expected = referenceOptimize(bytes, cliDefaults);
    EXPECT_TRUE(written == expected) << firstDifference(expected, written);
}

TEST_F(HostileContent, UnclosedCommentAfterAClosedOneKeepsTheRest) {
    const std::string bytes = "<!-- closed -->a\r\n<!--b\r\n--\r\n->c\r\n";
    const std::string path = folder.write("unclosed.htm", bytes);
    EXPECT_EQ(runCliTool({"-q", path}).exitCode, 0);
    EXPECT_EQ(escaped(readBytes(path)), escaped("a\r\n<!--b\r\n--\r\n->c\r\n"));
}

} // namespace

// brisklet-cli as scripts meet it: arguments, output, exit status and the files it leaves.
#include "support/cli_tool.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const std::string page = " <p> \n\n<!-- c -->\n x \n</p>\n";

TEST(Cli, FilterModeAppliesTheChosenSteps) {
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{"-"}, "<p>\r\n\r\nx\r\n</p>\r\n"},
        {{"--no-trim", "-"}, " <p> \r\n\r\n x \r\n</p>\r\n"},
        {{"--no-empty", "-"}, "<p>\r\n\r\n\r\nx\r\n</p>\r\n"},
        {{"--no-comments", "-"}, "<p>\r\n<!-- c -->\r\nx\r\n</p>\r\n"},
        {{"--join-lines", "-"}, "<p>x</p>\r\n"},
        {{"--line-ends=lf", "-"}, "<p>\n\nx\n</p>\n"},
        {{"--line-ends", "crlf", "-"}, "<p>\r\n\r\nx\r\n</p>\r\n"},
        {{"--no-trim", "--no-empty", "--no-comments", "-"},
         " <p> \r\n\r\n<!-- c -->\r\n x \r\n</p>\r\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = runCliTool(c.arguments, page);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, c.expected) << testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err, "");
    }
}

// A check of standard input is a check: no text comes out, only the name "-" of an input
// that would change, and the exit status says which.
TEST(Cli, CheckingStandardInputWritesOnlyItsName) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        int exitCode;
        std::string out;
    };
    const std::string optimized = "<p>\r\nx\r\n</p>\r\n";
    const Case cases[] = {
        {{"--check", "-"}, page, 1, "-\n"},
        {{"--check", "-q", "-"}, page, 1, ""},
        {{"--check", "-"}, optimized, 0, ""},
        {{"--check", "--no-comments", "-"}, optimized, 0, ""},
    };
    for (const Case& c : cases) {
        const ProcessResult result = runCliTool(c.arguments, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << testing::PrintToString(c.arguments);
        EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err, "");
    }
}

TEST(Cli, FilterModeRefusesNulBytes) {
    const ProcessResult result = runCliTool({"-"}, std::string("a\0b", 3));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "brisklet-cli: -: it holds NUL bytes\n");
}

// The options' own errors are getopt_long's, in the C library's words (which differ between
// systems): one line that names the option and says what is wrong with it, in plain text.
TEST(Cli, OptionErrorsAreTheLibrarysAndExitWithTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> said; // what the first line holds
    };
    const Case cases[] = {
        {{"--bogus", "x"}, {"bogus"}},
        {{"-z", "x"}, {"z"}},
        {{"-rz", "x"}, {"z"}},
        {{"x", "--mask"}, {"mask", "argument"}},
        {{"--check=1", "x"}, {"check"}},
        {{"--quiet=1", "x"}, {"quiet"}},
        {{"--no", "x"}, {"no", "ambiguous"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const ProcessResult result = runCliTool(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        const std::size_t lineEnd = result.err.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << result.err;
        const std::string first = result.err.substr(0, lineEnd);
        EXPECT_EQ(result.err.substr(lineEnd + 1), "Try 'brisklet-cli --help'.\n");
        EXPECT_NE(first.find("brisklet-cli"), std::string::npos) << first;
        for (const std::string& word : c.said)
            EXPECT_NE(first.find(word), std::string::npos) << first;
        for (const char byte : first)
            EXPECT_TRUE(byte >= ' ' && byte != 0x7f) << "a control byte in: " << first;
    }
}

TEST(Cli, UsageErrorsSayWhatInOneLineAndExitWithTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{}, "no PATH given"},
        {{"-q"}, "no PATH given"},
        {{"--check", "-n", "x"}, "--check and --dry-run cannot be used together"},
        {{"--line-ends=cr", "x"}, "invalid value 'cr' for --line-ends (crlf or lf)"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = runCliTool(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err, "brisklet-cli: " + c.message + "\nTry 'brisklet-cli --help'.\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST(Cli, HelpAndVersionLongAndShort) {
    for (const char* help : {"--help", "-h"}) {
        const ProcessResult result = runCliTool({help});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out.rfind("Usage: brisklet-cli", 0), 0u);
    }
    for (const char* version : {"--version", "-V"}) {
        const ProcessResult result = runCliTool({version});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "brisklet-cli 1.0\n");
    }
}

// Standard output that cannot be written (a full disk, here /dev/full) fails the run.
TEST(Cli, AReportThatCannotBeWrittenFailsTheRun) {
    const TempFolder folder;
    folder.write("a.htm", page);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-n", folder.path()}, {"-"}, {"--help"}, {"--version"}}) {
        const ProcessResult result =
            runCliTool(arguments, {.input = page, .outputFile = "/dev/full"});
        EXPECT_EQ(result.exitCode, 1) << testing::PrintToString(arguments);
        EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    }
}

class CliFolder : public testing::Test {
  protected:
    TempFolder folder;
};

TEST_F(CliFolder, FolderStandsForItsMatchingFiles) {
    const std::string a = folder.write("a.htm", page);
    const std::string b = folder.write("B.html", "x");
    const std::string txt = folder.write("c.txt", page);
    const std::string hidden = folder.write(".h.htm", page);
    const ProcessResult result = runCliTool({folder.path()});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, a + ": 27 -> 16 bytes\n" + b + ": 1 -> 3 bytes\n" +
                              "2 files: 28 -> 19 bytes, saved 32.1%\n");
    EXPECT_EQ(readBytes(a), "<p>\r\n\r\nx\r\n</p>\r\n");
    EXPECT_EQ(readBytes(b), "x\r\n");
    EXPECT_EQ(readBytes(txt), page);
    EXPECT_EQ(readBytes(hidden), page);
}

TEST_F(CliFolder, MaskPiecesListAFileTwice) {
    const std::string a = folder.write("a.htm", "x\n");
    const ProcessResult result = runCliTool({"--mask", "a*;*.htm", folder.path()});
    // The second pass finds the page as the first left it.
    EXPECT_EQ(result.out, a + ": 2 -> 3 bytes\n" + a + ": 3 bytes, unchanged\n" +
                              "2 files: 5 -> 6 bytes, saved -20.0%, 1 unchanged\n");
}

TEST_F(CliFolder, DryRunWritesNothing) {
    const std::string a = folder.write("a.htm", page);
    const ProcessResult result = runCliTool({"-n", a});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              a + ": 27 -> 16 bytes (dry run)\n1 files: 27 -> 16 bytes, would save 40.7%\n");
    EXPECT_EQ(readBytes(a), page);
}

// A run over pages that earlier runs have optimized says so, writes nothing, and a dry
// run agrees with it.
TEST_F(CliFolder, ARunOverOptimizedPagesLeavesThemAlone) {
    const std::string a = folder.write("a.htm", "<p>\r\nx\r\n</p>\r\n");
    for (const bool dryRun : {true, false}) {
        SCOPED_TRACE(dryRun ? "dry run" : "run");
        const ProcessResult result = dryRun ? runCliTool({"-n", a}) : runCliTool({folder.path()});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, a + ": 14 bytes, unchanged" + (dryRun ? " (dry run)" : "") +
                                  "\n1 files: 14 -> 14 bytes, " +
                                  (dryRun ? "would save" : "saved") + " 0.0%, 1 unchanged\n");
        EXPECT_EQ(readBytes(a), "<p>\r\nx\r\n</p>\r\n");
    }
}

// Short options bundle, long ones take their value after "=" or as the next word, and
// options may follow the paths.
TEST_F(CliFolder, OptionsAsGnuToolsTakeThem) {
    const std::string a = folder.write("a.htm", page);
    const std::string txt = folder.write("b.txt", page);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-qn", "--mask=*.txt", folder.path()},
          {folder.path(), "-nq", "--mask", "*.txt"}}) {
        const ProcessResult result = runCliTool(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(readBytes(txt), page);
    }
    EXPECT_EQ(runCliTool({"-q", "--mask=*.txt", folder.path()}).exitCode, 0);
    EXPECT_NE(readBytes(txt), page);
    EXPECT_EQ(readBytes(a), page);
}

// A check writes nothing, names the pages a run would change, and says by its status
// whether there are any.
TEST_F(CliFolder, ACheckListsThePagesThatWouldChange) {
    const std::string done = folder.write("done.htm", "<p>\r\nx\r\n</p>\r\n");
    const std::string todo = folder.write("todo.htm", page);
    const ProcessResult first = runCliTool({"--check", folder.path()});
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_EQ(first.out, todo + "\n");
    EXPECT_EQ(readBytes(todo), page);
    EXPECT_EQ(runCliTool({"-q", "--check", folder.path()}).out, "");
    EXPECT_EQ(runCliTool({"--check", done}).exitCode, 0);
    EXPECT_EQ(runCliTool({"--check", done}).out, "");
    const ProcessResult missing = runCliTool({"--check", folder.file("gone.htm")});
    EXPECT_EQ(missing.exitCode, 2);
}

// A check's status tells its worst page: a page that could not be checked makes it 2, beside
// a page that would change too, whichever of them comes first.
TEST(Cli, ACheckThatCouldNotCheckAPageExitsWithTwo) {
    const std::string done = "<p>\r\nx\r\n</p>\r\n";
    const std::string nul("<p>\0</p>\n", 9);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> pages; // name, bytes
        std::string listed;                                     // the page that would change
    };
    const Case cases[] = {
        {"would change, then failed", {{"a.htm", page}, {"b.htm", nul}}, "a.htm"},
        {"failed, then would change", {{"a.htm", nul}, {"b.htm", page}}, "b.htm"},
        {"unchanged and failed", {{"a.htm", done}, {"b.htm", nul}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        std::string failed;
        for (const auto& [name, bytes] : c.pages) {
            folder.write(name, bytes);
            if (bytes == nul)
                failed = folder.file(name);
        }
        const ProcessResult result = runCliTool({"--check", folder.path()});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, c.listed.empty() ? "" : folder.file(c.listed) + "\n");
        EXPECT_EQ(result.err, "brisklet-cli: " + failed + ": it holds NUL bytes\n");
        for (const auto& [name, bytes] : c.pages)
            EXPECT_EQ(readBytes(folder.file(name)), bytes) << name;
    }
}

// With LF line ends an LF page never grows, and once optimized it is left alone.
TEST_F(CliFolder, LfLineEndsKeepAnLfPageAsItIs) {
    const std::string a = folder.write("a.htm", "<p>\n  text\n</p>\n");
    const ProcessResult first = runCliTool({"--line-ends=lf", a});
    EXPECT_EQ(first.out, a + ": 16 -> 14 bytes\n1 files: 16 -> 14 bytes, saved 12.5%\n");
    EXPECT_EQ(readBytes(a), "<p>\ntext\n</p>\n");
    const ProcessResult second = runCliTool({"--line-ends=lf", a});
    EXPECT_EQ(second.out,
              a + ": 14 bytes, unchanged\n1 files: 14 -> 14 bytes, saved 0.0%, 1 unchanged\n");
    EXPECT_EQ(runCliTool({"--check", "--line-ends=lf", a}).exitCode, 0);
    EXPECT_EQ(runCliTool({"--check", a}).exitCode, 1);
}

TEST_F(CliFolder, QuietPrintsNothing) {
    const std::string a = folder.write("a.htm", page);
    const ProcessResult result = runCliTool({"-q", a});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readBytes(a), "<p>\r\n\r\nx\r\n</p>\r\n");
}

TEST_F(CliFolder, GoesOnAfterAFailedFileAndExitsWithOne) {
    const std::string a = folder.write("a.htm", page);
    const std::string b = folder.write("b.htm", page);
    ::chmod(a.c_str(), 0444);
    const std::string missing = folder.file("missing.htm");
    const ProcessResult result = runCliTool({"-q", missing, folder.path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "brisklet-cli: " + missing + ": No such file or directory\n" +
                              "brisklet-cli: " + a + ": it is read-only\n");
    EXPECT_EQ(readBytes(a), page);
    EXPECT_EQ(readBytes(b), "<p>\r\n\r\nx\r\n</p>\r\n");
}

TEST_F(CliFolder, RecursiveTakesSubfoldersButNotHiddenOnes) {
    ::mkdir(folder.file("sub").c_str(), 0755);
    ::mkdir(folder.file(".git").c_str(), 0755);
    const std::string inSub = folder.write("sub/a.htm", page);
    const std::string inHidden = folder.write(".git/a.htm", page);
    ::symlink(".", folder.file("sub/loop").c_str());
    EXPECT_EQ(runCliTool({"-q", folder.path()}).exitCode, 0);
    EXPECT_EQ(readBytes(inSub), page);
    EXPECT_EQ(runCliTool({"-q", "-r", folder.path()}).exitCode, 0);
    EXPECT_EQ(readBytes(inSub), "<p>\r\n\r\nx\r\n</p>\r\n");
    EXPECT_EQ(readBytes(inHidden), page);
}

TEST_F(CliFolder, NamesWithDashesBlanksAndQuotes) {
    const std::string dashed = folder.write("-n.htm", page);
    const std::string odd = folder.write("a 'b\" \xD0\xB6.htm", page);
    ::chdir(folder.path().c_str());
    const ProcessResult result = runCliTool({"-q", "--", "-n.htm", odd});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(dashed), "<p>\r\n\r\nx\r\n</p>\r\n");
    EXPECT_EQ(readBytes(odd), "<p>\r\n\r\nx\r\n</p>\r\n");
}

} // namespace

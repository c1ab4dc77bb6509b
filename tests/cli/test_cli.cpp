// brisklet-cli as scripts meet it: arguments, output, exit status and the files it leaves.
#include "support/run_process.h"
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

TEST(Cli, FilterModeRefusesNulBytes) {
    const ProcessResult result = runCliTool({"-"}, std::string("a\0b", 3));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Cannot optimize file - (it holds NUL bytes)\n");
}

TEST(Cli, UsageErrorsExitWithTwo) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"--bogus", "x"}, {"--mask"}, {"-z", "x"}, {"-q"}}) {
        const ProcessResult result = runCliTool(arguments);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(arguments);
        EXPECT_NE(result.err.find("Usage: brisklet-cli"), std::string::npos);
        EXPECT_EQ(result.out, "");
    }
}

TEST(Cli, HelpAndVersion) {
    const ProcessResult help = runCliTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: brisklet-cli", 0), 0u);
    const ProcessResult version = runCliTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "brisklet-cli 1.0\n");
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
    EXPECT_EQ(result.err, "Cannot open file " + missing + ".\nCannot create file " + a +
                              ": it is read-only.\n");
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

// brisklet-cli as scripts meet it: arguments, output, exit status and the files it leaves.
#include "support/cli_tool.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

const std::string page = " <p> \n\n<!-- c -->\n x \n</p>\n";
// The page as a run leaves it: settled (the comment's line goes too) with its LF kept.
const std::string optimizedPage = "<p>\nx\n</p>\n";

TEST(Cli, FilterModeAppliesTheChosenSteps) {
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{"-"}, optimizedPage},
        {{"--no-trim", "-"}, " <p> \n x \n</p>\n"},
        {{"--no-empty", "-"}, "<p>\n\n\nx\n</p>\n"},
        {{"--no-comments", "-"}, "<p>\n<!-- c -->\nx\n</p>\n"},
        // One space stands for a run of line breaks, the comment's empty line among them.
        {{"--join-lines", "-"}, "<p> x </p>\n"},
        {{"--bytes", "--join-lines", "-"}, "<p>x</p>\n"},
        {{"--one-pass", "-"}, "<p>\n\nx\n</p>\n"},
        {{"--line-ends=lf", "-"}, optimizedPage},
        {{"--line-ends", "crlf", "-"}, "<p>\r\nx\r\n</p>\r\n"},
        {{"--line-ends=keep", "-"}, optimizedPage},
        // The bytes of the desktop program.
        {{"--bytes", "--one-pass", "--line-ends=crlf", "-"}, "<p>\r\n\r\nx\r\n</p>\r\n"},
        {{"--no-trim", "--no-empty", "--no-comments", "-"}, page},
        {{"--keep-blanks", "-"}, " <p> \n x \n</p>\n"},
        {{"--keep-empty-lines", "-"}, "<p>\n\n\nx\n</p>\n"},
        {{"--keep-comments", "-"}, "<p>\n<!-- c -->\nx\n</p>\n"},
        {{"--keep-blanks", "--keep-empty-lines", "--keep-comments", "-"}, page},
    };
    for (const Case& c : cases) {
        const ProcessResult result = runCliTool(c.arguments, page);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, c.expected) << testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err, "");
    }
}

// A check of standard input is a check: no text comes out, only the name "-" of an input
// that would change, and the exit status says which; the summary goes to standard error.
TEST(Cli, CheckingStandardInputWritesOnlyItsName) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        int exitCode;
        std::string out;
        std::string err;
    };
    const std::string optimized = "<p>\r\nx\r\n</p>\r\n";
    const std::string wouldChange =
        "1 of 1 file would change; run brisklet-cli without --check to optimize them\n";
    const Case cases[] = {
        {{"--check", "-"}, page, 1, "-\n", wouldChange},
        {{"--check", "-0", "-"}, page, 1, std::string("-\0", 2), wouldChange},
        {{"--check", "-q", "-"}, page, 1, "", ""},
        {{"--check", "-"}, optimized, 0, "", "none of 1 file would change\n"},
        {{"--check", "--no-comments", "-"}, optimized, 0, "", "none of 1 file would change\n"},
        // A page minified to one line without a final break is left as it is.
        {{"--check", "-"}, "<p>x</p>", 0, "", "none of 1 file would change\n"},
        {{"--check", "--line-ends=lf", "--join-lines", "-"},
         "<p>x</p>",
         0,
         "",
         "none of 1 file would change\n"},
        {{"--check", "--line-ends=lf", "-"}, "<pre>\r\n</pre>", 1, "-\n", wouldChange},
    };
    for (const Case& c : cases) {
        const ProcessResult result = runCliTool(c.arguments, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << testing::PrintToString(c.arguments);
        EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err, c.err);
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
        {{"--line-ends=cr", "x"}, "invalid value 'cr' for --line-ends (keep, crlf or lf)"},
        // A mask without a pattern would take no file and say that all went well.
        {{"--mask=;;;", "x"}, "invalid value ';;;' for --mask (it holds no pattern)"},
        {{"--mask", "", "x"}, "invalid value '' for --mask (it holds no pattern)"},
        {{"--report=xml", "x"}, "invalid value 'xml' for --report (text or json)"},
        {{"--files-from=-", "-"}, "--files-from=- and the PATH - cannot both read standard input"},
        {{"--report=json", "-"},
         "--report=json and the PATH - cannot be used together (without --check)"},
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
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
    }
    for (const char* version : {"--version", "-V"}) {
        const ProcessResult result = runCliTool({version});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "brisklet-cli 1.0\n");
    }
}

// Standard output that cannot be written (a full disk, here /dev/full) fails the run; a
// check whose list is lost has checked nothing.
TEST(Cli, AReportThatCannotBeWrittenFailsTheRun) {
    const TempFolder folder;
    const std::string a = folder.write("a.htm", page);
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"-n", folder.path()}, 1}, {{"-"}, 1},          {{"--help"}, 1},
        {{"--version"}, 1},         {{"--check", a}, 2}, {{"--check", "-"}, 2},
    };
    for (const Case& c : cases) {
        const ProcessResult result =
            runCliTool(c.arguments, {.input = page, .outputFile = "/dev/full"});
        EXPECT_EQ(result.exitCode, c.exitCode) << testing::PrintToString(c.arguments);
        const std::size_t said = result.err.find("No space left on device");
        EXPECT_NE(said, std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("No space left on device", said + 1), std::string::npos)
            << "said twice: " << result.err;
    }
}

class CliFolder : public testing::Test {
  protected:
    TempFolder folder;
};

TEST_F(CliFolder, FolderStandsForItsMatchingFiles) {
    const std::string a = folder.write("a.htm", page);
    const std::string b = folder.write("B.html", " x ");
    const std::string txt = folder.write("c.txt", page);
    const std::string hidden = folder.write(".h.htm", page);
    const ProcessResult result = runCliTool({folder.path()});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              a + ": 27 -> 11 bytes\n" + b + ": 3 -> 1 bytes\n" +
                  "2 files: 2 optimized, 0 unchanged, 0 skipped, 0 failed; saved 60.0%\n");
    EXPECT_EQ(readBytes(a), optimizedPage);
    EXPECT_EQ(readBytes(b), "x");
    EXPECT_EQ(readBytes(txt), page);
    EXPECT_EQ(readBytes(hidden), page);
}

// A file that several pieces of the mask match is one file, taken once, however many pieces
// there are. (The windows list it once per piece.)
TEST_F(CliFolder, AFileThatSeveralMaskPiecesMatchIsTakenOnce) {
    std::string stars = "*";
    for (int piece = 1; piece < 10000; ++piece) // kept within a Windows command line
        stars += ";*";
    for (const std::string& mask : {std::string("a*;*.htm"), std::string("b*;;a*;*"), stars}) {
        SCOPED_TRACE(mask.substr(0, 20));
        // Its first line break is CR LF, which its LF becomes.
        const std::string a = folder.write("a.htm", "a\r\nb\n");
        const std::string b = folder.write("b.htm", "x\n");
        const ProcessResult result = runCliTool({"--mask", mask, folder.path()});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out,
                  a + ": 5 -> 6 bytes\n" + b + ": 2 bytes, unchanged\n" +
                      "2 files: 1 optimized, 1 unchanged, 0 skipped, 0 failed; grew 14.3%\n");
    }
}

TEST_F(CliFolder, DryRunWritesNothing) {
    const std::string a = folder.write("a.htm", page);
    const ProcessResult result = runCliTool({"-n", a});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              a + ": 27 -> 11 bytes (dry run)\n" +
                  "1 file: 1 to optimize, 0 unchanged, 0 skipped, 0 failed; would save 59.3%\n");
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
                                  "\n1 file: 0 " + (dryRun ? "to optimize" : "optimized") +
                                  ", 1 unchanged, 0 skipped, 0 failed; " +
                                  (dryRun ? "would save" : "saved") + " 0.0%\n");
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
    EXPECT_EQ(first.err,
              "1 of 2 files would change; run brisklet-cli without --check to optimize them\n");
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
        // Named: found through the folder, a file with NUL bytes would be passed over.
        const ProcessResult result =
            runCliTool({"--check", folder.file(c.pages[0].first), folder.file(c.pages[1].first)});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, c.listed.empty() ? "" : folder.file(c.listed) + "\n");
        EXPECT_EQ(result.err, "brisklet-cli: " + failed + ": it holds NUL bytes\n" +
                                  (c.listed.empty() ? "none of 2 files would change"
                                                    : "1 of 2 files would change") +
                                  ", 1 could not be checked" +
                                  (c.listed.empty() ? ""
                                                    : "; run brisklet-cli without --check to "
                                                      "optimize them") +
                                  "\n");
        for (const auto& [name, bytes] : c.pages)
            EXPECT_EQ(readBytes(folder.file(name)), bytes) << name;
    }
}

// With LF line ends an LF page never grows, and once optimized it is left alone.
TEST_F(CliFolder, LfLineEndsKeepAnLfPageAsItIs) {
    const std::string a = folder.write("a.htm", "<p>\n  text\n</p>\n");
    const ProcessResult first = runCliTool({"--line-ends=lf", a});
    EXPECT_EQ(first.out,
              a + ": 16 -> 14 bytes\n" +
                  "1 file: 1 optimized, 0 unchanged, 0 skipped, 0 failed; saved 12.5%\n");
    EXPECT_EQ(readBytes(a), "<p>\ntext\n</p>\n");
    const ProcessResult second = runCliTool({"--line-ends=lf", a});
    EXPECT_EQ(second.out,
              a + ": 14 bytes, unchanged\n" +
                  "1 file: 0 optimized, 1 unchanged, 0 skipped, 0 failed; saved 0.0%\n");
    EXPECT_EQ(runCliTool({"--check", "--line-ends=lf", a}).exitCode, 0);
    EXPECT_EQ(runCliTool({"--check", a}).exitCode, 0);
    EXPECT_EQ(runCliTool({"--check", "--line-ends=crlf", a}).exitCode, 1);
}

// Each line break is written as the file's first one, unless one is asked for; then every
// one is, those of preformatted text and scripts too. The last line ends as it came, with a
// line break or without, and a run leaves a page that a check passes.
TEST_F(CliFolder, LineEndsAreKeptOrAsAsked) {
    struct Case {
        std::string bytes;
        std::vector<std::string> options;
        std::string written;
    };
    const std::string kept = "<p>\r\n<script>\r\nvar a;\r\n</script>\r\n<pre>\n a\r b</pre>\r\n";
    const Case cases[] = {
        {"<p>\r\n a\nb\r\n", {}, "<p>\r\na\r\nb\r\n"},
        {"<p>\n a\r\nb\r\n", {}, "<p>\na\nb\n"},
        {"<p>\r a\r\nb\n", {}, "<p>\ra\rb\r"},
        // The first break outside the kept text, not the pre's own.
        {"\n<pre>a\r\nb</pre>\n", {}, "<pre>a\r\nb</pre>\n"},
        // A page without a final line break, as a minifier writes it, stays as it is.
        {"<p>x</p>", {}, "<p>x</p>"},
        {"<p> a", {}, "<p> a"},
        {"<p>\n a\r\nb", {"--line-ends=keep"}, "<p>\na\nb"},
        {"<p>\n a\r\nb", {"--line-ends=crlf"}, "<p>\r\na\r\nb"},
        {"<p>\r\n a\r\nb", {"--line-ends=lf"}, "<p>\na\nb"},
        {"<p>\r\n a\r\nb\r\n", {"--line-ends=lf"}, "<p>\na\nb\n"},
        {"<p>\n a\nb\n", {"--line-ends=crlf"}, "<p>\r\na\r\nb\r\n"},
        {"<p>\n a\r\nb", {"--join-lines"}, "<p> a b"},
        {"<p>\n a\r\nb\n", {"--join-lines"}, "<p> a b\n"},
        {"<p>\n a\r\nb", {"--join-lines", "--line-ends=crlf"}, "<p> a b"},
        {"<p>\n a\r\nb\n", {"--join-lines", "--line-ends=crlf"}, "<p> a b\r\n"},
        {"<p>\r\n a\r\nb", {"--join-lines", "--line-ends=lf"}, "<p> a b"},
        {"<p>\r\n a\r\nb\r\n", {"--join-lines", "--line-ends=lf"}, "<p> a b\n"},
        // The bytes of the desktop program: every line ends with CR LF, the last one too.
        {"<p>\n a\nb", {"--bytes", "--one-pass", "--line-ends=crlf"}, "<p>\r\na\r\nb\r\n"},
        // Kept elements' line breaks are the page's: a browser reads them all alike.
        {kept, {}, "<p>\r\n<script>\r\nvar a;\r\n</script>\r\n<pre>\n a\r b</pre>\r\n"},
        {kept, {"--line-ends=lf"}, "<p>\n<script>\nvar a;\n</script>\n<pre>\n a\n b</pre>\n"},
        {kept,
         {"--line-ends=crlf"},
         "<p>\r\n<script>\r\nvar a;\r\n</script>\r\n<pre>\r\n a\r\n b</pre>\r\n"},
        {"<a title=\"a\r\nb\">x</a>\n<!--[if IE]>\r\n<p>\r\n<![endif]-->",
         {"--line-ends=lf", "--join-lines"},
         "<a title=\"a\nb\">x</a> <!--[if IE]>\n<p>\n<![endif]-->"},
        // The blanks after a UTF-8 byte-order mark lead the first line, as the browser reads it.
        {"\xEF\xBB\xBF   <p>x</p>", {}, "\xEF\xBB\xBF<p>x</p>"},
        {"\xEF\xBB\xBF \n\n<p>x</p>\n", {}, "\xEF\xBB\xBF<p>x</p>\n"},
        {"\xEF\xBB\xBF   <p>x</p>", {"--bytes"}, "\xEF\xBB\xBF   <p>x</p>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes) + " " + testing::PrintToString(c.options));
        const std::string a = folder.write("a.htm", c.bytes);
        std::vector<std::string> arguments = c.options;
        arguments.push_back("-q");
        arguments.push_back(a);
        EXPECT_EQ(runCliTool(arguments).exitCode, 0);
        EXPECT_EQ(readBytes(a), c.written);
        arguments.insert(arguments.begin(), "--check");
        EXPECT_EQ(runCliTool(arguments).exitCode, 0) << "a second run would change it";
    }
}

// A run leaves every page as a run leaves it, so a check right after finds nothing, and a
// second run changes nothing; one pass may leave work behind.
TEST_F(CliFolder, ARunSettlesEachPage) {
    ::mkdir(folder.file("sub").c_str(), 0755);
    const std::string a = folder.write("a.html", "  <p>a</p>  \n<!-- c -->\n\n<p>b</p>\n");
    std::string lines;
    for (int i = 0; i < 3; ++i)
        lines += "   <p>x</p>   <!-- c -->\r\n";
    const std::string b = folder.write("sub/b.html", lines);
    const std::string c = folder.write("c.html", "<p>a<!\n-- c --> </p>\n");
    const std::vector<std::string> copies = {readBytes(a), readBytes(b), readBytes(c)};

    EXPECT_EQ(runCliTool({"-q", "-r", folder.path()}).exitCode, 0);
    EXPECT_EQ(readBytes(a), "<p>a</p>\n<p>b</p>\n");
    EXPECT_EQ(readBytes(b), "<p>x</p>\r\n<p>x</p>\r\n<p>x</p>\r\n");
    const ProcessResult check = runCliTool({"--check", "-r", folder.path()});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "");
    const ProcessResult again = runCliTool({"-r", folder.path()});
    EXPECT_NE(again.out.find("3 files: 0 optimized, 3 unchanged"), std::string::npos) << again.out;
    EXPECT_EQ(runCliTool({"-q", "-r", "--bytes", "--join-lines", folder.path()}).exitCode, 0);
    EXPECT_EQ(readBytes(c), "<p>a </p>\n");
    EXPECT_EQ(runCliTool({"--check", "-r", "--bytes", "--join-lines", folder.path()}).exitCode, 0);

    folder.write("a.html", copies[0]);
    EXPECT_EQ(runCliTool({"-q", "--one-pass", a}).exitCode, 0);
    EXPECT_EQ(readBytes(a), "<p>a</p>\n\n<p>b</p>\n");
    EXPECT_EQ(runCliTool({"--check", "--one-pass", a}).exitCode, 1);
}

// What the browser shows as text stays text: a comment between a "<" and what would make a
// tag of it stays, also where its removal would have formed a comment over a pre (which
// once lost a kept range and failed the page). A run settles such pages at once.
TEST_F(CliFolder, ARunKeepsTextAsTextAndSettlesIt) {
    const std::string pages[] = {
        "<<!-- -->!-- <pre>x</pre> -->\n",
        "<p><<!-- -->script>alert(1)<<!-- -->/script></p>\n",
        "<<<<!-- -->!-- -->!-- -->b> <<<!-- -->!-- -->pre>\n",
        "<p>a</p> <pre>\n b\n",
    };
    for (const std::string& bytes : pages) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const std::string a = folder.write("a.htm", bytes);
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{}, std::vector<std::string>{"--join-lines"}}) {
            std::vector<std::string> arguments = options;
            arguments.push_back(a);
            const ProcessResult run = runCliTool(arguments);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, a + ": " + std::to_string(bytes.size()) + " bytes, unchanged\n" +
                                   "1 file: 0 optimized, 1 unchanged, 0 skipped, 0 failed; "
                                   "saved 0.0%\n");
            arguments.insert(arguments.begin(), "--check");
            EXPECT_EQ(runCliTool(arguments).exitCode, 0);
        }
        EXPECT_EQ(readBytes(a), bytes);
    }
}

// A file that the mask takes in but that holds NUL bytes (a compressed page, UTF-16) is
// passed over with a note, and the summary says what became of every file.
TEST_F(CliFolder, FilesThatAreNoTextArePassedOver) {
    const std::string a = folder.write("a.html", page);
    folder.write("b.html", optimizedPage);
    const std::string gz = folder.write("c.html.gz", std::string("\x1f\x8b\0\0", 4));
    const ProcessResult result = runCliTool({folder.path()});
    EXPECT_EQ(result.exitCode, 0);
    // One wording, named or found: named, the file fails the run.
    EXPECT_EQ(result.err, "brisklet-cli: " + gz + ": skipped: it holds NUL bytes\n");
    EXPECT_TRUE(result.out.ends_with(
        "3 files: 1 optimized, 1 unchanged, 1 skipped, 0 failed; saved 42.1%\n"))
        << result.out;
    EXPECT_EQ(readBytes(gz), std::string("\x1f\x8b\0\0", 4));

    folder.write("a.html", page);
    const ProcessResult check = runCliTool({"-q", "--check", folder.path()});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "");
    const ProcessResult named = runCliTool({a, gz});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.err, "brisklet-cli: " + gz + ": it holds NUL bytes\n");
    EXPECT_TRUE(named.out.ends_with(
        "2 files: 1 optimized, 0 unchanged, 0 skipped, 1 failed; saved 59.3%\n"))
        << named.out;
}

TEST_F(CliFolder, QuietPrintsNothing) {
    const std::string a = folder.write("a.htm", page);
    const ProcessResult result = runCliTool({"-q", a});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readBytes(a), optimizedPage);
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
    EXPECT_EQ(readBytes(b), optimizedPage);
    // A named path that cannot be reached counts as a failed file.
    EXPECT_EQ(runCliTool({missing}).out,
              "1 file: 0 optimized, 0 unchanged, 0 skipped, 1 failed; saved 0.0%\n");
}

TEST_F(CliFolder, RecursiveTakesSubfoldersButNotHiddenOnes) {
    ::mkdir(folder.file("sub").c_str(), 0755);
    ::mkdir(folder.file(".git").c_str(), 0755);
    const std::string inSub = folder.write("sub/a.htm", page);
    const std::string inHidden = folder.write(".git/a.htm", page);
    ::symlink(".", folder.file("sub/loop").c_str());
    EXPECT_EQ(runCliTool({"-q", "--allow-no-match", folder.path()}).exitCode, 0);
    EXPECT_EQ(readBytes(inSub), page);
    EXPECT_EQ(runCliTool({"-q", "-r", folder.path()}).exitCode, 0);
    EXPECT_EQ(readBytes(inSub), optimizedPage);
    EXPECT_EQ(readBytes(inHidden), page);
}

// What a run cannot do in a folder is counted with the failed files: a folder that cannot be
// listed, and in a folder that may be read but not searched (it is listed, and nothing in it
// can be opened) each file and subfolder, which says why.
TEST_F(CliFolder, FoldersThatCannotBeListedOrSearchedAreCountedAsFailed) {
    const std::string a = folder.write("a.htm", page);
    const std::string closed = folder.file("closed");
    const std::string listed = folder.file("listed");
    for (const std::string& inner : {closed, listed, listed + "/sub"})
        ::mkdir(inner.c_str(), 0755);
    const std::string b = folder.write("closed/b.htm", page);
    const std::string c = folder.write("listed/c.htm", page);
    ::chmod(closed.c_str(), 0100);
    ::chmod(listed.c_str(), 0444);
    const PlainUser user; // root may read and search any folder
    user.owns({folder.path(), a, closed, b, listed, c});
    const auto acting = user.actAs();

    const ProcessResult result = runCliTool({"-r", folder.path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "brisklet-cli: " + closed + ": Permission denied\n" + "brisklet-cli: " + c +
                  ": its folder can be listed but not searched\n" + "brisklet-cli: " + listed +
                  "/sub: its folder can be listed but not searched\n");
    EXPECT_EQ(result.out,
              a + ": 27 -> 11 bytes\n" +
                  "4 files: 1 optimized, 0 unchanged, 0 skipped, 3 failed; saved 59.3%\n");
    EXPECT_EQ(runCliTool({"--check", "-r", folder.path()}).exitCode, 2);
}

// A chain of folders depth levels deep, each named by width letters, with a page at the
// bottom: its paths run far past PATH_MAX, so it is made and taken apart at its top, one
// level at a time.
class FolderChain {
  public:
    FolderChain(const std::string& top, int depth, std::size_t width)
        : top_(top), name_(width, 'd') {
        namespace fs = std::filesystem;
        fs::create_directory(top_ / "c");
        writeBytes((top_ / "c" / "a.htm").string(), page);
        for (int level = 1; level < depth; ++level) {
            fs::create_directory(top_ / "p");
            fs::rename(top_ / "c", top_ / "p" / name_);
            fs::rename(top_ / "p", top_ / "c");
        }
        fs::rename(top_ / "c", top_ / name_);
    }
    ~FolderChain() {
        namespace fs = std::filesystem;
        while (fs::exists(top_ / name_ / name_)) {
            fs::rename(top_ / name_ / name_, top_ / "c");
            fs::remove(top_ / name_);
            fs::rename(top_ / "c", top_ / name_);
        }
        fs::remove_all(top_ / name_);
    }
    FolderChain(const FolderChain&) = delete;
    FolderChain& operator=(const FolderChain&) = delete;

  private:
    std::filesystem::path top_;
    std::string name_;
};

// A run down a deep tree holds each level's name once, not each level's whole path: it
// takes about the memory of a run over as many folders side by side, where whole paths
// would take some 60 MB more (700 levels of 250 letters).
TEST_F(CliFolder, ARunDownADeepTreeHoldsEachLevelsNameOnce) {
    constexpr int levels = 700;
    constexpr std::size_t width = 250;
    const TempFolder wide;
    for (int i = 0; i < levels; ++i)
        ::mkdir(wide.file(std::to_string(1000 + i) + std::string(width - 4, 'd')).c_str(), 0755);
    wide.write("1000" + std::string(width - 4, 'd') + "/a.htm", page);
    const FolderChain deep(folder.path(), levels, width);

    const std::string summary =
        "1 file: 1 to optimize, 0 unchanged, 0 skipped, 0 failed; would save 59.3%\n";
    const ProcessResult side = runCliTool({"-n", "-r", wide.path()});
    EXPECT_TRUE(side.out.ends_with(summary)) << side.out;
    const ProcessResult down = runCliTool({"-n", "-r", folder.path()});
    EXPECT_EQ(down.exitCode, 0) << down.err.substr(0, 200);
    EXPECT_TRUE(down.out.ends_with(summary)) << down.out.substr(0, 200);
    EXPECT_LT(down.peakMemoryKib, side.peakMemoryKib + 16 * 1024)
        << "side by side " << side.peakMemoryKib << " KiB";
}

// A check's list, NUL-ended, read back by --files-from runs on exactly the files it names,
// whatever bytes their names hold.
TEST_F(CliFolder, ACheckListReadBackRunsOnItsFiles) {
    folder.write("done.htm", optimizedPage);
    std::string list;
    for (const char* name : {"back\\slash.htm", "bad\xff.htm", "new\nline.htm", "plain.htm"})
        list += folder.write(name, page) + '\0';
    const ProcessResult check = runCliTool({"--check", "-0", folder.path()});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, list);
    const ProcessResult run = runCliTool({"--files-from=-", "-0"}, check.out);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("4 files: 4 optimized, 0 unchanged, 0 skipped, 0 failed; "
                                  "saved 59.3%\n"))
        << run.out;
    EXPECT_EQ(runCliTool({"--check", folder.path()}).exitCode, 0);

    // One a line, from a file: a folder and a file.
    ::mkdir(folder.file("sub").c_str(), 0755);
    const std::string a = folder.write("sub/a.htm", page);
    const std::string b = folder.write("sub/b.htm", page);
    const TempFolder lists;
    const std::string lines = lists.write("list", folder.file("sub") + "\n\n" + a + "\n");
    const ProcessResult named = runCliTool({"--check", "--files-from", lines});
    EXPECT_EQ(named.out, a + "\n" + b + "\n" + a + "\n");
    EXPECT_EQ(named.exitCode, 1);
}

// A PATH that gives no file (a folder where nothing matches, a list that names no path) is
// an error of that PATH, unless allowed.
// A folder PATH whose only subfolder cannot be listed has failed already: the failure is
// reported once, not also as a PATH where nothing matches.
TEST_F(CliFolder, AFailureBelowAPathIsReportedOnce) {
    const std::string closed = folder.file("closed");
    ::mkdir(closed.c_str(), 0100);
    const PlainUser user; // root may read any folder
    user.owns({folder.path(), closed});
    const auto acting = user.actAs();

    const ProcessResult result = runCliTool({"-r", folder.path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "brisklet-cli: " + closed + ": Permission denied\n");
}

TEST_F(CliFolder, APathThatGivesNoFileIsAnError) {
    const std::string empty = folder.file("empty");
    ::mkdir(empty.c_str(), 0755);
    folder.write("empty/.hidden.htm", page);
    folder.write("empty/a.txt", page);
    const std::string none = folder.write("none", "");
    const std::string blank = folder.write("blank", "\n\n");
    const std::string noMatch = "brisklet-cli: " + empty + ": no file matches \"*.htm*\"\n";
    const std::string noPath = ": it names no path\n";
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {{empty}, 1, noMatch},
        {{"-r", empty}, 1, noMatch},
        {{"--check", empty}, 2, noMatch},
        {{"--allow-no-match", empty}, 0, ""},
        {{"--check", "--allow-no-match", empty}, 0, ""},
        // Hidden files are passed over even where the mask would take them.
        {{"--mask=.*", empty}, 1, "brisklet-cli: " + empty + ": no file matches \".*\"\n"},
        {{"--mask=*.txt", "--exclude=a*", empty},
         1,
         "brisklet-cli: " + empty + ": no file matches \"*.txt\"\n"},
        {{"--files-from", none}, 1, "brisklet-cli: " + none + noPath},
        {{"--check", "--files-from", blank}, 2, "brisklet-cli: " + blank + noPath},
        {{"--allow-no-match", "--files-from", none}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const ProcessResult result = runCliTool(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
}

// An exclusion matches an entry's name anywhere, or its path below PATH ("*" across "/"),
// in any case; what it excludes is never entered.
TEST_F(CliFolder, ExclusionsPassOverNamesAndPathsBelowThePath) {
    for (const char* inner : {"sub", "sub/deep", "other", "other/sub"})
        ::mkdir(folder.file(inner).c_str(), 0755);
    const std::string a = folder.write("a.htm", page);
    const std::string b = folder.write("sub/b.htm", page);
    const std::string c = folder.write("sub/deep/c.htm", page);
    const std::string d = folder.write("other/sub/d.htm", page);
    struct Case {
        std::vector<std::string> patterns;
        std::string listed;
    };
    const Case cases[] = {
        {{}, a + "\n" + d + "\n" + b + "\n" + c + "\n"}, {{"sub"}, a + "\n"},
        {{"other/sub"}, a + "\n" + b + "\n" + c + "\n"}, {{"sub/*"}, a + "\n" + d + "\n"},
        {{"*/deep"}, a + "\n" + d + "\n" + b + "\n"},    {{"C.HTM", "?.htm"}, ""},
        {{"C.HTM"}, a + "\n" + d + "\n" + b + "\n"},     {{"other", "deep"}, a + "\n" + b + "\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.patterns));
        std::vector<std::string> arguments = {"--check", "-r"};
        for (const std::string& pattern : k.patterns)
            arguments.push_back("--exclude=" + pattern);
        arguments.push_back(folder.path());
        const ProcessResult result = runCliTool(arguments);
        EXPECT_EQ(result.out, k.listed);
        EXPECT_EQ(result.exitCode, k.listed.empty() ? 2 : 1) << result.err;
    }
}

// An excluded folder that the user cannot read is not entered, so it gives no error.
TEST_F(CliFolder, AnExcludedUnreadableFolderGivesNoError) {
    const std::string a = folder.write("a.htm", page);
    const std::string closed = folder.file("closed");
    ::mkdir(closed.c_str(), 0755);
    const std::string b = folder.write("closed/b.htm", page);
    ::chmod(closed.c_str(), 0);
    const PlainUser user;
    user.owns({folder.path(), a, closed, b});
    const auto acting = user.actAs();
    const ProcessResult excluded = runCliTool({"-q", "-r", "--exclude=clo*", folder.path()});
    EXPECT_EQ(excluded.exitCode, 0);
    EXPECT_EQ(excluded.err, "");
    const ProcessResult entered = runCliTool({"-q", "-r", folder.path()});
    EXPECT_EQ(entered.exitCode, 1);
    EXPECT_EQ(entered.err, "brisklet-cli: " + closed + ": Permission denied\n");
}

// Hidden files and folders of a folder are taken with --hidden only; named, always.
TEST_F(CliFolder, HiddenFilesAreTakenWhenAskedOrNamed) {
    ::mkdir(folder.file(".git").c_str(), 0755);
    const std::string inHidden = folder.write(".git/a.htm", page);
    const std::string hidden = folder.write(".h.htm", page);
    const std::string a = folder.write("a.htm", page);
    struct Case {
        std::vector<std::string> arguments;
        std::string listed;
    };
    const Case cases[] = {
        {{"-r", folder.path()}, a + "\n"},
        {{"-r", "--hidden", folder.path()}, hidden + "\n" + a + "\n" + inHidden + "\n"},
        {{"--hidden", folder.path()}, hidden + "\n" + a + "\n"},
        {{"-r", "--hidden", "--exclude=.git", folder.path()}, hidden + "\n" + a + "\n"},
        {{hidden, folder.file(".git")}, hidden + "\n" + inHidden + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), {"--check", "--allow-no-match"});
        EXPECT_EQ(runCliTool(arguments).out, c.listed);
    }
}

// Each line of --report=json is one object that a real JSON parser reads, a name that is
// not UTF-8 with its exact bytes; the summary object ends the report.
TEST_F(CliFolder, TheJsonReportIsOneObjectALine) {
    const std::string a = folder.write("a.htm", page);
    const std::string done = folder.write("done.htm", optimizedPage);
    const std::string odd = folder.write("odd\xff\n\"\\.htm", page);
    const std::string nul = folder.write("z.htm", std::string("a\0b", 3));
    const std::string missing = folder.file("missing.htm");
    // For each line: its type, result, path's bytes in hex, sizes and cause.
    const std::string reader = R"(
import json, sys
for line in sys.stdin.buffer.read().decode().split("\n")[:-1]:
    o = json.loads(line)
    if o["type"] == "summary":
        print(" ".join(f"{k}={v}" for k, v in o.items()))
        continue
    path = o.get("path_bytes") or o["path"].encode().hex()
    print(o["result"], bytes.fromhex(path), o.get("bytes_before"), o.get("bytes_after"),
          o.get("cause"))
)";
    const auto parsed = [&](const std::vector<std::string>& arguments) {
        const ProcessResult result = runCliTool(arguments);
        return runSuccessfully({"python3", "-c", reader}, {.input = result.out}).out;
    };
    const auto shown = [](const std::string& path) { return "b'" + path + "'"; };
    const std::string oddShown = "b'" + folder.path() + "/odd\\xff\\n\"\\\\.htm'";
    EXPECT_EQ(parsed({"--report=json", "--check", folder.path(), missing}),
              "would-change " + shown(a) + " 27 11 None\n" + "unchanged " + shown(done) +
                  " 11 11 None\n" + "would-change " + oddShown + " 27 11 None\n" + "skipped " +
                  shown(nul) + " None None it holds NUL bytes\n" + "failed " + shown(missing) +
                  " None None No such file or directory\n" +
                  "type=summary files=5 would_change=2 unchanged=1 skipped=1 failed=1 "
                  "bytes_before=65 bytes_after=33\n");
    EXPECT_EQ(parsed({"--report=json", "-q", a}),
              "optimized " + shown(a) + " 27 11 None\n" +
                  "type=summary files=1 optimized=1 unchanged=0 skipped=0 failed=0 "
                  "bytes_before=27 bytes_after=11\n");
}

TEST_F(CliFolder, NamesWithDashesBlanksAndQuotes) {
    const std::string dashed = folder.write("-n.htm", page);
    const std::string odd = folder.write("a 'b\" \xD0\xB6.htm", page);
    ::chdir(folder.path().c_str());
    const ProcessResult result = runCliTool({"-q", "--", "-n.htm", odd});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(dashed), optimizedPage);
    EXPECT_EQ(readBytes(odd), optimizedPage);
}

} // namespace

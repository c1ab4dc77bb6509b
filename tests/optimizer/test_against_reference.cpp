#include "base/errors.h"
#include "optimizer/optimize.h"
#include "optimizer/steps.h"
#include "optimizer/work_list.h"
#include "reference/reference_optimizer.h"
#include "support/escaped.h"
#include "support/flag_sets.h"
#include "support/option_combinations.h"
#include "support/sweep_sample.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A flood of differing inputs would bury the first one, which is usually the clearest.
constexpr int maxReportedDifferences = 5;

bool holdsNul(const std::string& input) {
    return input.find('\0') != std::string::npos;
}

// Runs every input under every flag combination, or the sample's share of them, through
// both optimizers and reports the first few differences, each with everything needed to
// replay it.
class Comparison {
  public:
    Comparison() = default;
    explicit Comparison(const SweepSample& sample) : sample_(sample) {}

    void check(const std::string& input) {
        const std::size_t page = checked_++;
        for (std::size_t set = 0; set < combinations_.size(); ++set) {
            if (reported_ >= maxReportedDifferences) {
                return;
            }
            if (!sample_.takes(page, set))
                continue;
            const OptimizeOptions& options = combinations_[set];
            if (holdsNul(input)) {
                EXPECT_THROW(optimize(input, options), ENulByteError) << escaped(input);
                continue;
            }
            const std::string expected = referenceOptimize(input, options);
            const std::string actual = optimize(input, options);
            if (actual != expected) {
                ++reported_;
                const std::string small = shrunk(input, options);
                ADD_FAILURE() << "input:     " << escaped(input) << "\n"
                              << "flags:     " << describe(options) << "\n"
                              << "reference: " << escaped(expected) << "\n"
                              << "optimize:  " << escaped(actual) << "\n"
                              << "shrunk:    " << escaped(small) << "\n"
                              << "reference: " << escaped(referenceOptimize(small, options)) << "\n"
                              << "optimize:  " << escaped(optimize(small, options)) << "\n"
                              << "sample:    " << sample_.described();
            }
        }
    }

  private:
    static bool differs(const std::string& input, const OptimizeOptions& options) {
        return optimize(input, options) != referenceOptimize(input, options);
    }

    // A random page that shows a difference is mostly noise; dropping every byte that the
    // difference does not need leaves an input small enough to reason about.
    static std::string shrunk(std::string input, const OptimizeOptions& options) {
        bool progress = true;
        while (progress) {
            progress = false;
            std::size_t i = 0;
            while (i < input.size()) {
                std::string candidate = input;
                candidate.erase(i, 1);
                if (differs(candidate, options)) {
                    input = std::move(candidate);
                    progress = true;
                } else {
                    ++i;
                }
            }
        }
        return input;
    }

    std::vector<OptimizeOptions> combinations_ = allOptionCombinations();
    SweepSample sample_{1};
    std::size_t checked_ = 0;
    int reported_ = 0;
};

// The random pages are built from pieces rather than single bytes: comment markers, line
// ends and blanks have to meet often for the interesting cases (markers sharing dashes,
// comments spanning lines, markers formed by a deletion) to come up at all.
class PageGenerator {
  public:
    explicit PageGenerator(std::uint32_t seed) : random_(seed) {}

    std::string next() {
        // A NUL makes the whole page refused, so most pages get none and the others only
        // rarely.
        const bool withNul = below(4) == 0;
        const std::size_t length = below(301);
        std::string page;
        while (page.size() < length) {
            page += piece(withNul);
        }
        page.resize(length);
        return page;
    }

  private:
    std::string piece(bool withNul) {
        static const std::vector<std::string> markers = {
            "<!--", "-->", "<!-->", "<!--->", "<!---",  "--", "\r\n",
            "\n\r", "<!",  "->",    "<pre>",  "</pre>", "\r", "\xEF\xBB\xBF",
        };
        static const std::string frequent = "<!->\r\n \t<!->\r\n \tabx";
        const std::uint32_t roll = below(100);
        if (roll < 20) {
            return markers[below(static_cast<std::uint32_t>(markers.size()))];
        }
        if (roll < 30) {
            return std::string(1, static_cast<char>(1 + below(32)));
        }
        if (roll < 33) {
            return std::string(1, static_cast<char>(160));
        }
        if (withNul && roll < 34) {
            return std::string(1, '\0');
        }
        return std::string(1, frequent[below(static_cast<std::uint32_t>(frequent.size()))]);
    }

    // Plain modulo on the engine's output, whose sequence the standard fixes, keeps a seed
    // meaning the same pages with every standard library.
    std::uint32_t below(std::uint32_t bound) {
        return static_cast<std::uint32_t>(random_() % bound);
    }

    std::mt19937 random_;
};

// Each page under a quarter of the combinations (make test-full: all of them), every
// combination under a quarter of the pages.
TEST(AgainstReference, RandomPagesUnderEveryFlagCombination) {
    Comparison comparison(SweepSample(4));
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        PageGenerator pages(seed);
        for (int i = 0; i < 500; ++i) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", page " + std::to_string(i));
            comparison.check(pages.next());
        }
    }
}

// A page that the steps leave as it was is not written again, so the list must know it
// exactly: every random page and its optimized form (mostly left as it is by a second
// pass), under every combination of flags, passes and line ends.
TEST(AgainstReference, TheListKnowsWhenAPageComesOutAsItWentIn) {
    int unchanged = 0;
    int changed = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        PageGenerator pages(seed);
        for (int i = 0; i < 300; ++i) {
            const std::string page = pages.next();
            if (holdsNul(page))
                continue; // refused before any list sees it
            for (const OptimizeOptions& options : allOptionCombinations()) {
                for (const std::string& input : {page, optimize(page, options)}) {
                    WorkList list;
                    const OptimizedPage optimized = optimizePage(list, input, options);
                    const bool same = optimized.text == input;
                    ASSERT_EQ(optimized.asLoaded, same)
                        << "input: " << escaped(input) << "\nflags: " << describe(options);
                    ++(same ? unchanged : changed);
                }
            }
        }
    }
    EXPECT_GT(unchanged, 0);
    EXPECT_GT(changed, 0);
}

TEST(AgainstReference, EveryByteAtTheStartMiddleAndEndOfALine) {
    // Each byte stands next to blanks, line ends and comment markers, so that a byte
    // wrongly taken for a blank, a line end or part of a marker changes the result.
    const std::vector<std::pair<std::string, std::string>> surroundings = {
        {"", "ab\r\n x \r\n"}, {" a", "b \r\n\r\n"}, {"ab ", ""},         {"x\r\n", "\r\n\ty"},
        {"<!", "-->z\r\n"},    {"<!--", "-->\r\n"},  {"a<!-- ", " -->b"}, {"<!-", "->c"},
        {"-", "->d"},          {"\r", "\n"},         {"\n", "\r"},
    };
    Comparison comparison;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        for (const auto& [before, after] : surroundings) {
            comparison.check(before + c + after);
            comparison.check(before + c + c + after);
        }
    }
}

// The reference is only worth comparing with if it is right itself, so it is pinned to
// hand-worked results first.
struct ReferenceCase {
    const char* name;
    std::string input;
    OptimizeOptions options;
    std::string expected;
};

using namespace flag_sets;
constexpr OptimizeOptions keepingAll = keepingRendering(all);

class ReferenceOptimizer : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceOptimizer, GivesTheHandWorkedResult) {
    const ReferenceCase& c = GetParam();
    EXPECT_EQ(escaped(referenceOptimize(c.input, c.options)), escaped(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, ReferenceOptimizer,
    testing::Values(
        ReferenceCase{"EmptyText", "", all, ""},
        ReferenceCase{"NoLineBreak", "abc", none, "abc\r\n"},
        ReferenceCase{"LoneLineEnds", "a\nb\rc", none, "a\r\nb\r\nc\r\n"},
        ReferenceCase{"LfCrIsTwoLineEnds", "a\n\rb", none, "a\r\n\r\nb\r\n"},
        ReferenceCase{"CrCrLfIsTwoLineEnds", "a\r\r\nb", none, "a\r\n\r\nb\r\n"},
        ReferenceCase{"FinalLineBreakAddsNoLine", "a\r\n", none, "a\r\n"},
        ReferenceCase{"TwoFinalLineBreaksKeepOneEmptyLine", "a\r\n\r\n", none, "a\r\n\r\n"},
        ReferenceCase{"KeptPreAndScriptStayAsTheyAre",
                      " <PRE class=\"a>b\">\n  x\n\n</pre>  \n\n<script>\n <!--\n</script>\n",
                      keepingAll,
                      "<PRE class=\"a>b\">\n  x\n\n</pre> <script>\n <!--\n</script>\n"},
        ReferenceCase{"ConditionalCommentStaysAndLinesJoinWithASpace",
                      "a\n<!--[if IE]>\n x <![endif]-->\n<!-- c -->\nb", keepingAll,
                      "a <!--[if IE]>\n x <![endif]--> b\n"},
        ReferenceCase{"TrimTakesBytesUpTo32", "\x01\t a \x1F\x20", defaults, "a\r\n"},
        ReferenceCase{"NoBreakSpaceStays", "\xA0\r\n \xA0 ", defaults, "\xA0\r\n\xA0\r\n"},
        ReferenceCase{"BlankLinesGoWithoutTrim", "a \r\n \t\r\n\r\n b", emptyOnly, "a \r\n b\r\n"},
        ReferenceCase{"CommentOnlyLineStaysEmpty", "a\r\n<!-- x -->\r\nb", defaults,
                      "a\r\n\r\nb\r\n"},
        ReferenceCase{"BlanksAroundCommentStay", " <!--x--> ", commentsOnly, "  \r\n"},
        ReferenceCase{"CommentJoinsLines", "a<!--\r\nx\r\n-->b\r\nc", commentsOnly, "ab\r\nc\r\n"},
        ReferenceCase{"AdjacentComments", "a<!--1--><!--2-->b", commentsOnly, "ab\r\n"},
        ReferenceCase{"ShortestComments", "a<!-->b<!--->c", commentsOnly, "abc\r\n"},
        ReferenceCase{"NoNesting", "<!-- <!-- x --> y -->", commentsOnly, " y -->\r\n"},
        ReferenceCase{"CloserBeforeOpenerStays", "--> a <!-- b -->", commentsOnly, "--> a \r\n"},
        ReferenceCase{"DeletionFormsAnOpener", "<!<!--x-->--y-->z", commentsOnly, "z\r\n"},
        ReferenceCase{"UnclosedCommentStays", "a<!--b\r\nc", commentsOnly, "a<!--b\r\nc\r\n"},
        ReferenceCase{"UnclosedAfterClosed", "<!--x-->a<!--b", commentsOnly, "a<!--b\r\n"},
        ReferenceCase{"LineBreaksRunLinesTogether", "ab\r\n cd \r\n\r\nef", all, "abcdef\r\n"},
        ReferenceCase{"AllLinesEmptyWritesNothing", "\r\n<!--x-->\r\n",
                      OptimizeOptions{
                          .trim = false, .emptyLines = false, .comments = true, .lineBreaks = true},
                      ""},
        ReferenceCase{"NoFinalBreakStaysWithout", " <p>\n<!-- c --> x",
                      endingAsLoaded(keepingRendering(settled(all))), "<p>  x"},
        ReferenceCase{"FinalBreakStays", "x\r\n", endingAsLoaded(keepingRendering(none)), "x\r\n"},
        ReferenceCase{"NoFinalBreakAfterAKeptRangeToTheEnd", "a\n<pre>\r\n x ",
                      endingAsLoaded(keepingRendering(none)), "a\n<pre>\r\n x "},
        ReferenceCase{"KeptBreaksWrittenAsAsked", "<pre>\r\na\rb\n</pre>\r\n",
                      lineEndsOf(keepingRendering(none), LineEnds::Lf), "<pre>\na\nb\n</pre>\n"},
        ReferenceCase{"KeptBreaksKeptAsTheyAre", "<pre>\r\na\rb\n</pre>\r\n",
                      keepingRendering(none), "<pre>\r\na\rb\n</pre>\r\n"},
        ReferenceCase{"BlanksAfterAByteOrderMarkGo", "\xEF\xBB\xBF \t\r\n <p>",
                      keepingRendering(defaults), "\xEF\xBB\xBF<p>\r\n"},
        ReferenceCase{"BytesKeepTheBlanksAfterAByteOrderMark", "\xEF\xBB\xBF  <p>", defaults,
                      "\xEF\xBB\xBF  <p>\r\n"}),
    [](const testing::TestParamInfo<ReferenceCase>& test) { return test.param.name; });

} // namespace

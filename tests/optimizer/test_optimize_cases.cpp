// Named cases for the pass in memory: the line split, each step alone and the steps together.
#include "base/errors.h"
#include "optimizer/kept_ranges.h"
#include "optimizer/optimize.h"
#include "support/escaped.h"
#include "support/flag_sets.h"

#include <gtest/gtest.h>

namespace {

using namespace flag_sets;

constexpr Flags settledDefaults = settled(defaults);
constexpr Flags settledAll = settled(all);

struct Case {
    const char* name;
    std::string input;
    Flags flags;
    std::string expected;
};

using namespace std::string_literals;

const Case cases[] = {
    // The line split: every line ends with CR LF on the way out.
    {"empty_text", "", all, ""},
    {"empty_text_no_flags", "", none, ""},
    {"no_line_break", "abc", none, "abc\r\n"},
    {"lf_ends", "a\nb\n", none, "a\r\nb\r\n"},
    {"lone_cr_ends", "a\rb\r", none, "a\r\nb\r\n"},
    {"lf_cr_is_two_breaks", "a\n\rb", none, "a\r\n\r\nb\r\n"},
    {"cr_cr_lf_is_two_breaks", "a\r\r\nb", none, "a\r\n\r\nb\r\n"},
    {"final_crlf_adds_no_line", "a\r\n", none, "a\r\n"},
    {"two_final_crlf_keep_an_empty_line", "a\r\n\r\n", none, "a\r\n\r\n"},
    {"two_final_crlf_empty_step", "a\r\n\r\n", emptyOnly, "a\r\n"},
    {"only_breaks", "\r\n\n\r", none, "\r\n\r\n\r\n"},

    // Trim: bytes 0 to 32 go, 160 and everything inside a line stays.
    {"trim_spaces_and_tabs", " \t a b \t\r\n", trimOnly, "a b\r\n"},
    {"trim_control_bytes", "\x01\x1F x\x0B\x0C\x20", trimOnly, "x\r\n"},
    {"trim_keeps_no_break_space", "\xA0 x \xA0", trimOnly, "\xA0 x \xA0\r\n"},
    {"trim_blank_line_becomes_empty", "a\n \t\nb", trimOnly, "a\r\n\r\nb\r\n"},
    {"trim_byte_33_stays", "! x !", trimOnly, "! x !\r\n"},

    // Empty lines: empty and blank-only lines go, whether or not trim is on.
    {"empty_lines_removed", "a\n\n\nb\n", emptyOnly, "a\r\nb\r\n"},
    {"blank_lines_removed_without_trim", "a\n \t\x01\nb\n", emptyOnly, "a\r\nb\r\n"},
    {"kept_lines_keep_blanks_without_trim", " a \n\n", emptyOnly, " a \r\n"},
    {"no_break_space_line_stays", "\xA0\n", defaults, "\xA0\r\n"},
    {"all_lines_empty", "\n \n\t\n", emptyOnly, ""},
    {"trim_and_empty",
     " a \n  \n b",
     {.trim = true, .emptyLines = true, .comments = false, .lineBreaks = false},
     "a\r\nb\r\n"},

    // Comments.
    {"comment_inline", "a<!-- x -->b", commentsOnly, "ab\r\n"},
    {"comment_shortest", "a<!---->b", commentsOnly, "ab\r\n"},
    {"opener_then_gt", "a<!-->b", commentsOnly, "ab\r\n"},
    {"opener_then_dash_gt", "a<!--->b", commentsOnly, "ab\r\n"},
    {"comments_side_by_side", "a<!--1--><!--2-->b", commentsOnly, "ab\r\n"},
    {"comments_do_not_nest", "a<!-- <!-- x --> y -->b", commentsOnly, "a y -->b\r\n"},
    {"closer_before_first_opener_stays", "--> a<!--x-->b", commentsOnly, "--> ab\r\n"},
    {"seam_forms_a_new_opener", "<!<!--x-->--y-->z", commentsOnly, "z\r\n"},
    {"seam_with_one_byte", "<<!--x-->!--y-->z", commentsOnly, "z\r\n"},
    {"seam_with_three_bytes", "<!-<!--x-->-y-->z", commentsOnly, "z\r\n"},
    {"seam_twice", "<!<!<!--a-->--b-->--c-->d", commentsOnly, "d\r\n"},
    {"comment_across_lines_joins_them", "a<!-- 1\r\n2 -->b\nc", commentsOnly, "ab\r\nc\r\n"},
    {"comment_only_line_stays_empty", "a\n<!-- x -->\nb", defaults, "a\r\n\r\nb\r\n"},
    {"blanks_around_comment_stay", "  a <!-- x --> \n", defaults, "a \r\n"},
    {"unclosed_comment_keeps_rest", "a<!-- x\nb", commentsOnly, "a<!-- x\r\nb\r\n"},
    {"unclosed_after_closed", "<!--1-->a<!--b", commentsOnly, "a<!--b\r\n"},
    {"unclosed_at_start", "<!--\n-\n>", commentsOnly, "<!--\r\n-\r\n>\r\n"},
    {"closer_split_by_line_break", "<!-- --\n> x", commentsOnly, "<!-- --\r\n> x\r\n"},
    {"marker_in_script", "<script>s='<!--';</script>-->", commentsOnly, "<script>s='\r\n"},
    {"lone_opener_bytes", "<! -- <!- -->", commentsOnly, "<! -- <!- -->\r\n"},

    // Line breaks.
    {"line_breaks_join_all", "a\nb\r\nc", breaksOnly, "abc\r\n"},
    {"line_breaks_keep_empty_lines_out", "a\n\nb", breaksOnly, "ab\r\n"},
    {"line_breaks_all_empty", "\n\n", breaksOnly, ""},
    {"line_breaks_after_comment",
     "a<!--\n-->\nb",
     {.trim = false, .emptyLines = false, .comments = true, .lineBreaks = true},
     "ab\r\n"},
    {"everything", "  <p>\n\n<!-- c -->\n  x  \n</p>", all, "<p>x</p>\r\n"},

    // Settling: what a comment's removal leaves is cleaned up in the same run.
    {"settle_comment_line_goes", "  <p>a</p>  \n<!-- c -->\n\n<p>b</p>\n", settledDefaults,
     "<p>a</p>\r\n<p>b</p>\r\n"},
    {"settle_blanks_before_comment_go", "   <p>x</p>   <!-- c -->", settledDefaults,
     "<p>x</p>\r\n"},
    {"settle_blanks_after_comment_go", "<!-- c -->   <p>x</p>", settledDefaults, "<p>x</p>\r\n"},
    {"settle_blanks_inside_stay", "a <!-- x --> b", settledDefaults, "a  b\r\n"},
    {"settle_comments_and_blanks_to_line_end", "a<!--1--> <!--2--> \nb", settledDefaults,
     "a\r\nb\r\n"},
    {"settle_comment_across_lines", "a <!-- 1\n2 --> \nb", settledDefaults, "a\r\nb\r\n"},
    {"settle_blank_line_without_trim", " x\n <!--1--> <!--2--> \n y",
     settled({.trim = false, .emptyLines = true, .comments = true}), " x\r\n y\r\n"},
    {"settle_trim_keeps_empty_line", "a\n <!-- x --> \nb",
     settled({.trim = true, .emptyLines = false, .comments = true}), "a\r\n\r\nb\r\n"},
    {"settle_unclosed_comment_stays", "a\n<!-- x\n", settledDefaults, "a\r\n<!-- x\r\n"},
    {"settle_join_forms_a_comment", "a<!\n-- x -->b", settledAll, "ab\r\n"},
    {"settle_join_forms_a_closer", "a<!-- x -\n->b", settledAll, "ab\r\n"},
    {"settle_join_then_trim", "<!\n--x--> b", settledAll, "b\r\n"},
    {"settle_join_keeps_blanks_between_lines", "a <!--x-->\n<!--y--> b", settledAll, "a  b\r\n"},
    {"settle_join_drops_a_blank_line", " <!--x--> \n",
     settled({.trim = false, .emptyLines = true, .comments = true, .lineBreaks = true}), ""},
    {"one_pass_leaves_the_blank_line", " <!--x--> \n",
     Flags{.trim = false, .emptyLines = true, .comments = true, .lineBreaks = true}, "  \r\n"},

    // Keeping line ends: every break is written as the page's first one.
    {"keep_crlf", "a\r\nb\nc\rd", keepingLineEnds(none), "a\r\nb\r\nc\r\nd\r\n"},
    {"keep_lf", "a\nb\r\nc", keepingLineEnds(none), "a\nb\nc\n"},
    {"keep_lone_cr", "a\rb\r\nc", keepingLineEnds(none), "a\rb\rc\r"},
    {"keep_lf_of_lf_cr", "a\n\rb", keepingLineEnds(none), "a\n\nb\n"},
    {"keep_gives_lf_without_a_break", "abc", keepingLineEnds(none), "abc\n"},
    {"keep_the_break_of_a_dropped_line", " \r\na\nb", keepingLineEnds(defaults), "a\r\nb\r\n"},
    {"keep_joined", "a\nb\nc", keepingLineEnds(breaksOnly), "abc\n"},

    // Keeping the rendering: kept ranges come through byte for byte, line breaks and all.
    {"rendering_pre_stays", "  <pre>\n  a  \n\n<!-- c -->\n</pre>  \n", keepingRendering(defaults),
     "<pre>\n  a  \n\n<!-- c -->\n</pre>\n"},
    {"rendering_breaks_inside_kept_stay_as_they_are", "<p>\r\n<script>\na\r\nb\r</script>\n",
     keepingRendering(none), "<p>\r\n<script>\na\r\nb\r</script>\r\n"},
    {"rendering_joins_with_a_space", "<b>a</b>\n  <i>b</i>\n<textarea>\n x\n</textarea>\nc",
     keepingRendering(all), "<b>a</b> <i>b</i> <textarea>\n x\n</textarea> c\n"},
    {"rendering_keeps_conditional_comments", "<!--[if IE]>\n<p>x</p>\n<![endif]-->\n<!-- y -->",
     keepingRendering(settledAll), "<!--[if IE]>\n<p>x</p>\n<![endif]-->\n"},
    {"rendering_a_comment_in_a_value_is_no_comment", "<a title=\"<!--\">x</a>-->",
     keepingRendering(defaults), "<a title=\"<!--\">x</a>-->\n"},
    {"rendering_a_value_across_lines_stays", "<input value=\"foo\n      bar\">\n  <p>x</p>",
     keepingRendering(settledAll), "<input value=\"foo\n      bar\"> <p>x</p>\n"},
    {"rendering_a_style_that_keeps_whitespace",
     "<div style=\"white-space:pre-wrap\">a\n    b\n\nc</div>\n  <p>x</p>",
     keepingRendering(settledDefaults),
     "<div style=\"white-space:pre-wrap\">a\n    b\n\nc</div>\n<p>x</p>\n"},
    {"rendering_kept_to_the_end", "a\n<pre>\n x ", keepingRendering(all), "a <pre>\n x "},
    {"rendering_kept_line_ends_stay_apart_from_the_page", "<pre>\n</pre>\r\n\n",
     settled(keepingRendering(breaksOnly)), "<pre>\n</pre> \r\n"},
    {"rendering_keeps_the_first_break_outside_kept_ranges", "<pre>a\r\nb</pre>\nc",
     keepingRendering(settledDefaults), "<pre>a\r\nb</pre>\nc\n"},
    {"rendering_keeps_the_kept_ranges_break_when_none_is_outside", "<pre>a\r\nb</pre>",
     keepingRendering(settledDefaults), "<pre>a\r\nb</pre>\r\n"},

    // Ending as loaded: a page whose last line has no break is written without one.
    {"end_no_final_break_stays_without", "<p>x</p>",
     endingAsLoaded(keepingRendering(settledDefaults)), "<p>x</p>"},
    {"end_final_break_stays", "<p>x</p>\r\n", endingAsLoaded(keepingRendering(settledDefaults)),
     "<p>x</p>\r\n"},
    {"end_joined_without_a_break", " a\n<!-- c -->\nb ",
     endingAsLoaded(keepingRendering(settledAll)), "a b"},
    {"end_joined_with_a_break", "a\nb\n", endingAsLoaded(keepingRendering(settledAll)), "a b\n"},
    {"end_written_as_lf", "a\r\nb",
     lineEndsOf(endingAsLoaded(keepingRendering(none)), LineEnds::Lf), "a\nb"},
    {"end_a_removed_last_line_leaves_none", "a\n<!-- c -->",
     endingAsLoaded(keepingRendering(settledDefaults)), "a"},
    {"end_after_a_range_kept_to_the_end", "a\n<pre>\n x ",
     lineEndsOf(endingAsLoaded(keepingRendering(all)), LineEnds::CrLf), "a <pre>\r\n x "},
    {"end_as_loaded_on_bytes_too", "<p>x</p>", endingAsLoaded(settledDefaults), "<p>x</p>"},

    // Where one kind of line break is asked for, kept ranges have it too: a browser reads them
    // all alike.
    {"rendering_lf_in_kept_ranges", "<p>\r\n<script>\r\nvar a;\r\n</script>\r\n",
     lineEndsOf(keepingRendering(none), LineEnds::Lf), "<p>\n<script>\nvar a;\n</script>\n"},
    {"rendering_crlf_in_kept_ranges", "<pre>\n a\r\rb\n</pre>\n<textarea>\nx</textarea>",
     lineEndsOf(keepingRendering(settledDefaults), LineEnds::CrLf),
     "<pre>\r\n a\r\n\r\nb\r\n</pre>\r\n<textarea>\r\nx</textarea>\r\n"},
    {"rendering_lf_in_a_value_and_a_conditional_comment",
     "<a title=\"a\r\nb\">x</a>\r\n<!--[if IE]>\r<p>\r<![endif]-->\r\n",
     lineEndsOf(keepingRendering(settledDefaults), LineEnds::Lf),
     "<a title=\"a\nb\">x</a>\n<!--[if IE]>\n<p>\n<![endif]-->\n"},

    // A UTF-8 byte-order mark is no text to a browser: the blanks behind it lead the first line.
    {"rendering_blanks_after_a_byte_order_mark_go", "\xEF\xBB\xBF   <p>\n",
     keepingRendering(defaults), "\xEF\xBB\xBF<p>\n"},
    {"rendering_blank_line_after_a_byte_order_mark_goes", "\xEF\xBB\xBF \r\n<p>",
     endingAsLoaded(keepingRendering(settledDefaults)), "\xEF\xBB\xBF<p>"},
    {"rendering_a_mark_brought_to_the_front_settles", " \xEF\xBB\xBF\t<!--[if IE]>",
     endingAsLoaded(keepingRendering(settled(trimOnly))), "\xEF\xBB\xBF<!--[if IE]>"},
    {"rendering_one_pass_leaves_the_blanks_behind_a_mark_it_brought", "\n\xEF\xBB\xBF x\n",
     keepingRendering(defaults), "\xEF\xBB\xBF x\n"},
    {"bytes_keep_the_blanks_after_a_byte_order_mark", "\xEF\xBB\xBF   <p>", defaults,
     "\xEF\xBB\xBF   <p>\r\n"},

    // A comment between a "<" and what would make markup of it stays: the browser shows text.
    {"rendering_comment_before_a_letter_stays", "<<!-- -->b>", keepingRendering(settledDefaults),
     "<<!-- -->b>\n"},
    {"rendering_comment_before_an_end_tag_stays", "<<!-- -->script>x<<!-- -->/script>",
     keepingRendering(settledDefaults), "<<!-- -->script>x<<!-- -->/script>\n"},
    {"rendering_comment_before_a_bang_stays", "Text <<!-- x -->!-- y --> end",
     keepingRendering(settledDefaults), "Text <<!-- x -->!-- y --> end\n"},
    {"rendering_comment_before_a_question_mark_stays", "<<!---->?x>",
     keepingRendering(commentsOnly), "<<!---->?x>\n"},
    {"rendering_nested_seams_stay", "<<<!-- -->!-- -->b>", keepingRendering(settledAll),
     "<<<!-- -->!-- -->b>\n"},
    {"rendering_seam_over_a_kept_range_stays", "<<!-- -->!-- <pre>x</pre> -->",
     keepingRendering(settledDefaults), "<<!-- -->!-- <pre>x</pre> -->\n"},
    {"rendering_comment_before_a_kept_range_stays", "<<!----><!--[if IE]>x<![endif]-->",
     keepingRendering(settledDefaults), "<<!----><!--[if IE]>x<![endif]-->"},
    {"rendering_comment_between_two_lt_goes", "<<!--a--><!--b-->c",
     keepingRendering(settledDefaults), "<<!--b-->c\n"},
    {"rendering_comment_before_a_blank_goes", "< <!-- -->b <<!-- --> c",
     keepingRendering(settledDefaults), "< b < c\n"},
    {"bytes_seam_still_goes", "<<!-- -->b>", settledDefaults, "<b>\r\n"},

    // Joined as shown: one space for a run of breaks, none beside a zero-width space.
    {"rendering_join_one_space_for_a_run_of_breaks", "a\n<!-- x -->\n\nb\n\n",
     keepingRendering(
         settled({.trim = false, .emptyLines = false, .comments = true, .lineBreaks = true})),
     "a b \n"},
    {"rendering_join_no_space_after_a_decimal_reference", "ab&#8203;\ncd",
     keepingRendering(settledAll), "ab&#8203;cd\n"},
    {"rendering_join_no_space_before_a_hex_reference", "ab\n\n&#X0200b;cd",
     keepingRendering(settled(breaksOnly)), "ab&#X0200b;cd\n"},
    {"rendering_join_no_space_beside_the_character", "ab\xE2\x80\x8B\ncd\n\xE2\x80\x8B",
     keepingRendering(settledAll),
     "ab\xE2\x80\x8B"
     "cd\xE2\x80\x8B\n"},
    {"rendering_join_no_space_after_a_named_reference", "ab&ZeroWidthSpace;\ncd",
     keepingRendering(settledAll), "ab&ZeroWidthSpace;cd\n"},
    {"rendering_join_unterminated_reference_keeps_its_space", "ab&#8203\n4",
     keepingRendering(settledAll), "ab&#8203 4\n"},
    {"rendering_join_other_references_keep_their_space", "&#8204;\n&#x200c;\n&#18203;\nb",
     keepingRendering(settledAll), "&#8204; &#x200c; &#18203; b\n"},
    {"rendering_join_in_a_tag_keeps_its_space", "<img alt=a&#8203;\nsrc=x>",
     keepingRendering(settledAll), "<img alt=a&#8203; src=x>\n"},
};

class OptimizeCase : public testing::TestWithParam<Case> {};

TEST_P(OptimizeCase, GivesExactBytes) {
    const Case& c = GetParam();
    const OptimizeOptions& options = c.flags;
    const std::string got = optimize(c.input, options);
    EXPECT_EQ(got, c.expected) << "input    " << escaped(c.input) << "\nexpected "
                               << escaped(c.expected) << "\ngot      " << escaped(got);
}

INSTANTIATE_TEST_SUITE_P(Named, OptimizeCase, testing::ValuesIn(cases),
                         [](const auto& test) { return std::string(test.param.name); });

// A NUL byte anywhere makes the text no page: it is refused whole under every set of
// clean-ups, never cut short at the NUL.
TEST(Optimize, TextWithANulByteIsRefusedWhole) {
    for (const std::string& input :
         {"ab\0cd\r\nef"s, "\0abc"s, "abc\r\n\0"s, "\0"s, "<pre>\0</pre>"s}) {
        for (const Flags& flags : {none, defaults, all, keepingRendering(defaults)}) {
            SCOPED_TRACE(escaped(input));
            EXPECT_THROW(optimize(input, flags), ENulByteError);
        }
    }
}

// Pages whose comments sit between a "<" and what would make markup of it, alone, nested
// and over kept ranges, and pages whose kept ranges hold line breaks of their own.
const std::string pagesAtTheEdges[] = {
    "<<!-- -->b>",
    "<<!-- -->script>x<<!-- -->/script>\n<p>",
    "Text <<!-- x -->!-- y --> end\n",
    "<<<!-- -->!-- -->b>\n<<<<!-- -->!-- -->!-- -->pre>\n x\n",
    "<<!-- -->!-- <pre>x</pre> -->\n<<!-- -->!-- <a title=\"<!--\"> -->b",
    "<<!-- -->/pre>\n<<!-- -->textarea> a\n\n<!-- c --></textarea>",
    "<<!--a--><!--b-->pre>\n<!--\n-->\n",
    "\n<pre>a\r\nb</pre>\n",
    "<textarea>\r</textarea>\n\n<!-- c -->\r\n x",
    "a&#8203;\n\n<!-- c -->\nb\n<i\n&#x200b;>\n",
};

std::vector<std::string> keptTextOf(const std::string& page) {
    std::vector<std::string> kept;
    for (const KeptRange& range : findKeptRanges(page))
        kept.push_back(page.substr(range.begin, range.end - range.begin));
    return kept;
}

// What the browser showed as text stays text, and markup stays markup: the scanner finds
// in the page that comes out the same kept text as in the page that went in.
TEST(Optimize, TheScannerSeesThePageWrittenAsThePageRead) {
    for (const std::string& page : pagesAtTheEdges) {
        for (const Flags& flags : {keepingRendering(settledDefaults), keepingRendering(settledAll),
                                   keepingRendering(commentsOnly)}) {
            SCOPED_TRACE(escaped(page));
            const std::string written = optimize(page, flags);
            EXPECT_EQ(keptTextOf(written), keptTextOf(page)) << "written " << escaped(written);
        }
    }
}

// One run settles a page: a second one over what it wrote changes nothing.
TEST(Optimize, ARunKeepingTheRenderingSettlesThePage) {
    for (const std::string& page : pagesAtTheEdges) {
        for (const Flags& flags :
             {keepingRendering(settledDefaults), keepingRendering(settledAll)}) {
            SCOPED_TRACE(escaped(page));
            const std::string written = optimize(page, flags);
            EXPECT_EQ(escaped(optimize(written, flags)), escaped(written));
        }
    }
}

// A page kept from an unclosed pre or a plaintext to its end comes back byte for byte, and
// is known to: it is not written again, and a check passes it.
TEST(Optimize, APageKeptToItsEndComesBackAsLoaded) {
    for (const std::string page : {"<pre>\n a\n", "<PLAINTEXT>\r\n", "a\r\n<pre>x\r\n"}) {
        for (const Flags& flags :
             {keepingRendering(settledDefaults), keepingRendering(settledAll)}) {
            SCOPED_TRACE(escaped(page));
            WorkList list;
            const OptimizedPage optimized = optimizePage(list, page, flags);
            EXPECT_EQ(optimized.asLoaded, optimized.text == page);
        }
    }
}

TEST(Optimize, DefaultsAreTheTicksAtStart) {
    const OptimizeOptions options;
    EXPECT_TRUE(options.trim);
    EXPECT_TRUE(options.emptyLines);
    EXPECT_TRUE(options.comments);
    EXPECT_FALSE(options.lineBreaks);
}

// A range kept up to the page's end takes no line break after it, so such a page comes out
// as it went in although the text the clean-ups saw gained a line break; the list must say
// so, or a check would list the page as one to change after every run.
TEST(Optimize, APageEndingInAKeptRangeComesOutAsItWentIn) {
    for (const std::string& input : {"a\r\n<pre>x"s, "<!-- a --!>"s, "a\r\n<a title='<!--'>"s}) {
        WorkList list;
        const OptimizedPage page = optimizePage(list, input, keepingRendering(defaults));
        EXPECT_EQ(page.text, input) << escaped(input);
        EXPECT_TRUE(page.asLoaded) << escaped(input);
    }
}

// The restart-from-the-start reading is quadratic; these inputs would take minutes there
// and must give the same bytes here.
TEST(Optimize, ManyCommentsAndSeams) {
    std::string input;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        input += "x<!<!--a-->--b-->";
        expected += "x";
    }
    EXPECT_EQ(optimize(input,
                       {.trim = false, .emptyLines = false, .comments = true, .lineBreaks = false}),
              expected + "\r\n");
}

// A line of many comments between blanks: each removal looks at the blanks around it, which
// must not mean reading the whole line again each time.
TEST(Optimize, ManyCommentsOnOneBlankLine) {
    std::string line;
    for (int i = 0; i < 200000; ++i)
        line += " <!---->";
    for (const Flags& flags :
         {settledDefaults, settled({.trim = false, .emptyLines = true, .comments = true})})
        EXPECT_EQ(optimize("a\n" + line + " \nb", flags), "a\r\nb\r\n");
}

TEST(Optimize, ManyEmptyLines) {
    const std::string input = "a" + std::string(200000, '\n') + "b";
    EXPECT_EQ(optimize(input,
                       {.trim = false, .emptyLines = true, .comments = false, .lineBreaks = false}),
              "a\r\nb\r\n");
}

} // namespace

namespace {

// Every lone LF grows into CR LF, so the joined text keeps overtaking the bytes not read yet
// and they have to be moved back again and again.
TEST(Optimize, LinesThatAllGrow) {
    std::string input;
    std::string expected;
    for (int i = 0; i < 100000; ++i) {
        const std::string line = i % 3 == 0 ? "" : std::to_string(i);
        input += line + "\n";
        expected += line + "\r\n";
    }
    input += "last";
    expected += "last\r\n";
    EXPECT_EQ(
        optimize(input,
                 {.trim = false, .emptyLines = false, .comments = false, .lineBreaks = false}),
        expected);
}

} // namespace

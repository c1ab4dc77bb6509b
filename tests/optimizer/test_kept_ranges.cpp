/*
 * Checks findKeptRanges, which gives the stretches of a page that must stay byte for byte, as
 * half-open offset pairs. One table of small pages feeds two tests: one compares each page's kept
 * bytes with the expected text, and the other checks the shape of the ranges (in order, apart,
 * nonempty, inside the page). Multi-megabyte pages repeating a single shape pin the one range each
 * should keep. Every prefix of a mixed page is read to check that no range runs past a cut.
 */
#include "optimizer/kept_ranges.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The kept stretches of a page, each as its bytes, in order.
std::vector<std::string> keptOf(const std::string& page) {
    // Each range is turned into its bytes with substr(begin, end - begin), so expected results can
    // be written as text rather than offsets; a range of zero length would show as an empty
    // string.
    std::vector<std::string> kept;
    for (const KeptRange& range : findKeptRanges(page))
        kept.push_back(page.substr(range.begin, range.end - range.begin));
    return kept;
}

// One row of the shared table: what labels a failure, and kept lists the expected stretches in
// page order, left empty when nothing on the page is kept.
struct KeptCase {
    const char* what;
    std::string page;
    std::vector<std::string> kept;
};

using Kept = std::vector<std::string>;

// Both the content test and the shape test walk this table, so any row added here gets both
// checks. Worked example: in "x<pre>\n a\n\n</pre>y" the content starts after the 1-byte "x" and
// the 5-byte "<pre>", so the range is {6, 11}, the 5 bytes "\n a\n\n", and neither tag belongs to
// it.
const KeptCase keptCases[] = {
    {"a page without kept elements", "<p>a\n  b</p>\n<!-- c -->\n", {}},
    {"pre content, not its tags", "x<pre>\n a\n\n</pre>y", {"\n a\n\n"}},
    {"names in any case", "<PrE>a</pRe><SCRIPT>b</Script>", {"a", "b"}},
    {"every raw element",
     "<textarea>1</textarea><style>2</style><xmp>3</xmp><title>4</title><iframe>5</iframe>"
     "<noembed>6</noembed><noframes>7</noframes><noscript>8</noscript><listing>9</listing>",
     {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    {"plaintext to the end", "a<plaintext>b</plaintext>\nc", {"b</plaintext>\nc"}},
    {"a missing end tag keeps to the end", "<pre>a\n b", {"a\n b"}},
    {"an empty element keeps nothing", "<pre></pre><script></script>", {}},
    {"a longer name is another element", "<pres>a</pres><pre-x>b</pre-x><scripts>c", {}},
    {"attributes and a self-closing mark", "<pre class=x id='y' / >a</pre>", {"a"}},
    {"a > inside quotes ends no tag", "<pre title=\"a>b\" data-x='>'>c</pre>", {"c"}},
    {"a quote opens a value only after =", "<pre a\"b>c</pre>", {"c"}},
    {"an unquoted value holds quotes", "<pre a=b\"c>d</pre>", {"d"}},
    {"= before a name starts the name", "<pre =\"a>b\">c</pre>", {"b\">c"}},
    {"a / in a name ends it", "<pre a/=\"b>c\">d</pre>", {"c\">d"}},
    {"nested pre closes at the outer end tag", "<pre>a<pre>b</pre>c</pre>d", {"a<pre>b</pre>c"}},
    {"end tags inside pre's scripts do not count",
     "<pre>a<script>\"</pre>\"</script>b</pre>",
     {"a<script>\"</pre>\"</script>b"}},
    {"an end tag with none of its name open is ignored",
     "<listing>a</pre>b</listing>c",
     {"a</pre>b"}},
    {"an end tag closes what it holds", "<listing>a<pre>b</listing>c</pre>", {"a<pre>b"}},
    {"comments inside pre do not count", "<pre>a<!-- </pre> -->b</pre>", {"a<!-- </pre> -->b"}},
    {"a script ends only at a whole end tag", "<script>a</scripts> </script\n>b", {"a</scripts> "}},
    {"a script at the page's end", "<script>a</script", {"a</script"}},
    {"a script's escaped script",
     "<script><!--<script></script>--></script>",
     {"<!--<script></script>-->"}},
    {"an escape closed on its own dashes", "<script><!--><script></script>", {"<!--><script>"}},
    {"an escape that ends before the end tag",
     "<script><!--x--><script></script>",
     {"<!--x--><script>"}},
    {"a tag inside a comment is no tag", "<!-- <pre> -->a\n b", {}},
    {"a tag inside a tag's value is no tag", "<a title='<pre>'>a\n b", {}},
    {"conditional comments",
     "<!--[if IE]><p>a</p><![endif]--> <!--[if !IE]><!--><p>b</p><!--<![endif]-->",
     {"<!--[if IE]><p>a</p><![endif]-->", "<!--[if !IE]><!-->", "<!--<![endif]-->"}},
    {"a comment ended by --!>", "<!-- a --!> b -->", {"<!-- a --!>"}},
    {"comments that end on their own dashes go", "<!--><!---><!---->", {}},
    {"an opener inside a tag keeps the tag", "<a title=\"<!--\">x-->", {"<a title=\"<!--\">"}},
    {"an opener inside a doctype keeps the doctype", "<!DOCTYPE <!-- >x-->", {"<!DOCTYPE <!-- >"}},
    {"an opener as an attribute's name", "<a <!--x>y-->", {"<a <!--x>"}},
    {"an opener inside an end tag", "</a title='<!--'>y-->", {"</a title='<!--'>"}},
    {"many openers in one value make one range",
     "<a title='<!--<!--<!--<!--'>",
     {"<a title='<!--<!--<!--<!--'>"}},
    {"ranges one after the other make one",
     "<a title='<!--'><!-- a --!><a title='<!--'> <a title='<!--'>",
     {"<a title='<!--'><!-- a --!><a title='<!--'>", "<a title='<!--'>"}},
    {"a quoted value across lines keeps its tag, whichever line end parts them",
     "<input value=\"foo\n      bar\">\n<p\n  title='a\r\n  b'>c</p><a title='x\ry'>z</a>",
     {"<input value=\"foo\n      bar\">", "<p\n  title='a\r\n  b'>", "<a title='x\ry'>"}},
    {"breaks between attributes and unquoted values need no keeping",
     "<p\n  class=a\n  title=\"b\">\n  c</p>",
     {}},
    {"a tag across lines inside pre goes with pre's range",
     "<pre><a title=\"x\n y\">z</a></pre>",
     {"<a title=\"x\n y\">z</a>"}},
    {"a raw element's tag across lines and its content make one range",
     "<textarea title=\"a\nb\">c\n d</textarea>",
     {"<textarea title=\"a\nb\">c\n d"}},
    {"an inline style that keeps whitespace keeps the element's content",
     "<div style=\"white-space:pre-wrap\">line one\n    indented\n\nafter</div>\n  x",
     {"line one\n    indented\n\nafter"}},
    {"every white-space value that keeps whitespace, in any case and spacing",
     "<p style='color: red ; White-Space : Pre-Line '>1\n</p><span style=white-space:pre>2\n</span>"
     "<td style=\"white-space: break-spaces\">3\n</td><dd style='white-space:pre "
     "!important'>4\n</dd>"
     "<dt style=\"white-space-collapse: preserve\">5\n</dt><p style='white-space:var(--w)'>6\n</p>",
     {"1\n", "2\n", "3\n", "4\n", "5\n", "6\n"}},
    {"styles that collapse whitespace keep nothing",
     "<div style=\"white-space: normal\">1\n</div><p style='white-space:nowrap'>2\n</p>"
     "<p style='font-family: prestige; white-space:normal'>3\n</p><p "
     "title='white-space:pre'>4\n</p>"
     "<p style=''>5\n</p>",
     {}},
    {"svg text with xml:space",
     "<svg><text xml:space=\"preserve\">a\n  b</text>c</svg>",
     {"a\n  b"}},
    {"xml:space on the svg reaches its text",
     "<svg xml:space='preserve'><text>a\n b</text></svg>",
     {"<text>a\n b</text>"}},
    {"a self-closed svg element with xml:space holds nothing",
     "<svg><path xml:space=\"preserve\"/>a\n b</svg>",
     {}},
    {"an HTML element with a style stays open after />",
     "<div style=\"white-space:pre\"/>a\n b</div>",
     {"a\n b"}},
    {"a void element's style opens nothing", "<br style=\"white-space:pre\">a\n b", {}},
    {"an inner element of the same name does not end it",
     "<div style=\"white-space:pre\">a<div>b</div>c</div>d",
     {"a<div>b</div>c"}},
    {"without its end tag it is kept to the page's end",
     "<div style=\"white-space:pre\">a\n <div>b</div>",
     {"a\n <div>b</div>"}},
    {"a block's end tag closes what it holds",
     "<div style=\"white-space:pre\">a<pre>b<span>c</div>d</pre>e",
     {"a<pre>b<span>c"}},
    {"another end tag does not close through a block, however long its name",
     "<span style=\"white-space:pre\">a<p>b</span>c</p>d</span>e"
     "<span style=\"white-space:pre\">f<BlockQuote>g</span>h</blockquote>i</span>j",
     {"a<p>b</span>c</p>d", "f<BlockQuote>g</span>h</blockquote>i"}},
    {"a block's end tag does not close through a table",
     "<div style=\"white-space:pre\">a<table><tr><td>b</div>c</td></tr></table>d</div>e",
     {"a<table><tr><td>b</div>c</td></tr></table>d"}},
    {"a block's end tag does not close a styled formatting element the browser opens again",
     "<div style=\"white-space:pre\">a<b style=\"white-space:pre\">b</div>c</b>d</div>e",
     {"a<b style=\"white-space:pre\">b</div>c</b>d"}},
    {"an end tag is ignored where an object inside hides its element",
     "<pre>a<object>b</pre>c</object>d</pre>e",
     {"a<object>b</pre>c</object>d"}},
    {"a pre's end tag closes a styled element inside it",
     "<pre>a<div style=\"white-space:pre\">b</pre>c</div>",
     {"a<div style=\"white-space:pre\">b"}},
    {"an end tag of a name not open is ignored", "<pre>a</div></span>b</pre>", {"a</div></span>b"}},
    {"the body's end tag does not end the body's style",
     "<body style=\"white-space:pre\">a\n</body>\n b",
     {"a\n</body>\n b"}},
    {"an opener inside pre is kept with it",
     "<pre><a title=\"<!--\"></pre>",
     {"<a title=\"<!--\">"}},
    {"a lone < is text", "a < b <3 </ p> <> <?x <pre>?>y</pre>", {}},
};

// Whole vectors are compared, so a range that is missing, extra, split in two or out of order
// fails the row as well as one with the wrong bytes.
TEST(KeptRanges, KeepWhatTheBrowserShowsAsItStands) {
    for (const KeptCase& c : keptCases)
        EXPECT_EQ(keptOf(c.page), c.kept) << c.what;
}

// Rows whose contents already match can still hide overlapping, reversed or empty ranges; this
// test checks the offsets themselves.
TEST(KeptRanges, AreInOrderApartAndInsideThePage) {
    for (const KeptCase& c : keptCases) {
        // Starting at 0 lets the first range begin at the page's first byte, and the less-or-equal
        // test lets a range begin exactly where the one before it ended.
        std::size_t previousEnd = 0;
        for (const KeptRange& range : findKeptRanges(c.page)) {
            EXPECT_LE(previousEnd, range.begin) << c.what;
            // Strictly less: an empty range is never expected.
            EXPECT_LT(range.begin, range.end) << c.what;
            // end is one past the last kept byte, so it may equal the page's size but not exceed
            // it.
            EXPECT_LE(range.end, c.page.size()) << c.what;
            previousEnd = range.end;
        }
    }
}

// Reserving the full size once avoids repeated regrowth while building pages of several megabytes;
// zero times gives an empty page.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string page;
    page.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        page += piece;
    return page;
}

// npos can never be a real offset into a page, so it marks a row that expects no range at all.
constexpr std::size_t keptNothing = std::string::npos;

// A long page's expected result is at most one range, from keptFrom up to the page's size less
// leftAtEnd.
struct LongCase {
    const char* what;
    std::string page;
    std::size_t keptFrom;  // one range from there (after the first tag, say), or keptNothing
    std::size_t leftAtEnd; // the bytes after the range
};

// Pages of a few megabytes made of one shape over and over, which a reader that searches
// from each tag or comment to something far ahead (the page's end, the bottom of a deep
// stack) reads in hours; read with a bounded look at each byte, they take milliseconds.
// Each keeps one range at most, however many tags it holds.
TEST(KeptRanges, PagesMadeToStallAReaderAreReadInOnePass) {
    // With the 9-byte "<!-- --!>" repeated n times, the first page is about 3.6 MB.
    constexpr std::size_t n = 400000;
    // keptFrom is the length of the opening tag the range follows: "<pre>" is 5, "<script>" 8,
    // "<textarea>" 10, "<div style=white-space:pre>" 27 and "<span style=white-space:pre>" 28;
    // comment and tag cases start at 0. In the second row leftAtEnd is 3 because the final "-->"
    // stays outside the range.
    const LongCase cases[] = {
        {"comments ended by --!> with no -->", repeated("<!-- --!>", n), 0, 0},
        {"comments ended by --!> before one far -->", repeated("<!-- --!>", n) + "-->", 0, 3},
        {"pre elements, then end tags of listing", repeated("<pre>", n) + repeated("</listing>", n),
         5, 0},
        {"a styled span around paragraphs, then end tags of span",
         "<span style=white-space:pre>" + repeated("<p>", n / 8) + repeated("</span>", n), 28, 0},
        {"a styled div around a table, then end tags of div",
         "<div style=white-space:pre><table>" + repeated("</div>", n), 27, 0},
        {"nesting deeper than is followed keeps the rest of the page",
         repeated("<div style=white-space:pre>", n) + repeated("</div>", n) + "\n x", 27, 0},
        {"tags that hold an opener", repeated("<a title='<!--'>", n), 0, 0},
        {"one value of many openers", "<a title='" + repeated("<!--", n) + "'>", 0, 0},
        {"scripts without an end tag", repeated("<script>", n), 8, 0},
        {"escaped scripts without an end", repeated("<script><!--<script>", n), 8, 0},
        {"textareas without an end tag", repeated("<textarea>", n), 10, 0},
        {"openers without a closer", repeated("<!--", n), keptNothing, 0},
        {"values without a closing quote", repeated("<a b='", n), keptNothing, 0},
    };
    // Only the ranges are compared; nothing here measures time, so a reader that slows down shows
    // up only as a long-running test.
    for (const LongCase& c : cases) {
        std::vector<KeptRange> expected;
        // A keptNothing row leaves expected empty, so any range found fails it.
        if (c.keptFrom != keptNothing)
            expected.push_back({c.keptFrom, c.page.size() - c.leftAtEnd});
        // Equality on the whole vector also fails a page that yields many small ranges where one
        // long range is expected.
        EXPECT_EQ(findKeptRanges(c.page), expected) << c.what;
    }
}

// Every prefix of a page is read without a fault and keeps no byte beyond it: a tag or a
// comment cut off by the page's end.
TEST(KeptRanges, EveryCutOfAPageIsReadSafely) {
    // The page holds a tag with a quoted value, a conditional comment, an escaped script with a
    // nested script tag, and an opener inside a quoted value, so the cuts fall inside each kind of
    // construct.
    const std::string page = "<pre a='1'>x</pre><!--[if IE]>y<![endif]--><script><!--<script>"
                             "</script>--></script><a b=\"<!--\">";
    // The bound is inclusive, so both the empty page and the whole page are read along with every
    // cut in between.
    for (std::size_t size = 0; size <= page.size(); ++size) {
        const std::string cut = page.substr(0, size);
        // Only the upper bound is checked: a cut page may rightly keep other stretches than the
        // whole page does, so its contents are not compared.
        for (const KeptRange& range : findKeptRanges(cut))
            EXPECT_LE(range.end, cut.size()) << cut;
    }
}

} // namespace

#include "optimizer/kept_ranges.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The kept stretches of a page, each as its bytes, in order.
std::vector<std::string> keptOf(const std::string& page) {
    std::vector<std::string> kept;
    for (const KeptRange& range : findKeptRanges(page))
        kept.push_back(page.substr(range.begin, range.end - range.begin));
    return kept;
}

struct KeptCase {
    const char* what;
    std::string page;
    std::vector<std::string> kept;
};

using Kept = std::vector<std::string>;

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
    {"an opener inside a tag keeps its <", "<a title=\"<!--\">x-->", {"<"}},
    {"an opener inside a doctype keeps its <", "<!DOCTYPE <!-- >x-->", {"<"}},
    {"an opener inside pre is kept with it",
     "<pre><a title=\"<!--\"></pre>",
     {"<a title=\"<!--\">"}},
    {"a lone < is text", "a < b <3 </ p> <> <?x <pre>?>y</pre>", {}},
};

TEST(KeptRanges, KeepWhatTheBrowserShowsAsItStands) {
    for (const KeptCase& c : keptCases)
        EXPECT_EQ(keptOf(c.page), c.kept) << c.what;
}

TEST(KeptRanges, AreInOrderApartAndInsideThePage) {
    for (const KeptCase& c : keptCases) {
        std::size_t previousEnd = 0;
        for (const KeptRange& range : findKeptRanges(c.page)) {
            EXPECT_LE(previousEnd, range.begin) << c.what;
            EXPECT_LT(range.begin, range.end) << c.what;
            EXPECT_LE(range.end, c.page.size()) << c.what;
            previousEnd = range.end;
        }
    }
}

// Every prefix of a page is read without a fault and keeps no byte beyond it: a tag or a
// comment cut off by the page's end.
TEST(KeptRanges, EveryCutOfAPageIsReadSafely) {
    const std::string page = "<pre a='1'>x</pre><!--[if IE]>y<![endif]--><script><!--<script>"
                             "</script>--></script><a b=\"<!--\">";
    for (std::size_t size = 0; size <= page.size(); ++size) {
        const std::string cut = page.substr(0, size);
        for (const KeptRange& range : findKeptRanges(cut))
            EXPECT_LE(range.end, cut.size()) << cut;
    }
}

} // namespace

// The scanner of kept ranges against a real HTML5 parser (gumbo): for every element whose
// text the browser shows as it stands (pre, textarea, script, ..., and those whose style or
// xml:space keeps whitespace), the stretch between its start tag and its end tag, as the
// parser places them in the source, must lie inside a kept range, so must every tag with a
// quoted value across lines, and every "<!--" that the clean-ups may remove must open a
// comment of the parser's that ends where the removal ends. On real pages every kept range
// must be made of the parser's kept elements, comments and tags; on random pages built of
// tags, quotes, comments and raw text, keeping more than the parser is allowed (the scanner
// does not track scopes).

#include "optimizer/kept_ranges.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <gumbo.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ParserView {
    std::vector<KeptRange> keptElements;    // content of each kept element, in source order
    std::vector<KeptRange> comments;        // each comment, "<!--" through its end
    std::vector<KeptRange> tags;            // each start and end tag of an element
    std::vector<KeptRange> tagsAcrossLines; // those with a quoted value across lines
};

bool isKeptTag(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_PLAINTEXT:
        return true;
    default:
        return false;
    }
}

class ParserWalk {
  public:
    explicit ParserWalk(const std::string& page) : page_(page) {}

    void visit(const GumboNode* node) {
        if (node->type == GUMBO_NODE_COMMENT) {
            const GumboText& text = node->v.text;
            const char* const begin = text.original_text.data;
            view.comments.push_back(sourceOf(begin, begin + text.original_text.length));
            return;
        }
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            visitElement(node->v.element);
            children = &node->v.element.children;
        }
        if (children != nullptr)
            for (unsigned i = 0; i < children->length; ++i)
                visit(static_cast<const GumboNode*>(children->data[i]));
    }

    ParserView view;

  private:
    std::size_t offsetOf(const char* at) const {
        return static_cast<std::size_t>(at - page_.data());
    }

    // The parser's text of a token takes in a "</>" before it, which the tokenizer drops
    // without a token.
    KeptRange sourceOf(const char* begin, const char* end) const {
        std::size_t from = offsetOf(begin);
        while (page_.compare(from, 3, "</>") == 0)
            from += 3;
        return {from, offsetOf(end)};
    }

    void visitElement(const GumboElement& element) {
        // Elements that the parser made up have no start tag in the source.
        if (element.original_tag.length == 0)
            return;
        visitTags(element);
        const bool keptByName =
            element.tag_namespace == GUMBO_NAMESPACE_HTML && isKeptTag(element.tag);
        if (!keptByName && !keepsWhitespace(element))
            return;
        const std::size_t begin = offsetOf(element.original_tag.data) + element.original_tag.length;
        const std::size_t end = element.original_end_tag.length > 0
                                    ? offsetOf(element.original_end_tag.data)
                                    : std::max<std::size_t>(begin, element.end_pos.offset);
        if (begin < end)
            view.keptElements.push_back({begin, std::min(end, page_.size())});
    }

    void visitTags(const GumboElement& element) {
        const GumboStringPiece& start = element.original_tag;
        const KeptRange tag = sourceOf(start.data, start.data + start.length);
        view.tags.push_back(tag);
        if (hasValueAcrossLines(element))
            view.tagsAcrossLines.push_back(tag);
        const GumboStringPiece& end = element.original_end_tag;
        if (end.length > 0)
            view.tags.push_back(sourceOf(end.data, end.data + end.length));
    }

    static bool hasValueAcrossLines(const GumboElement& element) {
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            const std::string_view value(attribute->original_value.data,
                                         attribute->original_value.length);
            if (value.find_first_of("\r\n") != std::string_view::npos)
                return true;
        }
        return false;
    }

    // white-space: pre, pre-wrap, pre-line, break-spaces, or xml:space="preserve", read
    // from the parser's attribute values with the blanks taken out.
    static bool keepsWhitespace(const GumboElement& element) {
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            std::string value;
            for (const char* c = attribute->value; *c != '\0'; ++c)
                if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != '\f')
                    value += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            const std::string name = attribute->name;
            if (name == "style" && (value.find("white-space:pre") != std::string::npos ||
                                    value.find("white-space:break-spaces") != std::string::npos))
                return true;
            if (name == "xml:space" && value == "preserve")
                return true;
        }
        return false;
    }

    const std::string& page_;
};

ParserView parse(const std::string& page) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    ParserWalk walk(page);
    walk.visit(output->document);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    const auto byBegin = [](const KeptRange& a, const KeptRange& b) { return a.begin < b.begin; };
    std::sort(walk.view.keptElements.begin(), walk.view.keptElements.end(), byBegin);
    std::sort(walk.view.tags.begin(), walk.view.tags.end(), byBegin);
    return walk.view;
}

bool covers(const std::vector<KeptRange>& kept, const KeptRange& range) {
    return std::any_of(kept.begin(), kept.end(), [&](const KeptRange& k) {
        return k.begin <= range.begin && range.end <= k.end;
    });
}

bool insideKept(const std::vector<KeptRange>& kept, std::size_t at) {
    return std::any_of(kept.begin(), kept.end(),
                       [&](const KeptRange& k) { return k.begin <= at && at < k.end; });
}

// What the clean-ups remove from an opener: through the first "-->" from its dashes on.
std::size_t removalEnd(const std::string& page, std::size_t opener) {
    const std::size_t arrow = page.find("-->", opener + 2);
    return arrow == std::string::npos ? std::string::npos : arrow + 3;
}

// The parser's kept elements, comments and tags, by where they begin.
std::vector<KeptRange> piecesOf(const ParserView& parser) {
    std::vector<KeptRange> pieces = parser.keptElements;
    pieces.insert(pieces.end(), parser.comments.begin(), parser.comments.end());
    pieces.insert(pieces.end(), parser.tags.begin(), parser.tags.end());
    std::sort(pieces.begin(), pieces.end(),
              [](const KeptRange& a, const KeptRange& b) { return a.begin < b.begin; });
    return pieces;
}

// Whether a kept range is made of such pieces, one right after the other.
bool isMadeOfPieces(const std::vector<KeptRange>& pieces, const KeptRange& range) {
    std::size_t at = range.begin;
    while (at < range.end) {
        auto piece =
            std::lower_bound(pieces.begin(), pieces.end(), at,
                             [](const KeptRange& p, std::size_t b) { return p.begin < b; });
        std::size_t pieceEnd = at;
        for (; piece != pieces.end() && piece->begin == at; ++piece)
            if (piece->end <= range.end)
                pieceEnd = std::max(pieceEnd, piece->end);
        if (pieceEnd == at)
            return false;
        at = pieceEnd;
    }
    return true;
}

struct Differences {
    std::vector<std::string> missed; // shown by the parser as it stands, not kept
    std::vector<std::string> extra;  // kept, not made of the parser's kept pieces
};

Differences compare(const std::string& page) {
    const ParserView parser = parse(page);
    const std::vector<KeptRange> kept = findKeptRanges(page);
    Differences found;
    auto excerpt = [&](std::size_t begin, std::size_t end) {
        return std::to_string(begin) + ": " +
               page.substr(begin, std::min<std::size_t>(end - begin, 60));
    };
    for (const KeptRange& element : parser.keptElements)
        if (!covers(kept, element))
            found.missed.push_back("element " + excerpt(element.begin, element.end));
    for (const KeptRange& tag : parser.tagsAcrossLines)
        if (!covers(kept, tag))
            found.missed.push_back("tag " + excerpt(tag.begin, tag.end));
    // The openers as the comment removal meets them: a "<!--" inside a removed comment goes
    // with it.
    for (std::size_t opener = page.find("<!--"); opener != std::string::npos;) {
        if (insideKept(kept, opener)) {
            opener = page.find("<!--", opener + 1);
            continue;
        }
        const std::size_t end = removalEnd(page, opener);
        if (end == std::string::npos)
            break; // an unclosed comment stays, and the rest of the page with it
        const bool parserComment =
            std::any_of(parser.comments.begin(), parser.comments.end(),
                        [&](const KeptRange& c) { return c.begin == opener && c.end == end; });
        if (!parserComment)
            found.missed.push_back("comment " + excerpt(opener, end));
        opener = page.find("<!--", end);
    }
    const std::vector<KeptRange> pieces = piecesOf(parser);
    for (const KeptRange& range : kept)
        if (!isMadeOfPieces(pieces, range))
            found.extra.push_back(excerpt(range.begin, range.end));
    return found;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(KeptRangesAgainstParser, RealPagesMatchExactly) {
    int pages = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BRISKLET_REAL_PAGES)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".html")
            continue;
        ++pages;
        const Differences found = compare(readFile(entry.path()));
        EXPECT_TRUE(found.missed.empty()) << entry.path() << "\n" << found.missed.front();
        EXPECT_TRUE(found.extra.empty()) << entry.path() << "\n" << found.extra.front();
    }
    ASSERT_GT(pages, 0) << "no pages under " << BRISKLET_REAL_PAGES
                        << "; scripts/install-deps installs sqlite3-doc";
    std::cout << pages << " real pages compared with the parser\n";
}

// Pieces that make tokenizing hard, and none of the known limits: no select, which makes
// the browser ignore the start tags of raw elements, and no SVG or MathML. Tables, object
// and template change what an end tag closes; a </div> may close a pre opened inside the
// div, and then more is kept than needed.
const char* const pieces[] = {
    "<pre>",
    "</pre>",
    "<PRE class=\"a>b\">",
    "<listing>",
    "</listing>",
    "<textarea>",
    "</textarea>",
    "<TEXTAREA x='</textarea>'>",
    "<title>",
    "</title>",
    "<style>",
    "</style>",
    "<xmp>",
    "</xmp>",
    "<iframe>",
    "</iframe>",
    "<noembed>",
    "</noembed>",
    "<noframes>",
    "</noframes>",
    "<script>",
    "</script>",
    "</SCRIPT >",
    "</script",
    "<script type=x>",
    "<plaintext>",
    "<p>",
    "</p>",
    "<div>",
    "</span>",
    "<span title='",
    "<object>",
    "</object>",
    "<table>",
    "</table>",
    "<td>",
    "</td>",
    "<template>",
    "</template>",
    "<span style='White-Space : Pre'>",
    "<div style=\"color:red;white-space:pre-wrap\">",
    "</div>",
    "<code xml:space=preserve>", // not <text>: gumbo ends an unknown element at any
    "</code>",                   // unknown end tag

    "<p title=\"a\n  b\">",
    "<i title='x\r\n'>",
    "<br/>",
    "<img src=a>",
    "<!--",
    "-->",
    "--!>",
    "<!-->",
    "<!--->",
    "[if IE]>",
    "<![endif]",
    "<!DOCTYPE html>",
    "<!",
    "<?x ",
    "</ x>",
    "</>",
    "<",
    ">",
    "/",
    "=",
    "\"",
    "'",
    "-",
    "--",
    " ",
    "\n",
    "\r\n",
    "\t",
    "text",
    "a=b",
    "x",
    "<scr",
    "ipt>",
    "pre",
};

std::string randomPage(std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> length(1, 40);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::string page;
    for (std::size_t i = length(random); i > 0; --i)
        page += pieces[piece(random)];
    return page;
}

TEST(KeptRangesAgainstParser, RandomPagesMissNothing) {
    std::mt19937 random(20261213);
    int missing = 0;
    for (int i = 0; i < 40000; ++i) {
        const std::string page = randomPage(random);
        const Differences found = compare(page);
        if (!found.missed.empty() && ++missing <= 5)
            ADD_FAILURE() << "page: " << page << "\n" << found.missed.front();
    }
    EXPECT_EQ(missing, 0);
}

} // namespace

#include "optimizer/kept_ranges.h"

#include "base/ascii_case.h"
#include "optimizer/open_elements.h"
#include "optimizer/text_edits.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// What a byte does inside a tag. Names and unquoted values are read a byte at a time; one
// look-up in a table tells whether a byte ends them, where a chain of comparisons costs
// several branches per byte.
enum ByteClass : unsigned char {
    Blank = 1,              // ends names and unquoted values
    EndsTagName = 2,        // a blank, "/" or ">"
    EndsAttributeName = 4,  // a blank, "/", ">" or "="
    EndsUnquotedValue = 8,  // a blank or ">"
    BetweenAttributes = 16, // a blank or "/"
};

constexpr std::array<unsigned char, 256> byteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const char blank : {' ', '\t', '\n', '\f', '\r'})
        classes[static_cast<unsigned char>(blank)] =
            Blank | EndsTagName | EndsAttributeName | EndsUnquotedValue | BetweenAttributes;
    classes['/'] = EndsTagName | EndsAttributeName | BetweenAttributes;
    classes['>'] = EndsTagName | EndsAttributeName | EndsUnquotedValue;
    classes['='] = EndsAttributeName;
    return classes;
}();

bool isOf(char c, ByteClass byteClass) {
    return (byteClasses[static_cast<unsigned char>(c)] & byteClass) != 0;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerName) {
    if (text.size() != lowerName.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lowerAsciiByte(text[i]) != lowerName[i])
            return false;
    return true;
}

bool containsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    for (std::size_t at = 0; at + lowerWord.size() <= text.size(); ++at)
        if (equalsIgnoringCase(text.substr(at, lowerWord.size()), lowerWord))
            return true;
    return false;
}

std::string_view withoutBlanksAround(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// How the tokenizer reads what follows a start tag.
enum class Content {
    Markup,     // tags and comments, as anywhere
    Pre,        // tags and comments, kept up to the matching end tag
    RawText,    // text up to the end tag of the same name
    ScriptData, // raw text in which "<!--" ... "-->" hides "<script>" ... "</script>"
    ToTheEnd,   // text up to the page's end
};

struct ElementRule {
    std::string_view name;
    Content content;
};

// In order of length, so that a name is compared only with the few of its own length.
constexpr std::array<ElementRule, 12> keptElements{{
    {"pre", Content::Pre},
    {"xmp", Content::RawText},
    {"title", Content::RawText},
    {"style", Content::RawText},
    {"iframe", Content::RawText},
    {"script", Content::ScriptData},
    {"listing", Content::Pre},
    {"noembed", Content::RawText},
    {"textarea", Content::RawText},
    {"noframes", Content::RawText},
    {"noscript", Content::RawText},
    {"plaintext", Content::ToTheEnd},
}};

constexpr ElementRule markup{{}, Content::Markup};

// The rule of the element named name, in any case; markup for every other name. Most
// tags (a, p, span, div, ...) name no kept element: the length and the first letter part
// them from the kept names before any name is compared.
const ElementRule& ruleOf(std::string_view name) {
    if (name.size() < keptElements.front().name.size())
        return markup;
    const char first = lowerAsciiByte(name.front());
    for (const ElementRule& rule : keptElements) {
        if (rule.name.size() > name.size())
            break;
        if (rule.name.size() == name.size() && rule.name.front() == first &&
            equalsIgnoringCase(name, rule.name))
            return rule;
    }
    return markup;
}

// Elements without content: their start tag opens nothing, whatever its style says.
bool isVoidElement(std::string_view name) {
    static constexpr std::array<std::string_view, 15> voids{
        "area",   "base", "br",   "col",   "embed",  "hr",    "img", "input",
        "keygen", "link", "meta", "param", "source", "track", "wbr"};
    return std::any_of(voids.begin(), voids.end(),
                       [&](std::string_view v) { return equalsIgnoringCase(name, v); });
}

// Whether a white-space value shows spaces or line breaks as they stand: pre, pre-wrap,
// pre-line, break-spaces, and the longhand's preserve, preserve-breaks, preserve-spaces;
// also a variable, which may stand for any of them. Any other word that holds "pre"
// counts too, which keeps more than needed, never less.
bool valueKeepsWhitespace(std::string_view value) {
    return containsIgnoringCase(value, "pre") || containsIgnoringCase(value, "break-spaces") ||
           containsIgnoringCase(value, "var(");
}

// Whether an inline style sets white-space (or its longhand white-space-collapse) to keep
// whitespace. Declarations part at ";", a property and its value at ":", blanks around
// either, names in any case.
bool styleKeepsWhitespace(std::string_view style) {
    while (!style.empty()) {
        const std::size_t semicolon = style.find(';');
        const std::string_view declaration = style.substr(0, semicolon);
        style = semicolon == npos ? std::string_view{} : style.substr(semicolon + 1);
        const std::size_t colon = declaration.find(':');
        if (colon == npos)
            continue;
        const std::string_view property = withoutBlanksAround(declaration.substr(0, colon));
        if ((equalsIgnoringCase(property, "white-space") ||
             equalsIgnoringCase(property, "white-space-collapse")) &&
            valueKeepsWhitespace(declaration.substr(colon + 1)))
            return true;
    }
    return false;
}

// Whether name (given in lower case) stands at at in any ASCII case and ends there as a
// tag's name ends: on a byte after it that is one of the tokenizer's five blanks (space,
// tab, LF, FF, CR), "/" or ">". A name that the page ends on is not ended, so it is text.
bool isNameAt(std::string_view page, std::size_t at, std::string_view name) {
    const std::size_t after = at + name.size();
    return after < page.size() && equalsIgnoringCase(page.substr(at, name.size()), name) &&
           (isSpace(page[after]) || page[after] == '/' || page[after] == '>');
}

// Whether an end tag named name begins at at: "</" + the name in any case + a blank, "/"
// or ">". Without that last byte it is text ("</scripts>", a "</script" at the page's end).
bool isEndTagOf(std::string_view page, std::size_t at, std::string_view name) {
    return at + 1 < page.size() && page[at + 1] == '/' && isNameAt(page, at + 2, name);
}

// The distances between the bytes looked for are short (from one tag to the next, across
// a quoted value), where a call of memchr costs more than the search; 16 bytes are
// compared at a time in line.
std::size_t findByte(std::string_view page, std::size_t from, char byte) {
    const char* at = page.data() + std::min(from, page.size());
    const char* const end = page.data() + page.size();
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(byte);
    for (; end - at >= 16; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)))
            return static_cast<std::size_t>(at - page.data()) +
                   static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(found)));
    }
#endif
    for (; at < end; ++at)
        if (*at == byte)
            return static_cast<std::size_t>(at - page.data());
    return npos;
}

// The first of three bytes at or after from, 16 bytes compared at a time as in findByte:
// one pass over a quoted value finds its closing quote and any line break before it.
std::size_t findAnyOf(std::string_view page, std::size_t from, char a, char b, char c) {
    const char* at = page.data() + std::min(from, page.size());
    const char* const end = page.data() + page.size();
#if defined(__SSE2__)
    const __m128i wantedA = _mm_set1_epi8(a);
    const __m128i wantedB = _mm_set1_epi8(b);
    const __m128i wantedC = _mm_set1_epi8(c);
    for (; end - at >= 16; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, wantedA), _mm_cmpeq_epi8(chunk, wantedB)),
            _mm_cmpeq_epi8(chunk, wantedC));
        if (const int found = _mm_movemask_epi8(hits))
            return static_cast<std::size_t>(at - page.data()) +
                   static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(found)));
    }
#endif
    for (; at < end; ++at)
        if (*at == a || *at == b || *at == c)
            return static_cast<std::size_t>(at - page.data());
    return npos;
}

// The first end tag of name at or after from, or the page's size.
std::size_t findEndTag(std::string_view page, std::size_t from, std::string_view name) {
    for (std::size_t lt = findByte(page, from, '<'); lt != npos; lt = findByte(page, lt + 1, '<'))
        if (isEndTagOf(page, lt, name))
            return lt;
    return page.size();
}

std::size_t findArrow(std::string_view page, std::size_t from) {
    return page.find("-->", from);
}

std::size_t findOpener(std::string_view page, std::size_t from) {
    if (from >= page.size())
        return npos;
    const std::size_t found = findCommentOpener(page.substr(from));
    return found == npos ? npos : from + found;
}

// The first place at or after a position where find finds its text, remembered while the
// positions asked for do not pass it. They only grow as the page is read, so each search
// starts beyond the last one's find, and the page is searched once over, however many
// comments or tags ask: a search from each of them to a far find would read the page once
// per asker.
class ForwardSearch {
  public:
    using Find = std::size_t (*)(std::string_view, std::size_t);
    ForwardSearch(std::string_view page, Find find) : page_(page), find_(find) {}

    std::size_t from(std::size_t at) {
        if (!searched_ || found_ < at) {
            found_ = find_(page_, at);
            searched_ = true;
        }
        return found_;
    }

  private:
    std::string_view page_;
    Find find_;
    std::size_t found_ = 0;
    bool searched_ = false;
};

// Script data as the tokenizer reads it: after "<!--", a "<script" starts a stretch in
// which "</script>" does not end the script, up to the next "</script" or "-->".
class ScriptReader {
  public:
    explicit ScriptReader(std::string_view page) : page_(page) {}

    // Reads up to the plain end tag, and once more through the escapes when an opener
    // comes before it; the escapes can only move the end further, so both reads stop
    // within the script.
    std::size_t findEnd(std::size_t from) {
        const std::size_t plainEnd = findEndTag(page_, from, "script");
        if (page_.substr(from, plainEnd - from).find("<!--") == npos)
            return plainEnd;
        return findEndThroughEscapes(from);
    }

  private:
    enum class State { Data, Escaped, DoubleEscaped };

    std::size_t findEndThroughEscapes(std::size_t at) {
        State state = State::Data;
        while (at < page_.size()) {
            const char c = page_[at];
            if (state != State::Data && page_.compare(at, 3, "-->") == 0) {
                state = State::Data;
                at += 3;
            } else if (c != '<') {
                ++at;
            } else if (state != State::DoubleEscaped && isEndTagOf(page_, at, "script")) {
                return at;
            } else if (state == State::Data && page_.compare(at, 4, "<!--") == 0) {
                state = State::Escaped;
                at += 2; // its dashes may close it at once: "<!-->"
            } else if (state == State::Escaped && isNameAt(page_, at + 1, "script")) {
                state = State::DoubleEscaped;
                at += 7;
            } else if (state == State::DoubleEscaped && page_.compare(at + 1, 1, "/") == 0 &&
                       isNameAt(page_, at + 2, "script")) {
                state = State::Escaped;
                at += 8;
            } else {
                ++at;
            }
        }
        return page_.size();
    }

    std::string_view page_;
};

// What reading a tag's attributes tells.
struct TagReading {
    std::size_t end = 0;           // just after its ">", or the page's size
    bool valueAcrossLines = false; // a quoted value holds a line break
    bool styleKeepsSpace = false;  // a style attribute sets white-space to keep it
    bool preservesSpace = false;   // xml:space="preserve"
    bool selfClosing = false;      // "/>" ends it
};

class PageScanner {
  public:
    explicit PageScanner(std::string_view page)
        : page_(page), arrows_(page, findArrow), openers_(page, findOpener) {}

    std::vector<KeptRange> run() {
        std::size_t at = findByte(page_, 0, '<');
        while (at != npos && at < page_.size())
            at = findByte(page_, readMarkup(at), '<');
        if (inKeptElement())
            keep(keptElementBegin_, page_.size());
        return std::move(kept_);
    }

  private:
    bool inKeptElement() const { return !open_.empty(); }

    // Returns where the text goes on: at the page's end when the nesting is too deep to
    // follow, the stretch then kept to there.
    std::size_t openKeptElement(std::string_view name, std::size_t contentBegin) {
        if (!inKeptElement())
            keptElementBegin_ = contentBegin;
        if (open_.isFull())
            return page_.size();
        open_.open(name);
        return contentBegin;
    }

    void closeKeptElement(std::string_view name, std::size_t endTagAt) {
        if (open_.close(name) && open_.empty())
            keep(keptElementBegin_, endTagAt);
    }

    // A range that begins where the last one ends extends it, so that a page of kept tags
    // or comments one after the other costs one range, not one each. Ranges parted by
    // anything stay apart: the clean-ups may change what parts them.
    void keep(std::size_t begin, std::size_t end) {
        if (begin >= end)
            return;
        if (!kept_.empty() && kept_.back().end == begin)
            kept_.back().end = end;
        else
            kept_.push_back({begin, end});
    }

    // Reads the markup that starts with the "<" at at; returns where the text goes on.
    std::size_t readMarkup(std::size_t at) {
        const std::size_t next = at + 1;
        if (next >= page_.size())
            return page_.size();
        const char c = page_[next];
        if (c == '!')
            return page_.compare(next, 3, "!--") == 0 ? readComment(at) : readBogusComment(at);
        if (c == '?')
            return readBogusComment(at);
        if (isAsciiLetter(c))
            return readStartTag(at);
        if (c == '/')
            return readEndTagOpen(at);
        return next;
    }

    std::size_t readEndTagOpen(std::size_t at) {
        const std::size_t next = at + 2;
        if (next >= page_.size())
            return page_.size();
        if (page_[next] == '>')
            return next + 1;
        if (!isAsciiLetter(page_[next]))
            return readBogusComment(at);
        const std::size_t nameEnd = tagNameEnd(next);
        const std::size_t end = readTag(at, nameEnd).end;
        if (inKeptElement())
            closeKeptElement(page_.substr(next, nameEnd - next), at);
        return end;
    }

    std::size_t readStartTag(std::size_t at) {
        const std::size_t nameEnd = tagNameEnd(at + 1);
        const TagReading tag = readTag(at, nameEnd);
        const std::size_t end = tag.end;
        if (end >= page_.size())
            return page_.size();
        const std::string_view name = page_.substr(at + 1, nameEnd - at - 1);
        const ElementRule& rule = ruleOf(name);
        switch (rule.content) {
        case Content::Markup:
            if (keepsItsWhitespace(name, tag) || (inKeptElement() && open_.follows(name)))
                return openKeptElement(name, end);
            return end;
        case Content::Pre:
            return openKeptElement(name, end);
        case Content::RawText:
            return keepContent(end, findEndTag(page_, end, rule.name));
        case Content::ScriptData:
            return keepContent(end, ScriptReader(page_).findEnd(end));
        case Content::ToTheEnd:
            return keepContent(end, page_.size());
        }
        return end;
    }

    // A style's white-space keeps an element open in HTML, which ignores "/>"; xml:space
    // counts in SVG, where "/>" closes the element.
    static bool keepsItsWhitespace(std::string_view name, const TagReading& tag) {
        return (tag.styleKeepsSpace || (tag.preservesSpace && !tag.selfClosing)) &&
               !isVoidElement(name);
    }

    std::size_t keepContent(std::size_t begin, std::size_t end) {
        if (!inKeptElement())
            keep(begin, end);
        return end;
    }

    std::size_t tagNameEnd(std::size_t from) const { return skipWhile(from, EndsTagName, false); }

    // The first place at or after from whose byte is (or is not) of byteClass.
    std::size_t skipWhile(std::size_t from, ByteClass byteClass, bool isOfClass) const {
        std::size_t at = from;
        while (at < page_.size() && isOf(page_[at], byteClass) == isOfClass)
            ++at;
        return at;
    }

    // A tag that holds a "<!--" (the browser reads no comment there) or a quoted value
    // across lines (the browser takes its blanks and breaks as they stand) is kept whole,
    // so that neither a comment search nor a trim or a join reaches inside.
    TagReading readTag(std::size_t at, std::size_t nameEnd) {
        const TagReading tag =
            endsAtItsName(nameEnd) ? TagReading{.end = nameEnd + 1} : readAttributes(nameEnd);
        if (!inKeptElement() && (tag.valueAcrossLines || holdsOpener(at + 1, tag.end)))
            keep(at, tag.end);
        return tag;
    }

    // Most tags (<p>, </span>, <li>) have no attributes: told at once, they cost no reading.
    bool endsAtItsName(std::size_t nameEnd) const {
        return nameEnd < page_.size() && page_[nameEnd] == '>';
    }

    bool holdsOpener(std::size_t from, std::size_t to) { return openers_.from(from) < to; }

    // The attributes read as the tokenizer reads them. Between attributes a "/" is a
    // self-closing mark (when ">" follows at once) or a stray byte; a name may begin with
    // "=" or a quote; after it, blanks and "=" lead to a value, which a quote opens only
    // as its first byte, and which then hides every ">" up to the closing quote.
    TagReading readAttributes(std::size_t from) const {
        TagReading tag;
        const auto endingAt = [&tag](std::size_t end) {
            tag.end = end;
            return tag;
        };
        std::size_t at = from;
        const std::size_t size = page_.size();
        for (;;) {
            const std::size_t attributeAt = skipWhile(at, BetweenAttributes, true);
            tag.selfClosing = attributeAt > at && page_[attributeAt - 1] == '/';
            at = attributeAt;
            if (at == size)
                return endingAt(size);
            if (page_[at] == '>')
                return endingAt(at + 1);
            const std::size_t nameBegin = at;
            at = skipWhile(at + 1, EndsAttributeName, false);
            const std::string_view name = page_.substr(nameBegin, at - nameBegin);
            at = skipWhile(at, Blank, true);
            if (at == size || page_[at] != '=')
                continue;
            at = skipWhile(at + 1, Blank, true);
            if (at == size)
                return endingAt(size);
            std::size_t valueBegin = at;
            std::size_t valueEnd = 0;
            if (page_[at] == '"' || page_[at] == '\'') {
                valueEnd = findClosingQuote(++valueBegin, page_[at], tag);
                if (valueEnd == npos)
                    return endingAt(size);
                at = valueEnd + 1;
            } else {
                at = skipWhile(at, EndsUnquotedValue, false);
                valueEnd = at;
            }
            noteAttribute(tag, name, page_.substr(valueBegin, valueEnd - valueBegin));
        }
    }

    // The quote that closes a value; a line break on the way is noted in the same pass.
    // An unquoted value ends at a blank, so only a quoted one can hold a line break.
    std::size_t findClosingQuote(std::size_t from, char quote, TagReading& tag) const {
        std::size_t found = findAnyOf(page_, from, quote, '\n', '\r');
        if (found != npos && page_[found] != quote) {
            tag.valueAcrossLines = true;
            found = findByte(page_, found, quote);
        }
        return found;
    }

    static void noteAttribute(TagReading& tag, std::string_view name, std::string_view value) {
        if (equalsIgnoringCase(name, "style") && styleKeepsWhitespace(value))
            tag.styleKeepsSpace = true;
        if (equalsIgnoringCase(name, "xml:space") && equalsIgnoringCase(value, "preserve"))
            tag.preservesSpace = true;
    }

    // "<!" not followed by "--", "<?" and "</" followed by no letter: up to the next ">".
    // One that holds a "<!--" is kept whole, as a tag is.
    std::size_t readBogusComment(std::size_t at) {
        const std::size_t gt = findByte(page_, at + 2, '>');
        const std::size_t end = gt == npos ? page_.size() : gt + 1;
        if (!inKeptElement() && holdsOpener(at + 1, end))
            keep(at, end);
        return end;
    }

    // A comment ends at the first "-->", which may share the opener's dashes ("<!-->"),
    // or at "--!>"; without either it runs to the page's end.
    std::size_t readComment(std::size_t at) {
        const std::size_t arrow = arrows_.from(at + 2);
        const std::size_t bang = findBangCloser(at, arrow);
        if (arrow == npos && bang == npos)
            return page_.size();
        if (bang < arrow) {
            keepContent(at, bang + 4);
            return bang + 4;
        }
        const std::size_t end = arrow + 3;
        if (isConditional(at, arrow))
            keepContent(at, end);
        return end;
    }

    // A "--!>" before the arrow; the search stops there, so that a page of many comments
    // is still read once.
    std::size_t findBangCloser(std::size_t at, std::size_t arrow) const {
        const std::size_t from = at + 4;
        if (arrow != npos && arrow < from)
            return npos;
        const std::size_t searched = arrow == npos ? npos : arrow + 3 - from;
        const std::size_t found = page_.substr(std::min(from, page_.size()), searched).find("--!>");
        return found == npos ? npos : from + found;
    }

    bool isConditional(std::size_t at, std::size_t arrow) const {
        const std::size_t textBegin = std::min(at + 4, arrow);
        const std::string_view text = page_.substr(textBegin, arrow - textBegin);
        return text.starts_with("[if") || text.ends_with("<![endif]");
    }

    std::string_view page_;
    std::vector<KeptRange> kept_;
    OpenElements open_;
    std::size_t keptElementBegin_ = 0;
    ForwardSearch arrows_;  // the next "-->"
    ForwardSearch openers_; // the next "<!--"
};

} // namespace

std::vector<KeptRange> findKeptRanges(std::string_view page) {
    return PageScanner(page).run();
}

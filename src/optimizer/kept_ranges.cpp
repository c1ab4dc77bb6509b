#include "optimizer/kept_ranges.h"

#include "optimizer/text_edits.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerName) {
    if (text.size() != lowerName.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lowered(text[i]) != lowerName[i])
            return false;
    return true;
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

constexpr std::array<ElementRule, 12> keptElements{{
    {"pre", Content::Pre},
    {"listing", Content::Pre},
    {"textarea", Content::RawText},
    {"title", Content::RawText},
    {"style", Content::RawText},
    {"xmp", Content::RawText},
    {"iframe", Content::RawText},
    {"noembed", Content::RawText},
    {"noframes", Content::RawText},
    {"noscript", Content::RawText},
    {"script", Content::ScriptData},
    {"plaintext", Content::ToTheEnd},
}};

constexpr std::size_t longestKeptName = 9;

constexpr ElementRule markup{{}, Content::Markup};

// The rule of the element named name, in any case; markup for every other name.
const ElementRule& ruleOf(std::string_view name) {
    if (name.size() < 3 || name.size() > longestKeptName)
        return markup;
    for (const ElementRule& rule : keptElements)
        if (equalsIgnoringCase(name, rule.name))
            return rule;
    return markup;
}

// Whether an end tag named name begins at at: "</" + the name in any case + a blank, "/"
// or ">". Without that last byte it is text ("</scripts>", a "</script" at the page's end).
// Whether the letters at at spell name followed by a blank, "/" or ">".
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

// The first end tag of name at or after from, or the page's size.
std::size_t findEndTag(std::string_view page, std::size_t from, std::string_view name) {
    for (std::size_t lt = findByte(page, from, '<'); lt != npos; lt = findByte(page, lt + 1, '<'))
        if (isEndTagOf(page, lt, name))
            return lt;
    return page.size();
}

// Script data as the tokenizer reads it: after "<!--", a "<script" starts a stretch in
// which "</script>" does not end the script, up to the next "</script" or "-->".
class ScriptReader {
  public:
    explicit ScriptReader(std::string_view page) : page_(page) {}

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

class PageScanner {
  public:
    explicit PageScanner(std::string_view page) : page_(page) {}

    std::vector<KeptRange> run() {
        std::size_t at = findByte(page_, 0, '<');
        while (at != npos && at < page_.size())
            at = findByte(page_, readMarkup(at), '<');
        if (inPre())
            keep(preContentBegin_, page_.size());
        return std::move(kept_);
    }

  private:
    bool inPre() const { return !openPres_.empty(); }

    // An end tag closes the innermost open element of its name and every one inside it; an
    // end tag with none open is ignored.
    void closePre(bool isListing, std::size_t endTagAt) {
        const auto open = std::find(openPres_.rbegin(), openPres_.rend(), isListing);
        if (open == openPres_.rend())
            return;
        openPres_.erase(std::prev(open.base()), openPres_.end());
        if (openPres_.empty())
            keep(preContentBegin_, endTagAt);
    }

    void keep(std::size_t begin, std::size_t end) {
        if (begin < end)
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
        const std::size_t end = tagEnd(at, nameEnd);
        const std::string_view name = page_.substr(next, nameEnd - next);
        if (inPre() && ruleOf(name).content == Content::Pre)
            closePre(equalsIgnoringCase(name, "listing"), at);
        return end;
    }

    std::size_t readStartTag(std::size_t at) {
        const std::size_t nameEnd = tagNameEnd(at + 1);
        const std::size_t end = tagEnd(at, nameEnd);
        if (end >= page_.size())
            return page_.size();
        const std::string_view name = page_.substr(at + 1, nameEnd - at - 1);
        const ElementRule& rule = ruleOf(name);
        switch (rule.content) {
        case Content::Markup:
            return end;
        case Content::Pre:
            if (!inPre())
                preContentBegin_ = end;
            openPres_.push_back(rule.name == "listing");
            return end;
        case Content::RawText:
            return keepContent(end, findEndTag(page_, end, rule.name));
        case Content::ScriptData:
            return keepContent(end, ScriptReader(page_).findEnd(end));
        case Content::ToTheEnd:
            return keepContent(end, page_.size());
        }
        return end;
    }

    std::size_t keepContent(std::size_t begin, std::size_t end) {
        if (!inPre())
            keep(begin, end);
        return end;
    }

    std::size_t tagNameEnd(std::size_t from) const {
        std::size_t at = from;
        while (at < page_.size() && !isSpace(page_[at]) && page_[at] != '/' && page_[at] != '>')
            ++at;
        return at;
    }

    // Where the tag that opens at at ends, just after its ">" (or the page's end), the
    // attributes read as the tokenizer reads them: a quote opens a value only right after
    // "=" and blanks, and then hides every ">" up to the closing quote.
    std::size_t tagEnd(std::size_t at, std::size_t nameEnd) {
        const std::size_t end = attributesEnd(nameEnd);
        if (!inPre())
            keepHiddenOpeners(at + 1, std::min(end, page_.size()));
        return end;
    }

    // Between attributes a "/" is a self-closing mark or a stray byte; a name may begin
    // with "=" or a quote; after it, blanks and "=" lead to a value, which a quote opens
    // only as its first byte.
    std::size_t attributesEnd(std::size_t from) const {
        const char* const begin = page_.data();
        const char* const end = begin + page_.size();
        const char* at = begin + from;
        for (;;) {
            while (at < end && (isSpace(*at) || *at == '/'))
                ++at;
            if (at == end)
                return page_.size();
            if (*at == '>')
                return static_cast<std::size_t>(at - begin) + 1;
            ++at;
            while (at < end && !isSpace(*at) && *at != '/' && *at != '>' && *at != '=')
                ++at;
            while (at < end && isSpace(*at))
                ++at;
            if (at == end || *at != '=')
                continue;
            ++at;
            while (at < end && isSpace(*at))
                ++at;
            if (at == end)
                return page_.size();
            if (*at == '"' || *at == '\'') {
                const std::size_t close =
                    findByte(page_, static_cast<std::size_t>(at - begin) + 1, *at);
                if (close == npos)
                    return page_.size();
                at = begin + close + 1;
                continue;
            }
            while (at < end && !isSpace(*at) && *at != '>')
                ++at;
        }
    }

    // A "<!--" inside [from, to) that the browser reads as no comment; its "<" is kept so
    // that no comment search starts there. Openers are rare, so the next one is known
    // ahead and most spans need no look.
    void keepHiddenOpeners(std::size_t from, std::size_t to) {
        if (nextOpener_ < from)
            nextOpener_ = findOpener(from);
        while (nextOpener_ < to) {
            keep(nextOpener_, nextOpener_ + 1);
            nextOpener_ = findOpener(nextOpener_ + 1);
        }
    }

    std::size_t findOpener(std::size_t from) const {
        if (from >= page_.size())
            return npos;
        const std::size_t found = findCommentOpener(page_.substr(from));
        return found == npos ? npos : from + found;
    }

    // "<!" not followed by "--", "<?" and "</" followed by no letter: up to the next ">".
    std::size_t readBogusComment(std::size_t at) {
        const std::size_t gt = findByte(page_, at + 2, '>');
        const std::size_t end = gt == npos ? page_.size() : gt + 1;
        if (!inPre())
            keepHiddenOpeners(at + 1, end);
        return end;
    }

    // A comment ends at the first "-->", which may share the opener's dashes ("<!-->"),
    // or at "--!>"; without either it runs to the page's end.
    std::size_t readComment(std::size_t at) {
        const std::size_t arrow = page_.find("-->", at + 2);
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
    std::vector<bool> openPres_; // the open pre (false) and listing (true) elements
    std::size_t preContentBegin_ = 0;
    std::size_t nextOpener_ = 0; // the first "<!--" at or after the last span looked at
};

} // namespace

std::vector<KeptRange> findKeptRanges(std::string_view page) {
    return PageScanner(page).run();
}

#include "optimizer/open_elements.h"

#include "base/ascii_case.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// A page nests this deep only to stall a reader; keeping the rest of it costs nothing.
constexpr std::size_t deepestFollowed = 1 << 16;

// Every start tag inside a kept stretch asks whether its name is special, and most such
// names are in no list here (span, a, em in a pre of code). A table of the lengths and
// first letters found in a list turns them away at once; only a name that passes is
// compared with each. The letter's low five bits are the same in either case.
template <std::size_t n> class NameSet {
  public:
    constexpr explicit NameSet(const std::string_view (&names)[n]) {
        std::copy(std::begin(names), std::end(names), names_.begin());
        for (const std::string_view name : names)
            lengthAndLetter_[slot(name)] = true;
    }

    bool contains(std::string_view name) const {
        return !name.empty() && name.size() < longest && lengthAndLetter_[slot(name)] &&
               std::find(names_.begin(), names_.end(), name) != names_.end();
    }

  private:
    static constexpr std::size_t longest = 16;
    static constexpr std::size_t letters = 32;

    static constexpr std::size_t slot(std::string_view name) {
        return name.size() * letters + (static_cast<unsigned char>(name.front()) & (letters - 1));
    }

    std::array<std::string_view, n> names_{};
    std::array<bool, longest * letters> lengthAndLetter_{};
};

template <std::size_t n> NameSet(const std::string_view (&)[n]) -> NameSet<n>;

// The special elements that have content and are not raw text (the scanner reads those).
bool isSpecial(std::string_view name) {
    static constexpr NameSet special(
        {"address", "applet", "article", "aside", "blockquote", "body", "button", "caption",
         "center", "colgroup", "dd", "details", "dialog", "dir", "div", "dl", "dt", "fieldset",
         "figcaption", "figure", "footer", "form", "frameset", "h1", "h2", "h3", "h4", "h5", "h6",
         "head", "header", "hgroup", "html", "li", "listing", "main", "marquee", "menu", "nav",
         "object", "ol", "p", "pre", "search", "section", "select", "summary", "table", "tbody",
         "td", "template", "tfoot", "th", "thead", "tr", "ul",
         // in SVG and MathML
         "foreignobject", "desc", "mi", "mo", "mn", "ms", "mtext", "annotation-xml"});
    return special.contains(name);
}

bool isScopeBoundary(std::string_view name) {
    static constexpr NameSet boundaries({"applet", "caption", "html", "table", "td", "th",
                                         "marquee", "object", "template", "foreignobject", "desc",
                                         "mi", "mo", "mn", "ms", "mtext", "annotation-xml"});
    return boundaries.contains(name);
}

// The browser opens these again after an end tag of another name closes them, so an end
// tag that would close one of them along with its own is ignored here, as a boundary's.
bool isFormatting(std::string_view name) {
    static constexpr NameSet formatting({"a", "b", "big", "code", "em", "font", "i", "nobr", "s",
                                         "small", "strike", "strong", "tt", "u"});
    return formatting.contains(name);
}

// The end tags that close every element inside theirs when their own is in scope.
bool closesWhatItHolds(std::string_view name) {
    static constexpr NameSet blocks(
        {"address", "article", "aside", "blockquote", "button",     "center", "details", "dialog",
         "dir",     "div",     "dl",    "fieldset",   "figcaption", "figure", "footer",  "header",
         "hgroup",  "listing", "main",  "menu",       "nav",        "ol",     "pre",     "search",
         "section", "summary", "ul",    "dd",         "dt",         "td",     "th"});
    return blocks.contains(name);
}

} // namespace

bool OpenElements::isFull() const {
    return stack_.size() >= deepestFollowed;
}

bool OpenElements::follows(std::string_view name) {
    const std::string& key = lowered(name);
    if (isSpecial(key))
        return true;
    return placesByName_.contains(key);
}

void OpenElements::open(std::string_view name) {
    const std::string& key = lowered(name);
    const std::size_t place = stack_.size();
    const std::size_t below = stack_.empty() ? 0 : stack_.back().scopeFloor;
    const bool boundary = isScopeBoundary(key) || isFormatting(key);
    OpenByName& byName = *placesByName_.try_emplace(key).first;
    byName.second.push_back(place);
    stack_.push_back({&byName, boundary ? place + 1 : below});
}

bool OpenElements::close(std::string_view name) {
    const std::string& key = lowered(name);
    if (key == "body" || key == "html")
        return false;
    const auto found = placesByName_.find(key);
    if (found == placesByName_.end())
        return false;
    const std::size_t place = found->second.back();
    const bool innermost = place + 1 == stack_.size();
    const bool inScope = stack_.back().scopeFloor <= place + 1;
    if (!innermost && !(closesWhatItHolds(key) && inScope))
        return false;
    popTo(place);
    return true;
}

void OpenElements::popTo(std::size_t place) {
    while (stack_.size() > place) {
        OpenByName& byName = *stack_.back().byName;
        stack_.pop_back();
        byName.second.pop_back();
        if (byName.second.empty())
            placesByName_.erase(placesByName_.find(byName.first));
    }
}

const std::string& OpenElements::lowered(std::string_view name) {
    name_.assign(name);
    std::transform(name_.begin(), name_.end(), name_.begin(), lowerAsciiByte);
    return name_;
}

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The elements open inside a stretch kept up to its element's end tag (a pre, an element
// whose style keeps whitespace), as far as their end tags may end the stretch early. The
// browser's tree builder is followed towards keeping more where it is not followed: an
// end tag that the browser honours may be ignored here, never the other way round.
//
// Followed inside the stretch: its element, elements of the names open (an inner <div>
// inside a kept <div>), and the browser's special elements (p, li, table, ...), which stop
// an end tag of another name from closing what lies below them. An end tag with none of
// its name open is ignored; one that names the innermost element closes it; one of a
// block (div, pre, dd, td, ...) also closes every element inside its own, unless a scope
// boundary (table, td, object, ...) or a formatting element (b, code, ..., which the
// browser opens again after the block) lies between. body and html take what follows their
// end tags, so those never close. Elements that start tags close on their own (a <p>
// after a <p>) stay open here. Each name keeps the places of its open elements, so an end
// tag needs no search of the stack, and each element is popped once.
class OpenElements {
  public:
    bool empty() const { return stack_.empty(); }

    // Whether the nesting is too deep to follow: the stretch then goes to the page's end.
    bool isFull() const;

    // Whether a start tag of name is followed, once a stretch is open.
    bool follows(std::string_view name);

    void open(std::string_view name);

    // Whether the end tag closed an element.
    bool close(std::string_view name);

  private:
    // A name of open elements (lowered) with their places, the innermost last; a name
    // leaves the map when its last element closes, so it holds no more than the stack.
    using OpenByName = std::pair<const std::string, std::vector<std::size_t>>;

    struct Element {
        OpenByName* byName;     // stays put while the map grows
        std::size_t scopeFloor; // 1 + the place of the innermost scope boundary, 0 for none
    };

    const std::string& lowered(std::string_view name);
    void popTo(std::size_t place);

    std::vector<Element> stack_;
    std::unordered_map<std::string, std::vector<std::size_t>> placesByName_;
    std::string name_; // the lowered name last looked up, its buffer reused
};

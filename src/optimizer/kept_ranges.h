#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A stretch of a page, as byte offsets [begin, end).
struct KeptRange {
    std::size_t begin;
    std::size_t end;
    friend bool operator==(const KeptRange&, const KeptRange&) = default;
};

// The stretches of a page that the clean-ups must leave byte for byte as they are for the
// page to render as before, in order and apart. The page is read once, as a browser's
// HTML tokenizer reads it (tag names in any case, quoted attribute values, comments,
// raw text), and these are kept:
// - what lies between the start tag and the end tag of pre, listing, textarea, script,
//   style, xmp, title, iframe, noembed, noframes and noscript (up to the page's end when the
//   end tag is missing), and everything after <plaintext>: their text is shown as it
//   stands or is not markup at all;
// - conditional comments ("<!--[if ...]>" ... "<![endif]-->"), and comments that the
//   browser ends where removeComments would not ("--!>");
// - the "<" of a "<!--" that the browser reads as no comment (inside a tag, a doctype,
//   a bogus comment), so that no comment search finds it.
// Known limits, where the browser reads the elements otherwise: an end tag that the
// element's scope ignores (</pre> behind an open <object>), an end tag of a block around a
// pre that closes it early (<div><pre></div>), and SVG and MathML, which are read as HTML.
std::vector<KeptRange> findKeptRanges(std::string_view page);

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
// raw text), in time linear in its size whatever it holds, and these are kept:
// - what lies between the start tag and the end tag of pre, listing, textarea, script,
//   style, xmp, title, iframe, noembed, noframes and noscript, and of an element whose
//   inline style sets white-space to keep whitespace (pre, pre-wrap, pre-line,
//   break-spaces; white-space-collapse too) or that has xml:space="preserve" (SVG text),
//   up to the page's end when the end tag is missing; and everything after <plaintext>:
//   their text is shown as it stands or is not markup at all. The end tag is the one that
//   closes the element in the browser: an inner element of the same name takes its own
//   end tag first (see OpenElements);
// - conditional comments ("<!--[if ...]>" ... "<![endif]-->"), and comments that the
//   browser ends where removeComments would not ("--!>");
// - a whole tag (or doctype, or bogus comment) that holds a "<!--", which the browser reads
//   as no comment, or a quoted attribute value across lines, whose blanks and breaks the
//   browser keeps in the value: one range for the tag, however many it holds.
// Ranges one right after the other are given as one, so that a page of small kept tags or
// comments does not cost a range each.
// Known limits, where the browser reads the page otherwise: the end tag of a block opened
// before a kept element, which closes it early (<div><pre></div>), and an element that a
// start tag closes on its own (a <p> after a <p>) keep more than needed; SVG and MathML
// are read as HTML; whitespace that a style sheet keeps, or a style that says it through a
// CSS comment or a character reference, is not seen.
std::vector<KeptRange> findKeptRanges(std::string_view page);

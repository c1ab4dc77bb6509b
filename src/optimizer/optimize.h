#pragma once

#include "optimizer/optimize_options.h"
#include "optimizer/work_list.h"

#include <string>
#include <string_view>

// The optimization of one page in memory: the bytes are split into lines, the ticked
// steps run, and the lines come back joined, each followed by the line break the options
// give for the page (the last one only when the page had one, if the options say so). When
// the options keep the rendering, the page's kept ranges (findKeptRanges) come through as
// they are but for their line breaks, written as any other when one kind is asked for,
// joined lines are parted by a space, and a UTF-8 byte-order mark stays in front of the
// page the steps see. Throws ENulByteError, naming no file, when the bytes hold a NUL
// byte: they are not a page.
std::string optimize(std::string bytes, const OptimizeOptions& options);

// A page as it is to be written (valid until its list changes), and whether it is byte for
// byte the page as it came.
struct OptimizedPage {
    std::string_view text;
    bool asLoaded;
};
// The same in list, which then holds the page's cleaned lines; says whether the page
// changed, so that a page that comes out as it went in needs no writing. The bytes hold no
// NUL byte: the page's reader has refused them (readPage), as a NUL is the kept ranges'
// stand-in, and the pass does not look for one a second time.
OptimizedPage optimizePage(WorkList& list, std::string bytes, const OptimizeOptions& options);

// The line break the lines of a page are written with: "\r\n", "\n", or the page's own
// first one ("\r\n", "\n" or a lone "\r") when it is kept; a page without a line break
// keeps "\n". The page's own is the first of the text outside its kept ranges (outsideKept:
// the page with their bytes turned into NULs, or the page itself when it has none), the only
// one the clean-ups write, or else the first one the ranges' bytes (keptText) hold; so the
// page written finds the same one on its next run.
std::string_view lineBreakFor(LineEnds lineEnds, std::string_view outsideKept,
                              std::string_view keptText);

#pragma once

#include "optimizer/optimize_options.h"
#include "optimizer/work_list.h"

#include <cstddef>
#include <functional>
#include <string>

class SaveBatch;
struct PageFile;

struct PassSizes {
    std::size_t before = 0; // bytes read
    std::size_t after = 0;  // bytes written (or that would be written)
    bool unchanged = false; // the steps left the bytes as they were: nothing is written
};

// Clears the list and loads the page's lines into it; gives the number of bytes read, and
// a copy of them when asked.
// Throws EReadError, EFCreateError for a page that changed while it was read, and
// ENulByteError for a page that holds a NUL byte (the list then stays empty and the page
// untouched).
std::size_t loadForPass(WorkList& list, PageFile& page, std::string* copy = nullptr);

// Write saves the result over the file; Preview only tells what the file would become.
enum class PassMode { Write, Preview };

// Runs when a pass is done: once its new content is in place, or at once for a preview.
using PassDone = std::function<void(const PassSizes&)>;

// The pass over one existing file: load, the ticked steps, save over the same file. The
// new content waits in saves to take the file's place (see SaveBatch); a write first
// completes what a killed run left unfinished on the file. A file that the steps leave as
// it was is not written at all, once the save's checks have passed (keepPage). Errors end
// the pass and reach the caller; the file then holds its old content.
PassSizes runOptimizationPass(WorkList& list, const std::string& path,
                              const OptimizeOptions& options, SaveBatch& saves,
                              PassMode mode = PassMode::Write, const PassDone& whenDone = {});

// The same pass on its own: its new content is in place when it returns.
PassSizes runOptimizationPass(WorkList& list, const std::string& path,
                              const OptimizeOptions& options, PassMode mode = PassMode::Write);

#pragma once

#include "optimizer/optimize_options.h"
#include "optimizer/work_list.h"
#include "platform/page_file.h"

#include <cstddef>
#include <functional>
#include <string>

class SaveBatch;

struct PassSizes {
    std::size_t before = 0; // bytes read
    std::size_t after = 0;  // bytes written (or that would be written)
    bool unchanged = false; // the steps left the bytes as they were: nothing is written
};

// Runs when a pass is done: once its new content is in place, or at once for a pass that
// only looks.
using PassDone = std::function<void(const PassSizes&)>;

// The pass over one open page: load, the ticked steps, save over the same file. It first
// settles what a killed run left unfinished on the page. A pass that only looks
// (Settling::LookOnly) writes nothing: it reports a page cut short, and tells what the file
// would become. The new content waits in saves to take the file's place (see SaveBatch). A
// page that the steps leave as it was is not written at all, once the save's checks have
// passed (keepPage). Errors end the pass and reach the caller; the file then holds its old
// content. The sizes are those of what was on disk when the pass met it.
PassSizes runOptimizationPass(WorkList& list, OpenPage page, const OptimizeOptions& options,
                              SaveBatch& saves, Settling settling = Settling::Complete,
                              const PassDone& whenDone = {});

// The same pass over the page at path, on its own: its new content is in place when it
// returns.
PassSizes runOptimizationPass(WorkList& list, const std::string& path,
                              const OptimizeOptions& options,
                              Settling settling = Settling::Complete);

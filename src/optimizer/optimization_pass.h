#pragma once

#include "optimizer/optimize_options.h"
#include "optimizer/work_list.h"

#include <cstddef>
#include <string>

struct PassSizes {
    std::size_t before = 0; // bytes read
    std::size_t after = 0;  // bytes written (or that would be written)
};

// Clears the list and loads the file's lines into it; gives the number of bytes read.
// Throws EFOpenError, EReadError, and ENulByteError for a file that holds a NUL byte
// (the list then stays empty and the file untouched).
std::size_t loadForPass(WorkList& list, const std::string& path);

// Write saves the result over the file; Preview only tells what the file would become.
enum class PassMode { Write, Preview };

// The pass over one existing file: load, the ticked steps, save over the same file.
// Errors end the pass and reach the caller; the file then holds its old content.
PassSizes runOptimizationPass(WorkList& list, const std::string& path,
                              const OptimizeOptions& options, PassMode mode = PassMode::Write);

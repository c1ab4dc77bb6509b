/*
 * Runs optimization passes over a list of entries. runPassIfPresent gives nothing for a file that
 * is gone since it was listed. runOverList runs the entries in order, and when onError is given,
 * each std::exception that an entry throws goes to it and the rest still run.
 */
#include "optimizer/batch_run.h"

#include "platform/file_access.h"

std::optional<PassSizes> runPassIfPresent(WorkList& list, const std::string& path,
                                          const OptimizeOptions& options, PassMode mode) {
    if (!fileExists(path))
        return std::nullopt;
    return runOptimizationPass(list, path, options, mode);
}

void runOverList(std::size_t count, const std::function<void(std::size_t)>& runEntry,
                 const std::function<void(const std::exception&)>& onError) {
    for (std::size_t index = 0; index < count; ++index) {
        if (!onError) {
            runEntry(index);
            continue;
        }
        try {
            runEntry(index);
        } catch (const std::exception& error) {
            onError(error);
        }
    }
}

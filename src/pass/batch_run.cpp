#include "pass/batch_run.h"

#include "platform/file_access.h"

bool runPassIfPresent(WorkList& list, const std::string& path, const OptimizeOptions& options,
                      SaveBatch& saves, PassMode mode, const PassDone& whenDone) {
    // A path too long to look up whole is opened from its folder (or reported) by the pass.
    if (!fileExists(path) && !isTooLongToLookUp(path))
        return false;
    runOptimizationPass(list, path, options, saves, mode, whenDone);
    return true;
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

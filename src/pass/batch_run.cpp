#include "pass/batch_run.h"

bool runPassIfPresent(WorkList& list, const PageLocation& page, const OptimizeOptions& options,
                      SaveBatch& saves, PassMode mode, const PassDone& whenDone) {
    OpenPage opened = openPageIfPresent(page, &saves);
    if (!opened)
        return false;
    runOptimizationPass(list, std::move(opened), options, saves, mode, whenDone);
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

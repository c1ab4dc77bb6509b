/*
 * Opens the listed page, skipping it quietly when it is gone, and hands the open page to the full
 * pass with the caller's batch.
 */
#include "pass/batch_run.h"

bool runPassIfPresent(WorkList& list, const PageLocation& page, const OptimizeOptions& options,
                      SaveBatch& saves, Settling settling, const PassDone& whenDone) {
    OpenPage opened = openPageIfPresent(page, &saves);
    if (!opened)
        return false;
    runOptimizationPass(list, std::move(opened), options, saves, settling, whenDone);
    return true;
}

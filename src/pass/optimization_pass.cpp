/*
 * Runs one page through settling, reading, optimizing and then either keeping or saving it through
 * the batch. It reports the sizes to the caller and to the optional callback.
 */
#include "pass/optimization_pass.h"

#include "base/errors.h"
#include "optimizer/optimize.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"

PassSizes runOptimizationPass(WorkList& list, OpenPage page, const OptimizeOptions& options,
                              SaveBatch& saves, Settling settling, const PassDone& whenDone) {
    const std::optional<std::size_t> completedFrom = settleInterruptedWrite(*page, saves, settling);
    PassSizes sizes;
    list.clear();
    std::string bytes = readPage(*page);
    sizes.before = bytes.size();
    const OptimizedPage optimized = withFaultsNamed(
        pagePath(*page), [&] { return optimizePage(list, std::move(bytes), options); });
    const std::string_view written = optimized.text;
    const bool asRead = optimized.asLoaded;
    sizes.after = written.size();
    // A completed interrupted write has already changed the file, so the page counts as changed
    // even when the steps left the text as read.
    sizes.unchanged = asRead && !completedFrom;
    if (completedFrom)
        sizes.before = *completedFrom;
    if (settling == Settling::LookOnly) {
        if (whenDone)
            whenDone(sizes);
        return sizes;
    }
    std::function<void()> whenInPlace;
    // The lambda holds copies of the callback and the sizes, since it runs only once the batch
    // puts the content in place.
    if (whenDone)
        whenInPlace = [whenDone, sizes] { whenDone(sizes); };
    if (asRead)
        keepPage(std::move(page), saves, std::move(whenInPlace));
    else
        savePage(std::move(page), written, saves, std::move(whenInPlace));
    return sizes;
}

PassSizes runOptimizationPass(WorkList& list, const std::string& path,
                              const OptimizeOptions& options, Settling settling) {
    // A batch of its own, committed before returning, so the new content is in place when the call
    // ends.
    SaveBatch saves;
    const PassSizes sizes =
        runOptimizationPass(list, openPage(path, &saves), options, saves, settling);
    saves.commit();
    return sizes;
}

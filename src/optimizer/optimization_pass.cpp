/*
 * Runs one pass over a page file: opens it on a save batch, in Write mode first calls
 * completeInterruptedWrite with the batch's state-folder journals, then loads, cleans and measures
 * it. Preview only reports; Write queues keepPage or savePage, and the single-file overload
 * commits its own batch.
 */
#include "optimizer/optimization_pass.h"

#include "optimizer/steps.h"
#include "platform/journal.h"
#include "platform/page_file.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"

std::size_t loadForPass(WorkList& list, PageFile& page) {
    list.clear();
    std::string bytes = readPage(page);
    const std::size_t size = bytes.size();
    list.setText(std::move(bytes));
    return size;
}

PassSizes runOptimizationPass(WorkList& list, const std::string& path,
                              const OptimizeOptions& options, SaveBatch& saves, PassMode mode,
                              const PassDone& whenDone) {
    PageFile page = openPage(path, &saves);
    if (mode == PassMode::Write)
        completeInterruptedWrite(page, saves.stateFolderJournals());
    PassSizes sizes;
    sizes.before = loadForPass(list, page);
    applySteps(list, options);
    // The view points into the list, which must stay unchanged until savePage has used it.
    const std::string_view joined = list.joinedText();
    sizes.after = joined.size();
    sizes.unchanged = list.isAsLoaded();
    if (mode == PassMode::Preview) {
        if (whenDone)
            whenDone(sizes);
        return sizes;
    }
    std::function<void()> whenInPlace;
    if (whenDone)
        whenInPlace = [whenDone, sizes] { whenDone(sizes); };
    if (sizes.unchanged)
        keepPage(std::move(page), saves, std::move(whenInPlace));
    else
        savePage(std::move(page), joined, saves, std::move(whenInPlace));
    return sizes;
}

PassSizes runOptimizationPass(WorkList& list, const std::string& path,
                              const OptimizeOptions& options, PassMode mode) {
    SaveBatch saves;
    const PassSizes sizes = runOptimizationPass(list, path, options, saves, mode);
    // Only here do the queued keep or save take effect.
    saves.commit();
    return sizes;
}

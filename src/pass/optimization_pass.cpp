#include "pass/optimization_pass.h"

#include "optimizer/steps.h"
#include "optimizer/text_edits.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"

std::size_t loadForPass(WorkList& list, PageFile& page, std::string* copy) {
    list.clear();
    std::string bytes = readPage(page);
    const std::size_t size = bytes.size();
    if (copy != nullptr)
        *copy = bytes;
    list.setText(std::move(bytes));
    return size;
}

namespace {

// The bytes a pass writes. With single LF line breaks they are a text of their own, and
// whether they are the page as it was read is told by comparing with a copy of it.
struct WrittenText {
    std::string_view bytes;
    bool unchanged = false;
    std::string withLf;
};

WrittenText writtenText(WorkList& list, LineEnds lineEnds, const std::string& read) {
    WrittenText written{list.joinedText(), list.isAsLoaded(), {}};
    if (lineEnds == LineEnds::Lf) {
        written.withLf = written.bytes;
        crLfToLf(written.withLf);
        written.bytes = written.withLf;
        written.unchanged = written.withLf == read;
    }
    return written;
}

} // namespace

PassSizes runOptimizationPass(WorkList& list, OpenPage page, const OptimizeOptions& options,
                              SaveBatch& saves, PassMode mode, const PassDone& whenDone) {
    const std::optional<std::size_t> completedFrom = settleInterruptedWrite(
        *page, saves, mode == PassMode::Write ? Settling::Complete : Settling::LookOnly);
    PassSizes sizes;
    std::string read;
    sizes.before = loadForPass(list, *page, options.lineEnds == LineEnds::Lf ? &read : nullptr);
    applySteps(list, options);
    const WrittenText written = writtenText(list, options.lineEnds, read);
    sizes.after = written.bytes.size();
    sizes.unchanged = written.unchanged && !completedFrom;
    if (completedFrom)
        sizes.before = *completedFrom;
    if (mode == PassMode::Preview) {
        if (whenDone)
            whenDone(sizes);
        return sizes;
    }
    std::function<void()> whenInPlace;
    if (whenDone)
        whenInPlace = [whenDone, sizes] { whenDone(sizes); };
    if (written.unchanged)
        keepPage(std::move(page), saves, std::move(whenInPlace));
    else
        savePage(std::move(page), written.bytes, saves, std::move(whenInPlace));
    return sizes;
}

PassSizes runOptimizationPass(WorkList& list, const std::string& path,
                              const OptimizeOptions& options, PassMode mode) {
    SaveBatch saves;
    const PassSizes sizes = runOptimizationPass(list, openPage(path, &saves), options, saves, mode);
    saves.commit();
    return sizes;
}

#include "pass/optimization_pass.h"

#include "optimizer/optimize.h"
#include "optimizer/steps.h"
#include "optimizer/text_edits.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"

namespace {

// What a pass loaded: how many bytes, the line break its lines are written with, and,
// when that is not the CR LF of the joined text, a copy of the bytes to tell whether the
// written text is the page as it was.
struct LoadedPage {
    std::size_t size = 0;
    std::string_view lineBreak;
    std::string copy;
};

LoadedPage loadForPass(WorkList& list, PageFile& page, LineEnds lineEnds) {
    list.clear();
    std::string bytes = readPage(page);
    LoadedPage loaded{bytes.size(), lineBreakFor(lineEnds, bytes), {}};
    if (loaded.lineBreak != "\r\n")
        loaded.copy = bytes;
    list.setText(std::move(bytes));
    return loaded;
}

// The bytes a pass writes. With other line breaks than CR LF they are a text of their own,
// and whether they are the page as it was read is told by comparing with its copy.
struct WrittenText {
    std::string_view bytes;
    bool unchanged = false;
    std::string rewritten;
};

WrittenText writtenText(WorkList& list, const LoadedPage& loaded) {
    WrittenText written{list.joinedText(), list.isAsLoaded(), {}};
    if (loaded.lineBreak != "\r\n") {
        written.rewritten = written.bytes;
        writeLineBreaksAs(written.rewritten, loaded.lineBreak);
        written.bytes = written.rewritten;
        written.unchanged = written.rewritten == loaded.copy;
    }
    return written;
}

} // namespace

PassSizes runOptimizationPass(WorkList& list, OpenPage page, const OptimizeOptions& options,
                              SaveBatch& saves, PassMode mode, const PassDone& whenDone) {
    const std::optional<std::size_t> completedFrom = settleInterruptedWrite(
        *page, saves, mode == PassMode::Write ? Settling::Complete : Settling::LookOnly);
    PassSizes sizes;
    const LoadedPage loaded = loadForPass(list, *page, options.lineEnds);
    sizes.before = loaded.size;
    applySteps(list, options);
    const WrittenText written = writtenText(list, loaded);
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

#include "base/causes.h"
#include "base/errors.h"
#include "platform/page_file.h"
#include "platform/shared/journal_format.h"
#include "platform/shared/save_batch_state.h"
#include "platform/shared/save_steps.h"

namespace {

void completeWrite(PageFile& page, const std::string& newBytes) {
    holdExclusively(page);
    PageWriter writer = openForWriting(page);
    if (const std::string failure = overwrite(writer, newBytes); !failure.empty())
        throw EWriteError(page.path, failure);
    afterWriteInPlace(page, std::move(writer));
}

} // namespace

// A completion only ever helps: the journal's new bytes go over the page only when the page
// is the very file the journal was made for and holds exactly a state that the write cut
// short leaves; a page that holds its old bytes (the kill came first, or someone put them
// back) is the pass's own to optimize. A journal of another file under the page's key (its
// own page is gone, another file took its number) is no help to anyone.
std::optional<std::size_t> settleInterruptedWrite(PageFile& page, SaveBatch& saves,
                                                  Settling settling) {
    JournalStore& journals = saves.state().journals();
    std::optional<JournalStore::LeftOver> journal = journals.leftOverOf(page, settling);
    if (!journal)
        return std::nullopt;
    const bool mayWrite = settling == Settling::Complete;
    const std::optional<JournalContent>& content = journal->content;
    if (!content || (!content->firstFormat &&
                     (!content->page.isSameFile(journal->page) ||
                      stillHoldsOldBytes(content->page, journal->page, content->made)))) {
        if (mayWrite)
            journals.remove(page, *journal);
        return std::nullopt;
    }
    const std::string now = rereadPage(page);
    if (now == content->oldBytes || now == content->newBytes) {
        if (mayWrite)
            journals.remove(page, *journal);
        return std::nullopt;
    }
    if (!isCutShortWrite(now, content->oldBytes, content->newBytes)) {
        if (!mayWrite)
            return std::nullopt;
        journals.remove(page, *journal);
        throw EFCreateError(page.path, cause::writtenAfterKill);
    }
    if (!mayWrite)
        throw EFCreateError(page.path, cause::cutShort);
    completeWrite(page, content->newBytes);
    journals.remove(page, *journal);
    return now.size();
}

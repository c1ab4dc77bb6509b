#include "platform/page_save.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/page_file.h"
#include "platform/shared/journal_format.h"
#include "platform/shared/save_batch_state.h"
#include "platform/shared/save_steps.h"

namespace {

std::string oldContent(const PageFile& page) {
    std::string bytes = rereadPage(page);
    if (bytes.size() != static_cast<std::size_t>(page.identity().size))
        throw EFCreateError(page.path, cause::changedMeanwhile);
    return bytes;
}

void refuseIfChanged(const PageFile& page) {
    if (!isUnchangedSinceRead(page))
        throw EFCreateError(page.path, cause::changedMeanwhile);
}

PageWriter writerOf(PageFile& page) {
    PageWriter writer;
    raiseIf<EFCreateError>(openForWriting(page, writer), page);
    return writer;
}

// Writes bytes over the page's own content. The page's old and new bytes go to a journal
// in the user's state folder first, room for a growing page is reserved, and only then is
// the page written: a full disk fails before the page is touched, a write error puts the
// old bytes back, and a run killed in the middle is completed by the next run that meets
// the page (settleInterruptedWrite). The journal's flush takes a while for a large page, and
// another program may write the page meanwhile: it is checked again once the journal is
// made, so that such a write is not lost. Then the page is marked as written in place, for
// the runs that would not find the journal: another user's, or the user's own in another
// environment. (The mark and the reservation move the page's times: no check after them
// could tell another program's write from them.)
void writeInPlace(PageFile& page, std::string_view bytes, JournalStore& journals) {
    refuseIfChanged(page);
    const std::string oldBytes = oldContent(page);
    JournalStore::Journal journal = journals.begin(page, oldBytes, bytes);
    PageWriter writer = writerOf(page);
    refuseIfChanged(page);
    journal.markPage(page, writer);
    raiseIf<EWriteError>(reserveRoom(writer, bytes.size(), oldBytes.size()), page);
    if (const SystemResult failure = overwrite(writer, bytes)) {
        // Should the old bytes not go back either, the journal stays for the next run.
        if (overwrite(writer, oldBytes))
            journal.keep();
        throw EWriteError(page.path, causeOf(failure));
    }
    journal.discard();
    raiseIf<EReadError>(afterWriteInPlace(page, std::move(writer)), page);
}

} // namespace

void savePage(OpenPage page, std::string_view bytes, SaveBatch& saves,
              std::function<void()> whenInPlace) {
    raiseIf<EFCreateError>(checkWritable(*page), *page);
    raiseIf<EFCreateError>(refuseForeignHardLink(*page), *page);
    raiseIf<EFCreateError>(holdExclusively(*page), *page);
    Replacement replacement{std::move(*page), {}, std::move(whenInPlace)};
    if (mayBeReplaced(replacement.page)) {
        const SystemResult written = writeReplacement(replacement, bytes);
        if (!written) {
            saves.state().add(std::move(replacement), bytes.size());
            return;
        }
        if (written != PlatformOutcome::writeInPlace)
            throw EWriteError(replacement.page.path, causeOf(written));
    }
    saves.commit();
    writeInPlace(replacement.page, bytes, saves.state().journals());
    if (replacement.whenInPlace)
        replacement.whenInPlace();
}

void keepPage(OpenPage page, SaveBatch& saves, std::function<void()> whenInPlace) {
    raiseIf<EFCreateError>(checkWritable(*page), *page);
    raiseIf<EFCreateError>(holdExclusively(*page), *page);
    saves.state().add(Replacement{std::move(*page), {}, std::move(whenInPlace)}, 0);
}

namespace {

void completeWrite(PageFile& page, const std::string& newBytes) {
    raiseIf<EFCreateError>(holdExclusively(page), page);
    PageWriter writer = writerOf(page);
    raiseIf<EWriteError>(overwrite(writer, newBytes), page);
    raiseIf<EReadError>(afterWriteInPlace(page, std::move(writer)), page);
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

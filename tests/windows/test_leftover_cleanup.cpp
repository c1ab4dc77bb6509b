// The clean-up after killed runs on Windows: the temporary files that nobody holds and that
// the user made go; a live save's, another user's, and everything else stay.
#include "file_bytes.h"
#include "other_owner.h"
#include "platform/folder.h"
#include "platform/page_file.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "platform/shared/leftover_names.h"
#include "scratch_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(LeftoverCleanup, TakesOnlyTheUsersOwnTemporaryFilesThatNobodyHolds) {
    ScratchFolder folder;
    const auto file = [&](const std::string& name) { return folder.path() / utf8Name(name); };
    const std::string left = newTemporaryName();
    const std::string others = newTemporaryName(); // a user's of its own where it can be
    const std::string journal = journalName(1, 2);
    std::vector<std::string> kept{journal, ".brisklet-short.tmp", "a.htm"};
    for (const std::string& name : {left, others, journal, kept[1]})
        writeBytes(file(name), "x");
    writeBytes(file("a.htm"), " <p> \r\n");
    if (giveToAnotherOwner(file(others)))
        kept.push_back(others);
    // A save under way: its temporary file waits for the commit.
    SaveBatch saves;
    OpenPage page = openPage(utf8Path(file("a.htm")), &saves);
    readPage(*page);
    savePage(std::move(page), "<p>\r\n", saves);

    cleanUpAfterKilledRuns(*openFolder(utf8Path(folder.path())));
    saves.commit();

    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(folder.path()), kept);
    EXPECT_EQ(readBytes(file("a.htm")), "<p>\r\n");
}

} // namespace

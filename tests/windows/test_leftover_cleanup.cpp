// The clean-up after killed runs on Windows: the temporary files that nobody holds and that
// the user made go; a live save's, another user's, and everything else stay.
#include "file_bytes.h"
#include "other_owner.h"
#include "platform/folder.h"
#include "platform/leftover_cleanup.h"
#include "platform/shared/leftover_names.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

TEST(LeftoverCleanup, TakesOnlyTheUsersOwnTemporaryFilesThatNobodyHolds) {
    ScratchFolder folder;
    const auto file = [&](const std::string& name) { return folder.path() / utf8Name(name); };
    const std::string left = newTemporaryName();
    const std::string live = newTemporaryName();
    const std::string others = newTemporaryName(); // a user's of its own where it can be

    const std::string journal = journalName(1, 2);
    for (const std::string& name :
         {left, live, others, journal, std::string(".brisklet-short.tmp"), std::string("a.htm")})
        writeBytes(file(name), "x");
    const bool given = giveToAnotherOwner(file(others));
    // A save under way holds its temporary file open to nobody else.
    const HANDLE holder =
        CreateFileW(file(live).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    cleanUpAfterKilledRuns(*openFolder(utf8Path(folder.path())));
    CloseHandle(holder);

    std::vector<std::string> kept{live, journal, ".brisklet-short.tmp", "a.htm"};
    if (given)
        kept.push_back(others);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(folder.path()), kept);
}

} // namespace

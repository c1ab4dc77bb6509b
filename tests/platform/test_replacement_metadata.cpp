// A new file that takes a page's place gets everything of the page's but its content: every
// user attribute, the inode flags that say what the file is; and nothing that was not the
// page's: not the mark of a write in place, not a flag its folder passes on to new files.
#include "platform/save_batch.h"
#include "support/inode_flag.h"
#include "support/page_saves.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <ostream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

enum class SetOn { Page, Folder };

struct KeptCase {
    const char* name;
    const char* attribute; // set on the page, or nullptr for a flag
    int flag;
    SetOn setOn;
    bool onThePageAfter;
};

void PrintTo(const KeptCase& row, std::ostream* out) {
    *out << row.name;
}

int inodeFlags(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        flags = -1;
    if (fd >= 0)
        ::close(fd);
    return flags;
}

bool shows(const std::string& path, const KeptCase& row) {
    if (row.attribute != nullptr)
        return ::getxattr(path.c_str(), row.attribute, nullptr, 0) >= 0;
    return (inodeFlags(path) & row.flag) != 0;
}

class ReplacementMetadata : public testing::TestWithParam<KeptCase> {
  protected:
    TempFolder folder;
};

TEST_P(ReplacementMetadata, TheNewFileShowsWhatThePageShowed) {
    const KeptCase& row = GetParam();
    const std::string page = folder.write("page.html", "old");
    std::unique_ptr<InodeFlag> flag;
    if (row.attribute != nullptr) {
        if (::setxattr(page.c_str(), row.attribute, "1", 1, 0) != 0)
            GTEST_SKIP() << "the temporary folder's file system takes no user attributes: "
                         << std::strerror(errno);
    } else {
        flag =
            std::make_unique<InodeFlag>(row.setOn == SetOn::Page ? page : folder.path(), row.flag);
        if (!flag->isSet())
            GTEST_SKIP() << "the temporary folder's file system keeps no such flag (tmpfs "
                            "keeps few; ext4 does): "
                         << flag->failure();
    }
    const ino_t old = fileStatus(page).st_ino;

    SaveBatch batch;
    saveInBatch(batch, page, "new");
    batch.commit();

    EXPECT_EQ(readBytes(page), "new");
    ASSERT_NE(fileStatus(page).st_ino, old) << "written in place, not replaced";
    EXPECT_EQ(shows(page, row), row.onThePageAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplacementMetadata,
    testing::Values(
        KeptCase{"AnAttributeXattrConfSkips", "user.Beagle.x", 0, SetOn::Page, true},
        KeptCase{"AUserAttribute", "user.keep", 0, SetOn::Page, true},
        KeptCase{"NoMarkOfAWriteInPlace", "user.brisklet.journal", 0, SetOn::Page, false},
        KeptCase{"AUserAttributeBesideTheMark", "user.brisklet.note", 0, SetOn::Page, true},
        KeptCase{"NoDump", nullptr, FS_NODUMP_FL, SetOn::Page, true},
        KeptCase{"NoAtime", nullptr, FS_NOATIME_FL, SetOn::Page, true},
        KeptCase{"NoFlagFromTheFolder", nullptr, FS_NODUMP_FL, SetOn::Folder, false}),
    [](const testing::TestParamInfo<KeptCase>& test) { return std::string(test.param.name); });

} // namespace

// The folders the windows show on Windows: the working folder, a folder entered under its
// full path as the system writes it, the system's code of one that cannot be entered, and
// the chain from the drive's root down.
#include "base/errors.h"
#include "file_bytes.h"
#include "platform/folder.h"
#include "platform/folder_path.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string enteredPath(const std::string& folder) {
    return folderPath(*enterFolder(folder));
}

// A test that sets the working folder gives it back when it ends.
class InWorkingFolder : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(scratch.path() / "Web" / "Sub");
        writeBytes(scratch.path() / "Web" / "index.htm", "x");
        // The scratch folder's own path as entering writes it; the names below it are the
        // test's own, in the case it made them.
        top = enteredPath(utf8Path(scratch.path()));
    }
    void TearDown() override { fs::current_path(previous); }

    const fs::path previous = fs::current_path();
    ScratchFolder scratch;
    std::string top;
};

TEST_F(InWorkingFolder, TheWorkingFolderIsWhereTheProgramRuns) {
    fs::current_path(scratch.path() / "Web");
    EXPECT_EQ(workingFolder(), utf8Path(scratch.path() / "Web"));
    fs::current_path("C:\\");
    EXPECT_EQ(workingFolder(), "C:\\");
}

TEST_F(InWorkingFolder, EnteringGivesTheFullPathAsTheSystemWritesIt) {
    fs::current_path(scratch.path() / "Web");
    const std::pair<std::string, std::string> cases[] = {
        {"Sub", top + "\\Web\\Sub"},
        {"..", top},
        {".\\Sub\\..", top + "\\Web"},
        {top + "\\web\\SUB\\", top + "\\Web\\Sub"},
        {top + "/Web/Sub/", top + "\\Web\\Sub"},
        {"c:", top + "\\Web"}, // the drive's current folder
        {"C:\\", "C:\\"},
        {"c:\\", "C:\\"},
        {"c:/", "C:\\"},
    };
    for (const auto& [given, full] : cases)
        EXPECT_EQ(enteredPath(given), full) << given;
    // Entering holds the folder; the process stays where it is.
    EXPECT_EQ(workingFolder(), utf8Path(scratch.path() / "Web"));
    EXPECT_EQ(listMatchingFiles(*enterFolder("."), "*"), Names{"index.htm"});
}

// A drive letter that names no drive: the last of them that the system does not report.
std::string missingDrive() {
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Z'; letter >= 'D'; --letter)
        if ((drives & (DWORD{1} << (letter - 'A'))) == 0)
            return {letter, ':', '\\'};
    return {};
}

// The code that changing the process's working folder into it gives.
DWORD codeOfChangingInto(const std::string& folder) {
    const fs::path before = fs::current_path();
    const bool changed = SetCurrentDirectoryW(utf8Name(folder).c_str());
    const DWORD code = changed ? ERROR_SUCCESS : GetLastError();
    fs::current_path(before);
    return code;
}

TEST_F(InWorkingFolder, AFolderThatCannotBeEnteredGivesTheSystemsCode) {
    const std::string drive = missingDrive();
    ASSERT_FALSE(drive.empty());
    struct Case {
        std::string folder;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {top + "\\Gone", ERROR_FILE_NOT_FOUND, "File not found"},
        {top + "\\Gone\\Deeper", ERROR_PATH_NOT_FOUND, "Invalid filename"},
        {top + "\\Web\\index.htm", ERROR_DIRECTORY, "I/O error 267"},
        {drive, ERROR_PATH_NOT_FOUND, "Invalid filename"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codeOfChangingInto(c.folder), static_cast<DWORD>(c.code)) << c.folder;
        try {
            enterFolder(c.folder);
            ADD_FAILURE() << c.folder << " was entered";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.code(), c.code) << c.folder;
            EXPECT_STREQ(error.what(), c.text) << c.folder;
            EXPECT_EQ(error.path(), c.folder);
        }
    }
}

TEST(FolderChain, RunsFromTheDrivesRootDown) {
    const std::pair<std::string, std::vector<FolderLevel>> cases[] = {
        {"C:\\", {{"C:\\", "C:\\"}}},
        {"C:\\Web", {{"C:\\", "C:\\"}, {"C:\\Web", "Web"}}},
        {"D:\\Web\\site\\сайт",
         {{"D:\\", "D:\\"},
          {"D:\\Web", "Web"},
          {"D:\\Web\\site", "site"},
          {"D:\\Web\\site\\сайт", "сайт"}}},
        {"\\\\сервер\\share\\Web",
         {{"\\\\сервер\\share\\", "\\\\сервер\\share\\"}, {"\\\\сервер\\share\\Web", "Web"}}},
    };
    for (const auto& [folder, levels] : cases) {
        const std::vector<FolderLevel> chain = folderChain(folder);
        ASSERT_EQ(chain.size(), levels.size()) << folder;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(chain[i].path, levels[i].path) << folder;
            EXPECT_EQ(chain[i].name, levels[i].name) << folder;
        }
    }
}

} // namespace

// Saves grouped in a batch: each file holds its old or its whole new content at any moment.
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/save_batch.h"
#include "support/temp_folder.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> hiddenTemporaryFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir))
        if (isTemporaryFileName(entry->d_name))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

class SaveBatchTest : public testing::Test {
  protected:
    TempFolder folder;
};

TEST_F(SaveBatchTest, FilesTakeTheirNewContentAtTheCommit) {
    const std::string a = folder.write("a.htm", "old a");
    const std::string b = folder.write("b.htm", "old b");
    ::chmod(b.c_str(), 0640);
    SaveBatch batch;
    saveWholeFile(a, "new a");
    saveWholeFile(b, "new b");
    EXPECT_EQ(readBytes(a), "old a");
    EXPECT_EQ(hiddenTemporaryFiles(folder.path()).size(), 2u);
    batch.commit();
    EXPECT_EQ(readBytes(a), "new a");
    EXPECT_EQ(readBytes(b), "new b");
    struct stat st {};
    ::stat(b.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(hiddenTemporaryFiles(folder.path()).empty());
}

TEST_F(SaveBatchTest, AWaitingFileIsCompletedBeforeItIsReadAgain) {
    const std::string a = folder.write("a.htm", "old");
    const std::string link = folder.file("link.htm");
    ::symlink("a.htm", link.c_str());
    SaveBatch batch;
    saveWholeFile(a, "first");
    EXPECT_EQ(readWholeFile(a), "first");
    saveWholeFile(link, "second");
    EXPECT_EQ(readWholeFile(a), "second");
}

TEST_F(SaveBatchTest, AnErrorLeavingTheScopeCompletesTheFilesBeforeIt) {
    const std::string a = folder.write("a.htm", "old a");
    const std::string readOnly = folder.write("b.htm", "old b");
    ::chmod(readOnly.c_str(), 0444);
    try {
        SaveBatch batch;
        saveWholeFile(a, "new a");
        saveWholeFile(readOnly, "new b");
        FAIL() << "a read-only file was written";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.what(), "Cannot create file " + readOnly);
    }
    EXPECT_EQ(readBytes(a), "new a");
    EXPECT_EQ(readBytes(readOnly), "old b");
    EXPECT_TRUE(hiddenTemporaryFiles(folder.path()).empty());
}

TEST_F(SaveBatchTest, AFailedFileKeepsItsContentAndTheOthersAreCompleted) {
    const std::string a = folder.write("a.htm", "old a");
    const std::string b = folder.write("b.htm", "old b");
    const std::string c = folder.write("c.htm", "old c");
    SaveBatch batch;
    saveWholeFile(a, "new a");
    const std::vector<std::string> first = hiddenTemporaryFiles(folder.path());
    saveWholeFile(b, "new b");
    saveWholeFile(c, "new c");
    // Another program takes a's temporary file away before the group is flushed.
    ASSERT_EQ(first.size(), 1u);
    ::unlink(folder.file(first[0]).c_str());
    try {
        batch.commit();
        FAIL() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.what(), "Cannot create file " + a);
    }
    EXPECT_EQ(readBytes(a), "old a");
    EXPECT_EQ(readBytes(b), "new b");
    EXPECT_EQ(readBytes(c), "new c");
    EXPECT_TRUE(hiddenTemporaryFiles(folder.path()).empty());
}

TEST_F(SaveBatchTest, AnyOtherErrorLeavingTheScopeStillCompletesTheGroup) {
    const std::string a = folder.write("a.htm", "old a");
    try {
        SaveBatch batch;
        saveWholeFile(a, "new a");
        throw std::runtime_error("the run ends");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readBytes(a), "new a");
}

TEST_F(SaveBatchTest, ALargeGroupIsFlushedOnTheWay) {
    std::vector<std::string> paths;
    for (int i = 0; i < 300; ++i)
        paths.push_back(folder.write("f" + std::to_string(i) + ".htm", "old"));
    SaveBatch batch;
    for (const std::string& path : paths)
        saveWholeFile(path, "new");
    // Some groups are complete already; never more than one group waits.
    EXPECT_EQ(readBytes(paths.front()), "new");
    EXPECT_LT(hiddenTemporaryFiles(folder.path()).size(), 200u);
    batch.commit();
    for (const std::string& path : paths)
        EXPECT_EQ(readBytes(path), "new");
}

TEST_F(SaveBatchTest, WithoutABatchASaveIsCompleteAtOnce) {
    const std::string a = folder.write("a.htm", "old");
    saveWholeFile(a, "new");
    EXPECT_EQ(readBytes(a), "new");
    EXPECT_TRUE(hiddenTemporaryFiles(folder.path()).empty());
}

} // namespace

// A page is read whole or not at all: another program's write between the page's open and
// the end of its read (an append, a cut, a rewrite) refuses it, so that no save is made
// from part of its bytes.
#include "base/causes.h"
#include "base/errors.h"
#include "platform/page_file.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ChangeBeforeRead {
    const char* name;
    std::function<void(const std::string& path)> change;
};

void rewriteWith(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

const ChangeBeforeRead changes[] = {
    {"appended", [](const std::string& path) { rewriteWith(path, "<p>page</p>more"); }},
    {"cut short", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 3), 0); }},
    {"rewritten at its size, a second later",
     [](const std::string& path) {
         rewriteWith(path, "<p>edit</p>");
         struct stat st {};
         ASSERT_EQ(::stat(path.c_str(), &st), 0);
         const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
     }},
};

TEST(PageRead, OfAPageChangedSinceItsOpenIsRefused) {
    for (const ChangeBeforeRead& change : changes) {
        SCOPED_TRACE(change.name);
        TempFolder folder;
        const std::string path = folder.write("index.htm", "<p>page</p>");
        const OpenPage page = openPage(path, nullptr);
        change.change(path);
        try {
            readPage(*page);
            ADD_FAILURE() << "the changed page was read";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.cause(), cause::changedMeanwhile);
        }
    }
}

} // namespace

// The viewer's read of a whole file: its bytes as they are, or an error that says what
// happened to the file, never the window's text again.
#include "base/causes.h"
#include "base/errors.h"
#include "platform/file_access.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

TEST(ReadWholeFile, GivesEveryByteNulBytesIncluded) {
    TempFolder top;
    const std::string bytes("<p>a\0b</p>\r\n", 12);
    EXPECT_EQ(readWholeFile(top.write("page.htm", bytes)), bytes);
}

TEST(ReadWholeFile, SaysWhatHappenedToTheFile) {
    TempFolder top;
    const std::string locked = top.write("locked.htm", "x");
    ::mkfifo(top.file("pipe.htm").c_str(), 0644);
    ::mkdir(top.file("folder.htm").c_str(), 0755);
    // A writer's exclusive lock, held by another open of the file as another program's.
    const int writer = ::open(locked.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    for (const auto& [name, cause] : {std::pair{"gone.htm", "No such file or directory"},
                                      std::pair{"pipe.htm", cause::notARegularFile},
                                      std::pair{"folder.htm", cause::notARegularFile},
                                      std::pair{"locked.htm", cause::beingWritten}}) {
        try {
            readWholeFile(top.file(name));
            ADD_FAILURE() << name << " was read";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.path(), top.file(name));
            EXPECT_EQ(error.cause(), cause) << name;
        }
    }
    ::close(writer);
}

} // namespace

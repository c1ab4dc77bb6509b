// A standard stream closed when the program starts: its number stays taken, so that no file
// the program opens later gets it (a report meant for standard output would land in that
// file), and every use of the stream still fails as on a closed one.
#include "platform/standard_streams.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child: closes the stream, prepares the process as the tool does, opens a file for
// writing. The child's status says what went wrong: 1 the file got the stream's number,
// 2 using the stream (reading standard input, writing the others) did not fail with EBADF.
int statusAfterClosing(int stream, const std::string& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(stream);
        prepareProcess();
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd == stream)
            ::_exit(1);
        char byte = 'x';
        errno = 0;
        const ssize_t used =
            stream == STDIN_FILENO ? ::read(stream, &byte, 1) : ::write(stream, &byte, 1);
        if (used != -1 || errno != EBADF)
            ::_exit(2);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardStreams, AClosedOneKeepsItsNumberAndStaysClosedToUse) {
    const TempFolder folder;
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        EXPECT_EQ(statusAfterClosing(stream, folder.file("page.htm")), 0) << "stream " << stream;
}

} // namespace

// For the test of scripts/wine-run: copies standard input to standard output byte for
// byte, writes its second argument to standard error, and exits with the status its first
// argument gives.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv) {
    // Text mode would turn LF into CR LF on the way out.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        std::fwrite(buffer, 1, got, stdout);
    if (argc > 2)
        std::fputs(argv[2], stderr);
    return argc > 1 ? std::atoi(argv[1]) : 0;
}

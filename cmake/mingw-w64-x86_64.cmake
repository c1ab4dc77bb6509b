# Cross build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix):
#   cmake --preset windows   (make windows)
# The posix-threads flavour of the compiler is the one whose libstdc++ has std::thread and
# std::mutex (on winpthreads); the win32 flavour lacks them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRISKLET_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRISKLET_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRISKLET_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRISKLET_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW-w64 tree only, programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BRISKLET_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthreads linked in: the .exe runs on a machine without MinGW's
# DLLs, with nothing beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# A built test program runs under Wine: ctest and gtest_discover_tests start it through
# this wrapper, which also brings Wine's prefix up and down.
cmake_path(SET CMAKE_CROSSCOMPILING_EMULATOR NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)

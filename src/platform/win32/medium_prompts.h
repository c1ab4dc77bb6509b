#pragma once

#include <windows.h>

// While one lives, the calling thread's file calls on a drive without its medium (a CD-ROM
// drive without a disc, an empty card reader) fail with ERROR_NOT_READY instead of asking the
// user to insert one: the drive list and a change of drive must never stop at such a box.
class NoMediumPrompts {
  public:
    NoMediumPrompts() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_); }
    ~NoMediumPrompts() { SetThreadErrorMode(previous_, nullptr); }
    NoMediumPrompts(const NoMediumPrompts&) = delete;
    NoMediumPrompts& operator=(const NoMediumPrompts&) = delete;

  private:
    DWORD previous_ = 0;
};

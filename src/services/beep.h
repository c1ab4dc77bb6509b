#pragma once

#include <functional>

// The desktop's default beep, played without showing anything.
void beep();

// Replaces what beep() does; an empty function restores the desktop's beep. Lets a test
// count the beeps, which the offscreen platform never plays.
void setBeeper(std::function<void()> beeper);

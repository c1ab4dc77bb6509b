/*
 * Plays the desktop's beep unless a replacement is stored in the function-local static; in that
 * case the replacement runs instead.
 */
#include "services/beep.h"

#include <QApplication>
#include <utility>

namespace {

std::function<void()>& beeper() {
    static std::function<void()> replaced;
    return replaced;
}

} // namespace

void beep() {
    if (beeper())
        beeper()();
    else
        QApplication::beep();
}

void setBeeper(std::function<void()> replacement) {
    beeper() = std::move(replacement);
}

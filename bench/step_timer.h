#pragma once

#include <QElapsedTimer>

// The wall-clock seconds a step takes, in this process.
template <class Step> double secondsTaken(Step step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

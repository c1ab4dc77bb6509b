#pragma once

#include "win32ui/error_report.h"

#include <exception>
#include <utility>

// Every handler of the program runs through dispatch: an error that ends the handler is
// shown by the error report here, so that no exception crosses a window procedure (the
// system's code between it and the message loop knows nothing of C++ exceptions). The
// handlers themselves catch nothing.
template <class Handler> void dispatch(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showErrorReport(error.what());
    } catch (...) {
        showErrorReport("Unknown error");
    }
}

#pragma once

#include "services/error_report.h"

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

// Every handler of the program is connected through dispatch: an error that ends the
// handler is shown by the error report here, so that no exception crosses Qt's event loop
// (Qt would abort the program). The handlers themselves catch nothing.
//
// The call operator is constrained, so that connect() can tell how many of a signal's
// arguments the handler takes.
template <class Handler> auto dispatch(Handler handler) {
    return [handler = std::move(handler)]<class... Args>(
        Args && ... args) requires std::invocable<const Handler&, Args...> {
        try {
            std::invoke(handler, std::forward<Args>(args)...);
        } catch (const std::exception& error) {
            showErrorReport(error.what());
        } catch (...) {
            showErrorReport("Unknown error");
        }
    };
}

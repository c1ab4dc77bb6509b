#pragma once

#include <cstddef>
#include <exception>
#include <functional>

// Runs step for the entries 0 to count - 1 of a list, in order; the count is taken once,
// before the first entry. An error that step raises ends the run and reaches the caller,
// unless onError is given: it then takes the error and the run goes on.
template <class Step>
void runInOrder(std::size_t count, Step&& step,
                const std::function<void(const std::exception&)>& onError = {}) {
    for (std::size_t index = 0; index < count; ++index) {
        try {
            step(index);
        } catch (const std::exception& error) {
            if (!onError)
                throw;
            onError(error);
        }
    }
}

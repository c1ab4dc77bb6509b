#pragma once

#include <exception>
#include <functional>
#include <vector>

// Completes the waiting saves in the order they were made. Without onFailure the first
// save that fails ends the group: those after it are abandoned and the error is raised.
// With it, each failure goes to it and the others are completed all the same.
template <class Save, class Complete, class Abandon>
void completeInOrder(std::vector<Save>& waiting,
                     const std::function<void(const std::exception&)>& onFailure,
                     Complete&& complete, Abandon&& abandon) {
    std::exception_ptr failure;
    for (Save& save : waiting) {
        if (failure) {
            abandon(save);
            continue;
        }
        try {
            complete(save);
        } catch (const std::exception& error) {
            if (!onFailure)
                failure = std::current_exception();
            else
                onFailure(error);
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

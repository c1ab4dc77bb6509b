#pragma once

#include <exception>
#include <utility>

// Runs steps when the scope ends, whether it ends normally or by an error, before the error
// goes on to its handler. When the scope ends by an error and the steps raise one of their
// own, the first error is the one that explains what happened, so the second gives way.
template <class Steps> class ClosingSteps {
  public:
    explicit ClosingSteps(Steps steps)
        : steps_(std::move(steps)), errorsAtStart_(std::uncaught_exceptions()) {}
    ClosingSteps(const ClosingSteps&) = delete;
    ClosingSteps& operator=(const ClosingSteps&) = delete;

    ~ClosingSteps() noexcept(false) {
        if (std::uncaught_exceptions() == errorsAtStart_) {
            steps_();
            return;
        }
        try {
            steps_();
        } catch (...) {
        }
    }

  private:
    Steps steps_;
    int errorsAtStart_;
};

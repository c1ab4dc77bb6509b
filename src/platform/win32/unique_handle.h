/*
 * Owns one Win32 handle: moving hands it over and leaves the source empty, copying is not allowed,
 * and reset() or the destructor closes it exactly once.
 */
#pragma once

#include <utility>
#include <windows.h>

// An open Win32 handle that closes itself. A failed CreateFileW gives INVALID_HANDLE_VALUE,
// which is held as no handle.
class UniqueHandle {
  public:
    UniqueHandle() = default;
    // Turns INVALID_HANDLE_VALUE into null, so operator bool and reset() need to test only one
    // empty value.
    explicit UniqueHandle(HANDLE handle)
        : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // Closes the handle held so far, so it is not leaked when another takes its place.
        reset();
        handle_ = std::exchange(other.handle_, nullptr);
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset() {
        if (handle_ != nullptr)
            CloseHandle(std::exchange(handle_, nullptr));
    }

  private:
    HANDLE handle_ = nullptr;
};

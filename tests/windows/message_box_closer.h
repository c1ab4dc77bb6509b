#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <windows.h>

// What a test saw of a message box of its own process.
struct SeenBox {
    bool seen = false;
    std::wstring caption;
    std::wstring text;
    bool hasIcon = false;
    // The box's visible buttons' captions, "&" taken out, in their order.
    std::wstring buttons;
    // Whether the window given to the watcher took input while the box was open.
    bool mainWindowEnabled = true;
};

// Watches, from a thread of its own, for the next message box of this process while a
// command runs on the test's thread: the box runs its own message loop there, so the
// command returns only once the box is gone. The watcher notes what the box shows and
// presses its OK button. Checks belong after the command: a failing check on the watcher's
// thread would leave the box open and the test waiting.
class MessageBoxCloser {
  public:
    explicit MessageBoxCloser(SeenBox& seen, HWND mainWindow = nullptr);
    // Stops watching; a box that never came leaves seen.seen false.
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  private:
    void watch();

    SeenBox& seen_;
    HWND mainWindow_;
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

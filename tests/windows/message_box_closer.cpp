/*
 * A background thread polls this process's top-level windows every 10 ms for a visible dialog of
 * the MessageBox class. When it finds one, it records the caption, text, icon, button captions and
 * whether the given main window was enabled into the caller's SeenBox, then posts an OK click to
 * close it. The helpers below read window classes, texts and children for that record. The watcher
 * stops after one box or after twenty seconds. The destructor sets the done flag and joins, so the
 * SeenBox is complete once the closer is gone.
 */
#include "message_box_closer.h"

#include <chrono>
#include <vector>

namespace {

// The dialog class of MessageBox, on Windows and in Wine alike.
constexpr wchar_t dialogClass[] = L"#32770";

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

std::wstring textOf(HWND window) {
    // GetWindowTextLengthW leaves out the terminator, so one more slot is reserved, and the resize
    // then keeps only the characters actually copied.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK noteBoxOfThisProcess(HWND window, LPARAM found) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != ::GetCurrentProcessId() || !::IsWindowVisible(window) ||
        classOf(window) != dialogClass)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    // Returning FALSE stops EnumWindows at the first matching box.
    return FALSE;
}

std::vector<HWND> childrenOf(HWND box) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

bool isIcon(HWND child) {
    return classOf(child) == L"Static" && ::IsWindowVisible(child) &&
           (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
           ::SendMessageW(child, STM_GETICON, 0, 0) != 0;
}

// The box's text is its static child that is no icon.
void note(HWND box, SeenBox& seen) {
    seen.caption = textOf(box);
    for (const HWND child : childrenOf(box)) {
        if (!::IsWindowVisible(child))
            continue;
        const std::wstring kind = classOf(child);
        if (isIcon(child)) {
            seen.hasIcon = true;
        } else if (kind == L"Static") {
            seen.text = textOf(child);
        } else if (kind == L"Button") {
            std::wstring caption = textOf(child);
            std::erase(caption, L'&');
            // Captions are joined with a bar in the order GetWindow returns the children, so OK
            // then Cancel gives OK|Cancel.
            seen.buttons += seen.buttons.empty() ? caption : L"|" + caption;
        }
    }
    seen.seen = true;
}

} // namespace

MessageBoxCloser::MessageBoxCloser(SeenBox& seen, HWND mainWindow)
    : seen_(seen), mainWindow_(mainWindow), watcher_([this] { watch(); }) {}

MessageBoxCloser::~MessageBoxCloser() {
    done_ = true;
    watcher_.join();
}

void MessageBoxCloser::watch() {
    // A box that takes longer than this to come is a box that does not come.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done_ && std::chrono::steady_clock::now() < giveUp) {
        HWND box = nullptr;
        ::EnumWindows(noteBoxOfThisProcess, reinterpret_cast<LPARAM>(&box));
        if (box) {
            note(box, seen_);
            // This is read while the box is still open, before the click that closes it is posted.
            if (mainWindow_)
                seen_.mainWindowEnabled = ::IsWindowEnabled(mainWindow_) != FALSE;
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        }
        ::Sleep(10);
    }
}

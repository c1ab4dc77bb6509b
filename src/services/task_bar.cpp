/*
 * Keeps a window off the task bar and pager on X11 by watching its non-spontaneous Show events.
 * Before the window is mapped, it adds the skip-taskbar and skip-pager atoms to the window's
 * _NET_WM_STATE through xcb. The current list is read first and each atom is appended only if it
 * is absent, so the property is replaced with the union of both. On other platforms the native
 * interface is null and nothing happens.
 */
#include "services/task_bar.h"

#include <QEvent>
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Interns the name with only_if_exists set to 0, so the server creates the atom if it does not
// exist; a failed reply gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> stateOf(xcb_connection_t* connection, xcb_window_t window,
                                xcb_atom_t netWmState) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024),
            nullptr),
        &std::free);
    // Format 0 means the property is absent, so a window with no state yet gives an empty list.
    if (!reply || reply->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the count of 32-bit atoms; at most 1024
    // are requested.
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

// Adds the two states to the window's _NET_WM_STATE before it is mapped, keeping those that
// are there: Qt merges its own into the property when it maps the window.
void skipTaskBarAndPager(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t netWmState = atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = stateOf(connection, window, netWmState);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        if (const xcb_atom_t state = atom(connection, name);
            std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

} // namespace

OffTheTaskBar::OffTheTaskBar(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

bool OffTheTaskBar::eventFilter(QObject* watched, QEvent* event) {
    // The program's Show comes before the window is mapped.
    if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous()) {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            skipTaskBarAndPager(x11->connection(), static_cast<xcb_window_t>(window_->winId()));
    }
    return QObject::eventFilter(watched, event);
}

#include "windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

namespace zem {

namespace {

xcb_connection_t* xConnection()
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The atoms the program uses, interned once per connection.
struct Atoms {
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow = XCB_ATOM_NONE;
    uint8_t inputOpcode = 0; // the X Input extension's major opcode; 0 without it
};

const Atoms& atoms(xcb_connection_t* connection)
{
    static xcb_connection_t* of = nullptr;
    static Atoms known;
    if (of != connection) {
        of = connection;
        known.activeWindow = atom(connection, "_NET_ACTIVE_WINDOW");
        known.protocols = atom(connection, "WM_PROTOCOLS");
        known.deleteWindow = atom(connection, "WM_DELETE_WINDOW");
        const char name[] = "XInputExtension";
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
        known.inputOpcode = reply && reply->present ? reply->major_opcode : 0;
        std::free(reply);
    }
    return known;
}

xcb_window_t rootOf(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screen.rem ? screen.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The program's top-level window of that X window, if any.
QWindow* programWindow(xcb_window_t id)
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && w->winId() == id)
            return w;
    return nullptr;
}

// The X events that tell of a user's reach, read before Qt handles (or
// drops) them.
class ReachFilter final : public QAbstractNativeEventFilter {
public:
    ReachListener listener;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (!listener || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_KEY_PRESS:
            tell(reinterpret_cast<const xcb_key_press_event_t*>(event)->event, Reach::Input);
            break;
        case XCB_BUTTON_PRESS:
            tell(reinterpret_cast<const xcb_button_press_event_t*>(event)->event, Reach::Input);
            break;
        case XCB_FOCUS_IN: {
            // As Qt reads it: the focus moved by a grab, or within the
            // window, or to the window under the pointer, is no activation.
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            if (focus->mode != XCB_NOTIFY_MODE_GRAB && focus->detail != XCB_NOTIFY_DETAIL_POINTER
                && focus->detail != XCB_NOTIFY_DETAIL_INFERIOR)
                tell(focus->event, Reach::Activation);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            xcb_connection_t* connection = xConnection();
            if (connection && client->format == 32 && client->type == atoms(connection).protocols
                && client->data.data32[0] == atoms(connection).deleteWindow)
                tell(client->window, Reach::CloseRequest);
            break;
        }
        case XCB_GE_GENERIC: {
            // Qt takes the mouse through the X Input extension when the
            // server has it.
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            xcb_connection_t* connection = xConnection();
            if (connection && generic->extension == atoms(connection).inputOpcode
                && generic->event_type == XCB_INPUT_BUTTON_PRESS)
                tell(reinterpret_cast<const xcb_input_button_press_event_t*>(event)->event, Reach::Input);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void tell(xcb_window_t id, Reach reach)
    {
        if (QWindow* w = programWindow(id))
            listener(w, reach);
    }
};

} // namespace

bool anotherProgramIsActive()
{
    xcb_connection_t* connection = xConnection();
    if (!connection)
        return false;
    const xcb_atom_t activeAtom = atoms(connection).activeWindow;
    const xcb_window_t root = rootOf(connection);
    if (activeAtom == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t active = xcb_window_t(XCB_WINDOW_NONE);
    if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&active, xcb_get_property_value(reply), sizeof active);
    std::free(reply);
    if (active == XCB_WINDOW_NONE)
        return false;
    // A window the program made (one just closed among them) has an
    // identifier from the program's own range of the X server's.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return (active & ~setup->resource_id_mask) != setup->resource_id_base;
}

bool windowSystemKeyboardIn(const QWidget* w)
{
    if (!w)
        return false;
    xcb_connection_t* connection = xConnection();
    if (!connection)
        return w->isActiveWindow();
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const bool there = reply && reply->focus == w->window()->internalWinId();
    std::free(reply);
    return there;
}

void activateForTheUser(QWidget* w)
{
    QWindow* handle = w ? w->window()->windowHandle() : nullptr;
    if (!handle)
        return;
    xcb_connection_t* connection = xConnection();
    const xcb_window_t root = connection ? rootOf(connection) : xcb_window_t(XCB_WINDOW_NONE);
    if (!connection || root == XCB_WINDOW_NONE || !handle->isExposed() || atoms(connection).activeWindow == XCB_ATOM_NONE) {
        handle->requestActivate();
        return;
    }
    // _NET_ACTIVE_WINDOW with the source of a pager (2) and no time of its
    // own (the window manager takes the current time, so no later focus
    // change makes the request stale).
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(handle->winId());
    message.type = atoms(connection).activeWindow;
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    const QWindow* focused = QGuiApplication::focusWindow();
    message.data.data32[2] = focused && focused->handle() ? static_cast<uint32_t>(focused->winId()) : 0;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

void showWithoutActivating(QWidget& w)
{
    const bool before = w.testAttribute(Qt::WA_ShowWithoutActivating);
    w.setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt reads the attribute when it makes the native window; a window made
    // before is read from this property of its native window as it shows.
    QWindow* handle = w.windowHandle();
    const QVariant property = handle ? handle->property("_q_showWithoutActivating") : QVariant();
    if (handle)
        handle->setProperty("_q_showWithoutActivating", true);
    w.show();
    if (handle)
        handle->setProperty("_q_showWithoutActivating", property);
    w.setAttribute(Qt::WA_ShowWithoutActivating, before);
}

void listenToTheWindowSystem(ReachListener listener)
{
    static ReachFilter filter;
    static QCoreApplication* installedOn = nullptr;
    if (!qApp)
        return;
    if (installedOn != qApp) {
        qApp->installNativeEventFilter(&filter);
        installedOn = qApp;
    }
    filter.listener = std::move(listener);
}

} // namespace zem

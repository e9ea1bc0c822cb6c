#include "windowframe.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace zem {

namespace {

xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The bytes of a window's property; empty when it has none.
QByteArray property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (!reply)
        return {};
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

// The name the running window manager gives itself (_NET_WM_NAME of its
// check window); empty when it names none.
QByteArray windowManagerName(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return {};
    const QByteArray check = property(c, screen->root, internAtom(c, "_NET_SUPPORTING_WM_CHECK"));
    if (check.size() < static_cast<qsizetype>(sizeof(xcb_window_t)))
        return {};
    xcb_window_t wm = 0;
    std::memcpy(&wm, check.constData(), sizeof wm);
    return property(c, wm, internAtom(c, "_NET_WM_NAME"));
}

} // namespace

bool isFixedDialog(const QWidget* window)
{
    // A window-modal message box is a sheet: a dialog everywhere but on
    // macOS.
    if (!window || !window->isWindow()
        || (window->windowType() != Qt::Dialog && window->windowType() != Qt::Sheet))
        return false;
    const Qt::WindowFlags flags = window->windowFlags();
    return (flags & Qt::MSWindowsFixedSizeDialogHint)
        && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

void frameWithoutSizeButtons(QWidget* window)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !window || windowManagerName(c) != "Openbox")
        return;
    const xcb_atom_t types[2] = {internAtom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                 internAtom(c, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        internAtom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(c);
    QPointer<QWidget> shown(window);
    QTimer::singleShot(0, window, [shown] {
        if (shown && shown->isVisible()) {
            shown->raise();
            shown->activateWindow();
        }
    });
}

int widthForTitle(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    // The frame's icon, its close button and the margins around the title.
    constexpr int kFrameExtra = 110;
    return QFontMetrics(font).horizontalAdvance(title) + kFrameExtra;
}

} // namespace zem

#pragma once
// Requests a user makes through the window manager rather than through a
// window's own controls: the close box (or the window menu's Close), a
// maximise from the frame, Alt+F4, and which window the window manager
// counts as active. Under a window manager they go through it (wmctrl,
// xdotool and xprop, as a pager or the keyboard would); offscreen, where no
// window manager runs, the request reaches the window as the window system
// delivers it.

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QWidget>

namespace zem::test {

// True on a display with a window manager; false offscreen.
bool underWindowManager();

// Counts the close requests and the window state changes that reach a
// window from the window system (not the program's own), so a test can
// wait until a request has arrived.
class FrameRequests : public QObject {
public:
    explicit FrameRequests(QWidget* w);
    int closes = 0;
    int stateChanges = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A close request from the window's frame: the window manager's close
// message (the close box, the window menu).
void closeFromFrame(QWidget* w);

// A maximise asked from the window's frame.
void maximiseFromFrame(QWidget* w);

// A window state asked from the window's frame (a double click on its
// title, a window menu entry): maximised, normal or full screen.
enum class FrameState { Maximised, Normal, FullScreen };
void stateFromFrame(QWidget* w, FrameState state);

// The keyboard and the mouse of the display, as a user's reach the program:
// through the X server to the window the window manager has given the
// keyboard, or to the window on top under the pointer (xdotool). Offscreen,
// the keys go to the window Qt counts as focused and the click to the
// window `w` is in, as the window system delivers them.
// Keys by their X names ("Return", "Escape", "alt+F4").
void pressOnTheKeyboard(const QString& keys);
// Text typed key by key.
void typeOnTheKeyboard(const QString& text);
// A left click at the middle of `w` (or at `at` in its coordinates), at that
// place on the screen.
void clickOnTheScreen(QWidget* w, QPoint at = {});

// The window the window manager told to activate `w` (as a task bar does) and Alt+F4
// pressed at once on the keyboard, before the program can answer. Does
// nothing offscreen.
void activateAndPressAltF4(QWidget* w);

// The window the window manager counts as active is `w`'s (offscreen: the
// window system has given `w`'s window the keyboard).
bool activeForTheWindowManager(QWidget* w);

// A minimise asked from the window's frame (its minimise button).
// Offscreen, the window system reports the window minimised.
void minimiseFromFrame(QWidget* w);

// The window chosen on the task bar (or in the task switcher): the window
// manager restores it when it is minimised and activates it. Offscreen,
// the window system reports it restored.
void chooseOnTheTaskBar(QWidget* w);

// A window of another program on the display (xmessage), shown while it
// lives. Under a window manager only.
class OutsideWindow {
public:
    OutsideWindow();
    ~OutsideWindow();
    OutsideWindow(const OutsideWindow&) = delete;
    OutsideWindow& operator=(const OutsideWindow&) = delete;

    // Its X window ("0x..."); empty when it did not show.
    QString id() const { return m_id; }

    // Activated as the window manager's task switcher does, and awaited
    // without letting the program run meanwhile (the program may be busy).
    bool activate() const;
    // A click on it where it is drawn, its activation awaited in the same
    // way.
    bool click() const;
    // The window manager counts it as the active window.
    bool active() const;

private:
    bool awaitActive() const;

    QProcess* m_process = nullptr;
    QString m_id;
};

} // namespace zem::test

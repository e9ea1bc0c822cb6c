#pragma once
// The whole program for the window tests, driven as a desktop user drives
// it: every window of the program registered, the main window shown and
// active, and a user's mouse clicks where a control is drawn and keys to
// the focused control.
//
// Under a window manager a window is activated some time after the program
// asks for it: the helpers wait for the activation before they click or
// type.

#include "linedata/mainwindow.h"
#include "support/scriptedprompts.h"

#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

class QTabWidget;
class QToolButton;

namespace zem {
class RtvoutWindow;
}

namespace zem::test {

// Deferred deletes done and the posted events handled.
void settle();

// The shown top-level window of that object name, if any.
QWidget* shownWindow(const QString& name);

// A widget's object name (its class name when it has none), for messages.
std::string nameOf(const QWidget* w);

// The child of that object name (a failure when there is none).
template <class T> T* child(QWidget* w, const char* name)
{
    T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// A saved line of tests/data/comparison.
QString comparisonFixture(const char* name);

// The window the window system has given the keyboard to, for Qt and for
// the window system itself. (Qt counts a dialog as active while its owner
// has the focus, so isActiveWindow() does not tell the two apart; and under
// X, Qt counts a window as focused as soon as the program asks for it, while
// the window manager may do it later: a test that types into or closes the
// window in between leaves Qt's focus on a window that is gone.)
bool hasKeyboard(QWidget* w);

// The shown window of that name once it has the keyboard, for Qt and for
// the window system; nullptr when that does not come within 10 s.
QWidget* shownWithKeyboard(const QString& name);

// The window activated as the window manager activates it (Alt+Tab), and
// its activation awaited: under a window manager it comes later.
void activate(QWidget* w);

// A mouse click where the control is drawn (at its centre unless `at` is
// given). A click activates the window it falls in, so the click waits for
// that first.
void click(QWidget* w, QPoint at = {});

// Where the keyboard is, for messages: the focused control, the window Qt
// counts as active and the window the window system gave the keyboard to.
std::string keyboardState();

// A key to the focused control (to the active window when none has the
// focus), as the keyboard sends it. A failure when nothing of the program
// has the keyboard.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Text typed as the keyboard sends it, meant for `into`: a failure, before
// anything is typed, when another control has the keyboard (a window
// manager's activation may still be on its way: that is awaited).
void type(QWidget* into, const QString& text);

// The tab of a tab control, clicked on its caption: that tab shown.
void clickTab(QTabWidget* tabs, int index);

// The program as it starts, with every window registered, the main window
// shown at (40, 30) and active, scripted prompts, a fresh application
// folder, and an end of the program that is only counted.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QToolButton* mainButton(const char* name);

    // A button that opens a window, clicked: that window, shown and active
    // (nullptr when no window of that name is shown).
    QWidget* opened(QWidget* button, const char* window);

    // A copy of a saved line of tests/data/comparison (LineA.zem unless
    // named), opened from the main window's Open button under the name
    // `as`: an unchanged line, the main window active.
    void openSavedLine(const QString& as, const char* fixture = "LineA.zem");

    // The comparison of three saved lines (copies of LineA, LineB and
    // LineC), run from the main window's button: the relative results
    // window shown and active. A line typed in is not saved.
    RtvoutWindow* runComparison();

    PromptsScope prompts;
    QTemporaryDir dir;
    MainWindow* main = nullptr;
    int ended = 0; // ends of the program asked for
};

} // namespace zem::test

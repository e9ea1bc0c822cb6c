/*
 * Turns window-manager requests into test actions in one of two ways. On the xcb platform it runs
 * desktop tools (wmctrl, xdotool, xprop, sh). On any other platform it hands the matching event or
 * window state straight to the widget's top-level QWindow. Each tool goes through run, which waits
 * up to ten seconds and records a test failure on a timeout, a crash or a nonzero exit code.
 * FrameRequests counts spontaneous events so a test can wait for a request to arrive.
 * OutsideWindow starts an xmessage and finds its id by polling wmctrl for its title; its
 * activation checks compare that id with xprop's active window.
 */
#include "windowmanager_support.h"

#include "program_support.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QKeySequence>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zem::test {

namespace {

// The id is taken from the top-level window, so any child widget can be passed; it is written in
// hex with a 0x prefix.
QString windowId(QWidget* w) { return u"0x"_s + QString::number(w->window()->winId(), 16); }

// A tool of the desktop run to its end; a missing tool fails the test.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // These are EXPECTs, not ASSERTs, so a failed tool still returns whatever it printed, which
    // may be empty.
    EXPECT_TRUE(p.waitForFinished(10000)) << program.toStdString() << " did not run";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The window the window manager counts as active; 0 for none.
WId activeWindowId()
{
    // "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x600021" (some window
    // managers add ", 0x0").
    const QString answer = run(u"xprop"_s, {u"-root"_s, u"_NET_ACTIVE_WINDOW"_s});
    bool ok = false;
    // Example: "window id # 0x600021, 0x0" gives " 0x600021, 0x0" after '#', then " 0x600021"
    // before ','; after trimming, base 16 accepts the 0x prefix. A reply without '#' gives an
    // empty string, ok stays false, and the result is 0.
    const WId active = answer.section(u'#', 1).section(u',', 0, 0).trimmed().toULongLong(&ok, 16);
    return ok ? active : 0;
}

} // namespace

// Only xcb takes the tool path; every other platform name takes the direct path.
bool underWindowManager() { return QGuiApplication::platformName() == u"xcb"_s; }

FrameRequests::FrameRequests(QWidget* w)
    : QObject(w)
{
    w->installEventFilter(this);
}

bool FrameRequests::eventFilter(QObject*, QEvent* event)
{
    // spontaneous() separates events from the window system from those the program sends itself;
    // returning false still lets the widget handle them.
    if (event->spontaneous() && event->type() == QEvent::Close)
        ++closes;
    if (event->spontaneous() && event->type() == QEvent::WindowStateChange)
        ++stateChanges;
    return false;
}

void closeFromFrame(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    if (underWindowManager()) {
        run(u"wmctrl"_s, {u"-i"_s, u"-c"_s, windowId(w)});
        return;
    }
    // What the window system hands a window whose frame asked to close it.
    QCloseEvent request;
    // The event is sent to the QWindow rather than the widget, so it reaches the widget the way a
    // window-system close would.
    QCoreApplication::sendEvent(w->window()->windowHandle(), &request);
}

void maximiseFromFrame(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    if (underWindowManager()) {
        run(u"wmctrl"_s, {u"-i"_s, u"-r"_s, windowId(w), u"-b"_s, u"add,maximized_vert,maximized_horz"_s});
        return;
    }
    // The window system reports the new state (the program asked nothing).
    w->window()->windowHandle()->setWindowStates(Qt::WindowMaximized);
}

void stateFromFrame(QWidget* w, FrameState state)
{
    ASSERT_NE(w, nullptr);
    if (underWindowManager()) {
        const QString maximised = u"maximized_vert,maximized_horz"_s;
        QStringList change;
        switch (state) {
        case FrameState::Maximised: change = {u"add,"_s + maximised}; break;
        // Full screen and maximised are removed in two separate wmctrl calls, each with its own -b
        // action.
        case FrameState::Normal: change = {u"remove,fullscreen"_s, u"remove,"_s + maximised}; break;
        case FrameState::FullScreen: change = {u"add,fullscreen"_s}; break;
        }
        for (const QString& c : change)
            run(u"wmctrl"_s, {u"-i"_s, u"-r"_s, windowId(w), u"-b"_s, c});
        return;
    }
    // This array is indexed by the enum's value, so its order must match FrameState: Maximised,
    // Normal, FullScreen.
    const Qt::WindowStates states[] = {Qt::WindowMaximized, Qt::WindowNoState, Qt::WindowFullScreen};
    w->window()->windowHandle()->setWindowStates(states[static_cast<int>(state)]);
}

void pressOnTheKeyboard(const QString& keys)
{
    if (underWindowManager()) {
        run(u"xdotool"_s, {u"key"_s, u"--delay"_s, u"40"_s, keys});
        return;
    }
    QWindow* focus = QGuiApplication::focusWindow();
    ASSERT_NE(focus, nullptr) << "keys pressed while nothing of the program has the keyboard";
    // X key names are mapped to QKeySequence names ("Return" to "Enter", "Escape" to "Esc"); names
    // like "alt+F4" parse unchanged. Exactly one combination is allowed.
    const QKeySequence sequence(keys == u"Return"_s ? u"Enter"_s : keys == u"Escape"_s ? u"Esc"_s : keys);
    ASSERT_EQ(sequence.count(), 1) << keys.toStdString();
    const QKeyCombination combination = sequence[0];
    QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
}

void typeOnTheKeyboard(const QString& text)
{
    if (underWindowManager()) {
        run(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"40"_s, text});
        return;
    }
    QWindow* focus = QGuiApplication::focusWindow();
    ASSERT_NE(focus, nullptr) << "\"" << text.toStdString() << "\" typed while nothing of the program has the keyboard";
    for (const QChar c : text)
        QTest::keyClick(focus, c.toLatin1());
}

void clickOnTheScreen(QWidget* w, QPoint at)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << nameOf(w);
    // A null point, (0,0), means the centre, so the widget's exact top-left corner cannot be
    // chosen.
    const QPoint local = at.isNull() ? w->rect().center() : at;
    if (underWindowManager()) {
        const QPoint global = w->mapToGlobal(local);
        // --sync makes xdotool wait until the pointer has arrived before it clicks.
        run(u"xdotool"_s, {u"mousemove"_s, u"--sync"_s, QString::number(global.x()), QString::number(global.y()),
                           u"click"_s, u"1"_s});
        return;
    }
    // The point is mapped into the top-level's coordinates because the click goes to that window's
    // QWindow.
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), local));
}

void activateAndPressAltF4(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    if (!underWindowManager())
        return;
    // Both steps run in one shell command, so the program gets no turn between activation and the
    // key; && skips the key if wmctrl fails.
    run(u"sh"_s, {u"-c"_s, u"wmctrl -i -a %1 && xdotool key alt+F4"_s.arg(windowId(w))});
}

bool activeForTheWindowManager(QWidget* w)
{
    if (!w)
        return false;
    if (!underWindowManager())
        return hasKeyboard(w);
    return activeWindowId() == w->window()->winId();
}

void minimiseFromFrame(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    if (underWindowManager()) {
        run(u"xdotool"_s, {u"windowminimize"_s, windowId(w)});
        return;
    }
    w->window()->windowHandle()->setWindowStates(Qt::WindowMinimized);
}

void chooseOnTheTaskBar(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    if (underWindowManager()) {
        run(u"wmctrl"_s, {u"-i"_s, u"-a"_s, windowId(w)});
        return;
    }
    w->window()->windowHandle()->setWindowStates(Qt::WindowNoState);
}

namespace {
const QString kOutsideTitle = u"Zem Line test: another program"_s;
}

OutsideWindow::OutsideWindow()
    : m_process(new QProcess)
{
    if (!underWindowManager())
        return;
    m_process->start(u"xmessage"_s, {u"-title"_s, kOutsideTitle, u"-geometry"_s, u"+900+700"_s, u"Another program"_s});
    (void)QTest::qWaitFor(
        [this] {
            // Every poll reruns wmctrl -l and takes the first column of the line ending in the
            // title. qWaitFor processes events meanwhile; if ten seconds pass, m_id stays empty.
            for (const QString& line : run(u"wmctrl"_s, {u"-l"_s}).split(u'\n'))
                if (line.endsWith(kOutsideTitle))
                    m_id = line.section(u' ', 0, 0);
            return !m_id.isEmpty();
        },
        10000);
}

OutsideWindow::~OutsideWindow()
{
    m_process->kill();
    m_process->waitForFinished(5000);
    delete m_process;
}

bool OutsideWindow::activate() const
{
    if (m_id.isEmpty())
        return false;
    run(u"wmctrl"_s, {u"-i"_s, u"-a"_s, m_id});
    return awaitActive();
}

bool OutsideWindow::click() const
{
    if (m_id.isEmpty())
        return false;
    // With --window, the point 20,10 is relative to the xmessage window.
    run(u"xdotool"_s, {u"mousemove"_s, u"--sync"_s, u"--window"_s, m_id, u"20"_s, u"10"_s, u"click"_s, u"1"_s});
    return awaitActive();
}

bool OutsideWindow::awaitActive() const
{
    QElapsedTimer waited;
    waited.start();
    // qSleep blocks without processing events, polling every 20 ms for up to five seconds.
    while (!active() && waited.elapsed() < 5000)
        QTest::qSleep(20);
    return active();
}

bool OutsideWindow::active() const
{
    if (m_id.isEmpty())
        return false;
    // m_id holds wmctrl's "0x..." text, which is read as base 16.
    return activeWindowId() == m_id.toULongLong(nullptr, 16);
}

} // namespace zem::test

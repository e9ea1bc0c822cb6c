#include "program_support.h"

#include "comparison/rtvinwindow.h"
#include "comparison/rtvoutwindow.h"
#include "linedata/linedatawindows.h"
#include "platform/appfolder.h"
#include "results/calculatehandover.h"
#include "results/outputwindow.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/statisticswindows.h"
#include "support/userinput.h"
#include "tools/toolwindows.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace zem::test {

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QWidget* shownWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

std::string nameOf(const QWidget* w)
{
    if (!w)
        return "(none)";
    const QString name = w->objectName();
    return (name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name).toStdString();
}

QString comparisonFixture(const char* name)
{
    return QStringLiteral(ZEM_TEST_DATA_DIR "/comparison/") + QString::fromLatin1(name);
}

bool hasKeyboard(QWidget* w)
{
    return w && QApplication::activeWindow() == w->window()
        && QGuiApplication::focusWindow() == w->window()->windowHandle() && windowSystemFocusIn(w);
}

QWidget* shownWithKeyboard(const QString& name)
{
    QWidget* w = nullptr;
    return QTest::qWaitFor([&] { return (w = shownWindow(name)) && hasKeyboard(w); }, 10000) ? w : nullptr;
}

// The clicks and keys of a test reach the program without the X server:
// they carry no server time, so the time Qt asks the focus with can be
// older than the window manager's last focus change, and the X server then
// drops the request (a user's clicks and keys keep that time current). A
// change of the window's title brings Qt the server's current time back,
// and the activation is asked again. A window manager that is still
// settling the focus after a window went may take the keyboard away again
// for a moment: the activation counts once it has held a little while.
void activate(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    const auto held = [w] {
        return QTest::qWaitFor([w] { return hasKeyboard(w); }, 500)
            && !QTest::qWaitFor([w] { return !hasKeyboard(w); }, 50);
    };
    for (int attempt = 0; attempt < 10 && !held(); ++attempt) {
        QWidget* top = w->window();
        const QString title = top->windowTitle();
        top->setWindowTitle(title + u' ');
        top->setWindowTitle(title);
        // Asked of the window system itself: QWidget::activateWindow() asks
        // nothing when Qt already counts the window as active.
        if (QWindow* handle = top->windowHandle())
            handle->requestActivate();
    }
    EXPECT_TRUE(hasKeyboard(w)) << nameOf(w) << " does not have the keyboard (" << keyboardState() << ")";
}

void click(QWidget* w, QPoint at)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << nameOf(w);
    if (w->window()->isEnabled() && !hasKeyboard(w))
        activate(w->window());
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
    settle();
}

std::string keyboardState()
{
    const QWindow* focusWindow = QGuiApplication::focusWindow();
    QWidget* active = QApplication::activeWindow();
    return "focus: " + nameOf(QApplication::focusWidget()) + ", active window: " + nameOf(active)
        + ", focus window: " + (focusWindow ? focusWindow->objectName().toStdString() : std::string("none"))
        + (active && !windowSystemFocusIn(active) ? ", not the window system's focus" : "")
        + ", window system's focus: " + windowSystemFocus().toStdString();
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "a key pressed while nothing of the program has the keyboard ("
                               << keyboardState() << ")";
    QTest::keyClick(target, k, modifiers);
    settle();
}

void type(QWidget* into, const QString& text)
{
    ASSERT_NE(into, nullptr);
    // A box that hands its focus on (an editable list's text box to its
    // list) has the keyboard through the one it hands it to.
    QWidget* taker = into;
    while (taker->focusProxy())
        taker = taker->focusProxy();
    const bool there = QTest::qWaitFor([taker] { return QApplication::focusWidget() == taker; }, 2000);
    ASSERT_TRUE(there) << "\"" << text.toStdString() << "\" would be typed elsewhere than into " << nameOf(into)
                       << " (" << keyboardState() << ")";
    QTest::keyClicks(taker, text);
    settle();
}

void clickTab(QTabWidget* tabs, int index)
{
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    click(bar, bar->tabRect(index).center());
    EXPECT_EQ(tabs->currentIndex(), index) << nameOf(tabs);
}

void ProgramTest::SetUp()
{
    resetWindowRegistry();
    settle();
    resetShared();
    ASSERT_TRUE(dir.isValid());
    setApplicationFolderForTesting(dir.path());
    OutPutWindow::setEndProgramHandler([this] { ++ended; });
    RtvoutWindow::setEndProgramHandler([this] { ++ended; });
    RtvinWindow::setEndProgramHandler([this] { ++ended; });
    registerLineDataWindows();
    registerStatisticsWindows();
    registerToolWindows();
    registerResultsWindow();
    registerComparisonWindows();
    connectCalculateToResultsWindow();
    main = static_cast<MainWindow*>(zem::window(u"main"_s));
    ASSERT_NE(main, nullptr);
    main->endProgram = [this] { ++ended; };
    main->move(40, 30);
    main->show();
    activate(main);
}

void ProgramTest::TearDown()
{
    OutPutWindow::setEndProgramHandler(nullptr);
    RtvoutWindow::setEndProgramHandler(nullptr);
    RtvinWindow::setEndProgramHandler(nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main)
            w->hide();
    resetWindowRegistry();
    settle();
}

QToolButton* ProgramTest::mainButton(const char* name) { return child<QToolButton>(main, name); }

QWidget* ProgramTest::opened(QWidget* button, const char* window)
{
    click(button);
    QWidget* w = shownWindow(QString::fromLatin1(window));
    if (w)
        activate(w);
    return w;
}

void ProgramTest::openSavedLine(const QString& as, const char* fixture)
{
    const QString copy = dir.filePath(as);
    ASSERT_TRUE(QFile::copy(comparisonFixture(fixture), copy));
    prompts->push(Reply::file(copy));
    click(mainButton("CommandOpen"));
    ASSERT_EQ(main->windowTitle(), u"Zem Line, "_s + as);
    ASSERT_FALSE(shared().DataChanged);
    activate(main);
    prompts->clear();
}

RtvoutWindow* ProgramTest::runComparison()
{
    if (shared().DataChanged)
        prompts->pushAnswer(Answer::No); // the line typed in is not saved
    // Copies of the saved lines: nothing the run does can touch the
    // originals.
    for (const char* f : {"LineA.zem", "LineB.zem", "LineC.zem"}) {
        const QString copy = dir.filePath(QString::fromLatin1(f));
        if (!QFile::exists(copy)) {
            EXPECT_TRUE(QFile::copy(comparisonFixture(f), copy)) << f;
        }
        prompts->push(Reply::file(copy));
    }
    prompts->push(Reply::cancel());
    QWidget* in = opened(mainButton("CommandRelative"), "rtvin");
    EXPECT_NE(in, nullptr);
    if (!in)
        return nullptr;
    auto* out = qobject_cast<RtvoutWindow*>(opened(child<QPushButton>(in, "Command4"), "Rtvout"));
    EXPECT_NE(out, nullptr);
    return out;
}

} // namespace zem::test

// Where the program's windows stand under a window manager, measured by the
// frames the window manager draws: a window that takes a maximised window's
// place returns to a normal place when the user restores it; windows
// centred on the screen are centred with their frame; dialogs and prompts
// open centred over their owner; and every place the program chooses stays
// inside the free area of the owner's screen.

#include "program_support.h"

#include "comparison/rtvoutwindow.h"
#include "platform/prompts.h"
#include "results/outputwindow.h"
#include "shared/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

bool underWindowManager() { return QGuiApplication::platformName() != u"offscreen"_s; }

std::string describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The window's frame as the window manager has drawn it, asked of the X
// server (xwininfo and xprop of x11-utils): the window system's own record
// of a frame may lag behind it. Without a window manager, the toolkit's.
std::optional<QRect> drawnFrame(const QWidget* w)
{
    if (!underWindowManager())
        return w->frameGeometry();
    if (!w->windowHandle() || !w->windowHandle()->isExposed())
        return std::nullopt;
    const QString id = QString::number(w->winId());
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(5000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    };
    const QString extents = run(u"xprop"_s, {u"-id"_s, id, u"_NET_FRAME_EXTENTS"_s});
    const QRegularExpressionMatch e =
        QRegularExpression(uR"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))"_s).match(extents);
    if (!e.hasMatch())
        return std::nullopt;
    const QString info = run(u"xwininfo"_s, {u"-id"_s, id});
    auto field = [&](const char* name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(name) + uR"(:\s*(-?\d+))"_s).match(info);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const auto width = field("Width"), height = field("Height");
    if (!x || !y || !width || !height)
        return std::nullopt;
    const int left = e.captured(1).toInt(), right = e.captured(2).toInt(), top = e.captured(3).toInt(),
              bottom = e.captured(4).toInt();
    return QRect(*x - left, *y - top, *width + left + right, *height + top + bottom);
}

QRect frameOf(const QWidget* w) { return drawnFrame(w).value_or(QRect()); }

bool framed(const QWidget* w) { return drawnFrame(w).has_value(); }

// The window shown and framed by the window manager.
void waitForFrame(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 20000)) << nameOf(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(w); }, 5000)) << nameOf(w);
}

// Whether the centre of the frame `r` is `centre`, to a few pixels: a
// window placed before the window manager has framed it is placed by the
// frame of another window, and one window manager frames a dialog a few
// pixels thinner (a window placed without its frame stands half a title
// bar off).
bool centredOn(const QRect& r, const QPoint& centre)
{
    const QPoint offset = QPoint(r.x() * 2 + r.width(), r.y() * 2 + r.height()) - centre * 2;
    return std::abs(offset.x()) <= 6 && std::abs(offset.y()) <= 6;
}

QPoint middle(const QRect& r) { return QPoint(r.x() + r.width() / 2, r.y() + r.height() / 2); }

class DesktopUsePlaces : public ProgramTest {
protected:
    // A saved line opened by the Open button.
    void openLine()
    {
        const QString copy = dir.filePath(u"LineA.zem"_s);
        ASSERT_TRUE(QFile::copy(comparisonFixture("LineA.zem"), copy));
        prompts->push(Reply::file(copy));
        click(mainButton("CommandOpen"));
        ASSERT_TRUE(child<QPushButton>(main, "CommandCalc")->isEnabled());
        prompts->clear();
    }

    // Maximised or restored through the window manager, as by the buttons
    // of the frame: the window manager chooses the size, and the place a
    // restored window returns to.
    static void maximise(QWidget* w)
    {
        const QSize before = frameOf(w).size();
        const QSize client = w->size();
        w->showMaximized();
        // Drawn so by the window manager, and known so to the program.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w->isMaximized() && w->size() != client && frameOf(w).size() != before; }, 5000))
            << nameOf(w);
    }
    static void restore(QWidget* w, const QRect& expected)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 20000)) << nameOf(w);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->isMaximized(); }, 5000)) << nameOf(w);
        // The window manager has maximised it by now.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return frameOf(w).size() != expected.size() && w->size().width() > expected.width(); }, 5000))
            << nameOf(w) << " frame " << describe(frameOf(w)) << ", client " << describe(w->geometry());
        w->showNormal();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !w->isMaximized() && w->size().width() < expected.width() && frameOf(w) == expected; },
            5000))
            << nameOf(w) << " restored to " << describe(frameOf(w)) << ", its normal place "
            << describe(expected);
    }

    // A window opened by a button: shown, framed and active.
    QWidget* openedAndFramed(QWidget* button, const char* window)
    {
        QWidget* w = opened(button, window);
        EXPECT_NE(w, nullptr) << window;
        if (w)
            waitForFrame(w);
        return w;
    }

    // The back button of a window that stands in another's place.
    void back(QWidget* from, QWidget* to)
    {
        click(child<QToolButton>(from, "Command11"));
        ASSERT_TRUE(to->isVisible()) << nameOf(to);
        activate(to);
    }
};

} // namespace

// Maximise the main window, calculate, then restore the results window: it
// returns to the main window's normal place, not to a size or place it never
// had, and hands that place back to the main window.
TEST_F(DesktopUsePlaces, AWindowInAMaximisedPlaceIsRestoredToTheNormalPlace)
{
    if (!underWindowManager())
        GTEST_SKIP() << "only a window manager maximises and restores a window";
    openLine();
    waitForFrame(main);
    const QRect normal = frameOf(main);
    const QRect normalClient = main->geometry();
    maximise(main);
    auto* out = qobject_cast<OutPutWindow*>(openedAndFramed(child<QPushButton>(main, "CommandCalc"), "OutPut"));
    ASSERT_NE(out, nullptr);
    restore(out, normal);
    back(out, main);
    EXPECT_FALSE(main->isMaximized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frameOf(main) == normal && main->geometry() == normalClient; }, 5000))
        << describe(frameOf(main)) << ", normal place " << describe(normal);

    EXPECT_EQ(ended, 0);
}

// Tool windows and the New Line dialog open centred on the free area of the
// screen, frame and all, wherever their owner stands.
TEST_F(DesktopUsePlaces, WindowsCentredOnTheScreenAreCentredWithTheirFrame)
{
    main->move(20, 20);
    waitForFrame(main);
    const QPoint centre = middle(main->screen()->availableGeometry());
    for (const auto& [button, name] : {std::pair{"CommandControl", "Abbot"}, std::pair{"Command1", "predicform"},
                                       std::pair{"CommandProbit", "probit"}, std::pair{"CommandNew", "FileOptions"}}) {
        SCOPED_TRACE(name);
        QPointer<QWidget> w = openedAndFramed(mainButton(button), name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return centredOn(frameOf(w), centre); }, 3000))
            << "frame " << describe(frameOf(w)) << ", middle of the screen " << centre.x() << ","
            << centre.y();
        if (w->objectName() == u"FileOptions"_s)
            click(child<QPushButton>(w, "Command2"));
        else
            w->close();
        settle();
        ASSERT_TRUE(main->isEnabled());
        activate(main);
    }
}

// A dialog opened over an owner that stands partly past the screen's right
// and bottom edges is pushed back inside the screen's free area, as near
// to its owner's centre as the edges let it be.
TEST_F(DesktopUsePlaces, DialogsOverAnOwnerAtTheScreensEdgeStayOnScreen)
{
    openLine();
    waitForFrame(main);
    const QRect area = main->screen()->availableGeometry();
    const QSize outer = frameOf(main).size();
    main->move(area.right() + 1 - outer.width() / 2, area.bottom() + 1 - outer.height() / 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameOf(main).topLeft().x() > area.center().x(); }, 5000))
        << describe(frameOf(main));
    activate(main);
    for (const auto& [button, name] :
         {std::pair{"CommandChgangeOptions", "ChangeOptions"}, std::pair{"CommandInf_form", "Inf_form"}}) {
        SCOPED_TRACE(name);
        QPointer<QWidget> w = openedAndFramed(mainButton(button), name);
        ASSERT_NE(w, nullptr);
        auto atTheEdges = [&] {
            const QRect r = frameOf(w);
            return area.contains(r) && r.right() == area.right() && r.bottom() == area.bottom();
        };
        EXPECT_TRUE(QTest::qWaitFor(atTheEdges, 3000))
            << "frame " << describe(frameOf(w)) << ", free area " << describe(area);
        w->close();
        settle();
        ASSERT_TRUE(main->isEnabled());
        activate(main);
    }
}

namespace {

// The program's real prompts, for one test. The next prompt shown is
// measured once the window manager has framed it (its frame, and the frame
// of the window it belongs to) and then answered by Escape; a prompt not
// framed after a long wait is closed all the same, so the test never
// blocks.
class MeasuredPrompt {
public:
    MeasuredPrompt()
        : m_scripted(installPrompts(nullptr))
    {
        m_waited.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start(20);
    }
    ~MeasuredPrompt() { installPrompts(std::move(m_scripted)); }

    QRect frame() const { return m_frame; }
    QRect ownerFrame() const { return m_ownerFrame; }
    QString title() const { return m_title; }

private:
    void poll()
    {
        QDialog* prompt = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal())
                prompt = d;
        if (!prompt)
            return;
        // (Its frame asked for only once it is on screen: asked earlier,
        // before the window manager has told of it, the window system would
        // go on reporting none.)
        if (prompt->windowHandle()->isExposed() && framed(prompt)) {
            m_frame = frameOf(prompt);
            if (QWidget* owner = prompt->parentWidget())
                m_ownerFrame = frameOf(owner->window());
            m_title = prompt->windowTitle();
        } else if (m_waited.elapsed() < 10000) {
            return;
        }
        m_poll.stop();
        prompt->reject();
    }

    std::unique_ptr<Prompts> m_scripted;
    QTimer m_poll;
    QElapsedTimer m_waited;
    QRect m_frame;
    QRect m_ownerFrame;
    QString m_title;
};

void expectCentredOverItsOwner(const MeasuredPrompt& prompt, QWidget* owner, const std::string& what)
{
    ASSERT_TRUE(prompt.frame().isValid()) << what << ": no prompt measured";
    EXPECT_EQ(prompt.ownerFrame(), frameOf(owner)) << what << ": " << prompt.title().toStdString();
    EXPECT_TRUE(centredOn(prompt.frame(), middle(frameOf(owner))))
        << what << ": frame " << describe(prompt.frame()) << ", owner " << describe(frameOf(owner));
}

} // namespace

// A message box, a file dialog and the colour dialog open centred over the
// window they belong to, frame over frame.
TEST_F(DesktopUsePlaces, PromptsOpenCentredOverTheirOwner)
{
    main->move(60, 40);
    waitForFrame(main);
    {
        const MeasuredPrompt prompt;
        click(mainButton("CommandOpen"));
        expectCentredOverItsOwner(prompt, main, "the file dialog");
    }

    QPointer<QWidget> predic = openedAndFramed(mainButton("Command1"), "predicform");
    ASSERT_NE(predic, nullptr);
    // (Centred on the screen, away from the main window's middle.)
    auto* box = child<QLineEdit>(predic, "Text1");
    click(box);
    {
        const MeasuredPrompt prompt;
        type(box, u"x"_s); // "only numbers"
        expectCentredOverItsOwner(prompt, predic, "the message box");
    }
    predic->close();
    settle();
    activate(main);

    QWidget* rtvout = runComparison();
    ASSERT_NE(rtvout, nullptr);
    waitForFrame(rtvout);
    clickTab(child<QTabWidget>(rtvout, "Tab1"), 1);
    QPointer<QWidget> custom = openedAndFramed(child<QToolButton>(rtvout, "ComLineColor"), "FormCustomLine");
    ASSERT_NE(custom, nullptr);
    {
        const MeasuredPrompt prompt;
        click(child<QPushButton>(custom, "Command1")); // Customize color
        expectCentredOverItsOwner(prompt, custom, "the colour dialog");
    }
}

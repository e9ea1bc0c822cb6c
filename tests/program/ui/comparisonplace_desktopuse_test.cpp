// Where the relative toxicity window stands, under a window manager: in the
// main window's place, frame and all, and back; and after a run stopped on a
// line that cannot be fitted, at the relative results window's design size,
// centred, frame and all, on the screen's free area.

#include "program_support.h"

#include "comparison/rtvinwindow.h"
#include "platform/twips.h"
#include "shared/windowregistry.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

bool underWindowManager() { return QGuiApplication::platformName() != u"offscreen"_s; }

class DesktopUseComparisonPlace : public ProgramTest {};

std::string describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The window, framed by the window manager (at once where there is none).
void waitForFrame(QWidget* w)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 20000));
    if (underWindowManager()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->frameGeometry().size() != w->size(); }, 5000));
    }
}

TEST_F(DesktopUseComparisonPlace, TheRelativeToxicityWindowTakesTheMainWindowsPlaceAndGivesItBack)
{
    waitForFrame(main);
    // One window manager frames both windows alike: the same client area is
    // the same place on screen.
    const QRect place = main->geometry();
    prompts->push(Reply::cancel());
    click(main->findChild<QToolButton*>(u"CommandRelative"_s));
    auto* in = qobject_cast<RtvinWindow*>(existingWindow(u"rtvin"_s));
    ASSERT_NE(in, nullptr);
    ASSERT_TRUE(in->isVisible());
    EXPECT_FALSE(main->isVisible());
    waitForFrame(in);
    EXPECT_TRUE(QTest::qWaitFor([&] { return in->geometry() == place; }, 3000))
        << "main " << describe(place) << ", relative toxicity " << describe(in->geometry());

    click(in->findChild<QToolButton*>(u"Command11"_s));
    ASSERT_TRUE(main->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->geometry() == place; }, 3000))
        << "before " << describe(place) << ", after " << describe(main->geometry());
    EXPECT_EQ(ended, 0);
}

TEST_F(DesktopUseComparisonPlace, AStoppedRunCentresTheRelativeToxicityWindowWithItsFrame)
{
    // The second line has two doses only: the silent fit refuses it.
    prompts->push(Reply::file(comparisonFixture("LineA.zem")));
    prompts->push(Reply::file(comparisonFixture("Short.zem")));
    prompts->push(Reply::cancel());
    click(main->findChild<QToolButton*>(u"CommandRelative"_s));
    auto* in = qobject_cast<RtvinWindow*>(existingWindow(u"rtvin"_s));
    ASSERT_NE(in, nullptr);
    ASSERT_TRUE(in->isVisible());
    waitForFrame(in);
    // Away from the middle, so the stop has to move it.
    in->move(20, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return in->frameGeometry().topLeft() == QPoint(20, 10); }, 5000));

    prompts->clear();
    click(in->findChild<QPushButton*>(u"Command4"_s));
    ASSERT_EQ(prompts->messages(), QStringList{u"Can't calculate Short"_s});
    settle();
    EXPECT_EQ(existingWindow(u"Rtvout"_s), nullptr);
    ASSERT_TRUE(in->isVisible());
    EXPECT_TRUE(in->isEnabled());
    EXPECT_FALSE(in->isMaximized());

    // The relative results window's design size, 11580 by 7890 twips inside
    // its frame, raised to the least outer size of 11700 by 8400 twips.
    const QSize least = twipsSize(11700, 8400);
    const QSize frame = in->frameGeometry().size() - in->size();
    const QSize outer = (twipsSize(11580, 7890) + frame).expandedTo(least);
    // Centred, frame and all, on the screen's free area, once the window
    // manager has moved it.
    const QPoint middle = in->screen()->availableGeometry().center();
    auto centred = [&] {
        const QRect r = in->frameGeometry();
        return std::abs(r.center().x() - middle.x()) <= 2 && std::abs(r.center().y() - middle.y()) <= 2;
    };
    EXPECT_TRUE(QTest::qWaitFor(centred, 5000))
        << "frame " << describe(in->frameGeometry()) << ", middle of the screen " << middle.x() << ","
        << middle.y();
    EXPECT_EQ(in->frameGeometry().size(), outer);
    EXPECT_EQ(ended, 0);
}

} // namespace

// The main window as the program shows it at start-up, under a window
// manager: the splash hands over to it centred on the screen at its least
// outer size, and a minimise and restore, or a maximise and restore, leaves
// its layout as it was.

#include "mainwindow_support.h"

#include "linedata/splash.h"
#include "platform/twips.h"
#include "shared/windowregistry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <array>

using namespace Qt::StringLiterals;

namespace {

struct MainLayout {
    QRect outer; // the window with its frame
    std::array<QRect, 4> controls; // Picture1, Grid1, Grid2, CommandCalc
    bool operator==(const MainLayout&) const = default;
};

std::ostream& operator<<(std::ostream& os, const QRect& r)
{
    return os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

std::ostream& operator<<(std::ostream& os, const MainLayout& l)
{
    os << "outer " << l.outer;
    for (const QRect& r : l.controls)
        os << " | " << r;
    return os;
}

MainLayout layoutOf(QWidget* main)
{
    MainLayout l;
    l.outer = main->frameGeometry();
    const char* names[] = {"Picture1", "Grid1", "Grid2", "CommandCalc"};
    for (std::size_t i = 0; i < l.controls.size(); ++i) {
        const QWidget* c = main->findChild<QWidget*>(QString::fromLatin1(names[i]));
        l.controls[i] = c ? c->geometry() : QRect();
    }
    return l;
}

bool underWindowManager() { return QGuiApplication::platformName() != u"offscreen"_s; }

class DesktopUseMainWindowLayout : public ::testing::Test {
protected:
    void SetUp() override { zem::test::startMainWindowTest(); }
    void TearDown() override
    {
        zem::resetWindowRegistry();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(DesktopUseMainWindowLayout, StartUpShowsTheLayoutARestoreKeeps)
{
    // The program's own start: the splash creates the main window and hands
    // over to it.
    QPointer<zem::Logo> logo = new zem::Logo;
    logo->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logo.isNull(); }, 10000));
    QWidget* main = zem::existingWindow(u"main"_s);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, 20000));
    if (underWindowManager()) {
        // The window manager frames the window a moment after it is mapped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->frameGeometry().size() != main->size(); }, 5000));
    }

    // At its least outer size of 11700 by 8400 twips the controls stand at
    // their design places: the data area 11275 by 7000 twips, the data
    // sheet 6500 high, the calculation sheet 5900 high.
    const QSize least = zem::twipsSize(11700, 8400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->frameGeometry().size() == least; }, 5000))
        << layoutOf(main);
    const MainLayout first = layoutOf(main);
    EXPECT_EQ(first.controls[0], zem::twipsRect(225, 675, 11275, 7000)) << first;
    EXPECT_EQ(first.controls[1].height(), zem::twipsToPixels(6500)) << first;
    EXPECT_EQ(first.controls[2].height(), zem::twipsToPixels(5900)) << first;

    // Centred on the screen, frame and all.
    const QRect screen = main->screen()->geometry();
    EXPECT_NEAR(first.outer.center().x(), screen.center().x(), 2) << first;
    EXPECT_NEAR(first.outer.center().y(), screen.center().y(), 2) << first;

    if (!underWindowManager())
        GTEST_SKIP() << "nothing minimises without a window manager";

    // A real minimise and restore through the window manager.
    main->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->windowHandle()->isExposed(); }, 5000));
    main->showNormal();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return main->windowHandle()->isExposed() && !main->isMinimized() && main->isActiveWindow(); },
        5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return layoutOf(main) == first; }, 3000))
        << "first:    " << first << "\nrestored: " << layoutOf(main);

    // Maximised (where the frame may be thinner) and restored: the window
    // manager gives the window its earlier size, and the layout is the same.
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMaximized() && main->width() > first.outer.width(); }, 5000));
    main->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layoutOf(main) == first; }, 5000))
        << "first:    " << first << "\nrestored: " << layoutOf(main);
}

} // namespace

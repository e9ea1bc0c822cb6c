#include "linedata/splash.h"
#include "shared/records.h"
#include "support/qtprint.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Splash, PlaysItsFramesThenHandsOverToTheMainWindow)
{
    zem::resetShared();
    QWidget mainStandIn;
    mainStandIn.resize(400, 300);
    QElapsedTimer clock;
    qint64 createdAt = -1;

    // The splash starts its first timer as it loads: the clock starts
    // before, so no time it spends is missed on a busy machine.
    clock.start();
    QPointer<zem::Logo> logo = new zem::Logo;
    EXPECT_EQ(logo->frameShown(), 0); // frame 0 at load
    EXPECT_EQ(logo->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    logo->createMainWindow = [&] {
        createdAt = clock.elapsed();
        return &mainStandIn;
    };
    QList<int> frames;
    QList<qint64> times;
    QObject::connect(logo, &zem::Logo::frameShownChanged, [&](int frame) {
        frames << frame;
        times << clock.elapsed();
    });
    logo->show();

    ASSERT_TRUE(QTest::qWaitFor([&] { return createdAt >= 0; }, 5000));
    // Created hidden while the splash is still up.
    EXPECT_FALSE(mainStandIn.isVisible());
    EXPECT_FALSE(logo.isNull());
    EXPECT_EQ(logo->frameShown(), 6);

    ASSERT_TRUE(QTest::qWaitFor([&] { return logo.isNull(); }, 5000));
    const qint64 handedOverAt = clock.elapsed();
    EXPECT_TRUE(mainStandIn.isVisible());

    // Frame 0 again on the first tick, then 1 to 6, one per 0.1 s.
    EXPECT_EQ(frames, QList<int>({0, 1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(times.size(), 7);
    EXPECT_GE(times.first(), 550);
    EXPECT_GE(times.last() - times.first(), 550);
    EXPECT_GE(createdAt, times.last());
    EXPECT_GE(handedOverAt - createdAt, 950);

    // The main window is centred on the screen.
    const QRect screen = mainStandIn.screen()->geometry();
    EXPECT_NEAR(mainStandIn.frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(mainStandIn.frameGeometry().center().y(), screen.center().y(), 2);
    EXPECT_TRUE(zem::shared().appSettings.ApplicationFolder.endsWith(u'/'));
}

TEST(Splash, FramesDiffer)
{
    const QSize size(294, 204);
    QImage previous;
    for (int i = 0; i < zem::Logo::kFrames; ++i) {
        const QImage frame = zem::Logo::framePicture(i, size).toImage();
        EXPECT_EQ(frame.size(), size);
        if (i > 0) {
            EXPECT_NE(frame, previous) << i;
        }
        previous = frame;
    }
}

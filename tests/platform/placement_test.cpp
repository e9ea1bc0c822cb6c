// Where the program places a window's frame: centred over its owner (or
// the screen's free area), on the screen the owner stands on, and kept
// inside that screen's free area.

#include "platform/placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace zem;

namespace {

// One screen of 1280 by 1024 with a panel of 30 along its bottom; a second
// screen of 1024 by 768 to its right, with a panel of 24 along its top.
const ScreenArea kLeft{{0, 0, 1280, 1024}, {0, 0, 1280, 994}};
const ScreenArea kRight{{1280, 0, 1024, 768}, {1280, 24, 1024, 744}};

std::string text(const QPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

} // namespace

TEST(Placement, FramesAreCentredAndKeptInsideTheOwnersScreen)
{
    struct Case {
        const char* what;
        QSize frame;
        QRect over;
        QList<ScreenArea> screens;
        QPoint expected;
    };
    const Case cases[] = {
        {"centred over an owner well inside", {200, 100}, {100, 100, 600, 400}, {kLeft}, {300, 250}},
        {"odd sizes round to the left and top", {201, 101}, {100, 100, 600, 400}, {kLeft}, {299, 249}},
        {"centred on a free area", {400, 300}, {0, 0, 1280, 994}, {kLeft}, {440, 347}},
        {"owner at the right edge: pushed back to it", {500, 300}, {1000, 200, 280, 400}, {kLeft}, {780, 250}},
        {"owner partly past the right edge", {500, 300}, {1100, 200, 600, 400}, {kLeft}, {780, 250}},
        {"owner partly past the left edge", {500, 300}, {-300, 200, 600, 400}, {kLeft}, {0, 250}},
        {"owner above the top", {300, 200}, {100, -150, 600, 300}, {kLeft}, {250, 0}},
        {"owner over the bottom panel: kept above it", {300, 200}, {100, 800, 600, 300}, {kLeft}, {250, 794}},
        {"a screen lower than the frame: its top stays on screen", {400, 1200}, {100, 100, 600, 400}, {kLeft},
         {200, 0}},
        {"a screen narrower than the frame: its left stays on screen", {1500, 300}, {100, 100, 600, 400}, {kLeft},
         {0, 150}},
        {"a frame larger than the screen both ways", {1500, 1200}, {0, 0, 1280, 994}, {kLeft}, {0, 0}},
        {"owner on the second screen: kept inside it", {500, 300}, {2000, 500, 300, 200}, {kLeft, kRight},
         {1804, 450}},
        {"owner across both screens: the one that holds its centre", {400, 200}, {1100, 100, 400, 300},
         {kLeft, kRight}, {1280, 150}},
        {"owner on the first screen near the second: not pushed across", {400, 200}, {1000, 100, 260, 300},
         {kLeft, kRight}, {880, 150}},
        {"owner off every screen: the screen it overlaps", {400, 200}, {2200, 700, 300, 200}, {kLeft, kRight},
         {1904, 568}},
        {"owner far off every screen: the first screen", {400, 200}, {5000, 5000, 300, 200}, {kLeft, kRight},
         {880, 794}},
        {"no screen known: centred only", {200, 100}, {-500, -500, 600, 400}, {}, {-300, -350}},
    };
    for (const Case& c : cases) {
        const QPoint at = framePlace(c.frame, c.over, c.screens);
        EXPECT_EQ(at, c.expected) << c.what << ": " << text(at);
        if (c.screens.isEmpty())
            continue;
        // Whatever the case, the frame's top left corner is on screen.
        const qsizetype i = screenOf(c.over, c.screens);
        ASSERT_GE(i, 0) << c.what;
        EXPECT_TRUE(c.screens.at(i).available.contains(at)) << c.what;
    }
}

TEST(Placement, TheOwnersScreen)
{
    const QList<ScreenArea> both{kLeft, kRight};
    EXPECT_EQ(screenOf({100, 100, 200, 200}, both), 0);
    EXPECT_EQ(screenOf({1300, 100, 200, 200}, both), 1);
    // Across both: the screen that holds the centre; with the centre on
    // neither (below the lower screen, right of the other), the screen it
    // overlaps most.
    EXPECT_EQ(screenOf({1250, 500, 300, 500}, both), 1);
    EXPECT_EQ(screenOf({1200, 600, 200, 400}, both), 0);
    EXPECT_EQ(screenOf({1290, 700, 200, 200}, both), 1);
    EXPECT_EQ(screenOf({-900, -900, 200, 200}, both), 0);
    EXPECT_EQ(screenOf({0, 0, 10, 10}, {}), -1);
}

// The relative results window's layout for a given window size, against the
// design rules worked out by hand.

#include "comparison/rtvoutlayout.h"

#include <gtest/gtest.h>

using namespace zem;

TEST(RtvoutLayout, FollowsTheWindowSizeAndRaisesItToTheMinimum)
{
    struct Case {
        double w, h;
        double wantW, wantH;
        bool raised;
    };
    const Case cases[] = {
        {14000, 10000, 14000, 10000, false},
        {11700, 9000, 11700, 9000, true},  // a width at the minimum counts as too small
        {9000, 6000, 11700, 8400, true},
    };
    for (const Case& c : cases) {
        const RtvoutLayout l = arrangeRtvoutLayout(c.w, c.h, 11700, 8400);
        EXPECT_EQ(l.raised, c.raised);
        EXPECT_DOUBLE_EQ(l.windowWidth, c.wantW);
        EXPECT_DOUBLE_EQ(l.windowHeight, c.wantH);
        const double tabW = c.wantW - 200, tabH = c.wantH - 1100;
        EXPECT_DOUBLE_EQ(l.Tab1.width, tabW);
        EXPECT_DOUBLE_EQ(l.Tab1.height, tabH);
        EXPECT_DOUBLE_EQ(l.Grid1.width, tabW - 1000);
        EXPECT_DOUBLE_EQ(l.Grid1.height, tabH - 2000);
        EXPECT_DOUBLE_EQ(l.Label1.top, 600 + tabH - 2000 + 125);
        EXPECT_DOUBLE_EQ(l.Text3.top, l.Label1.top + 465);
        const double plotW = (tabW - 1800) * 0.75, plotH = tabH - 1500;
        EXPECT_DOUBLE_EQ(l.Picture1.width, plotW);
        EXPECT_DOUBLE_EQ(l.Picture1.height, plotH);
        EXPECT_DOUBLE_EQ(l.Picture3.height, plotH + 110);
        // The probit strip 75 right of the plot; its title 100 right of the
        // plot plus the strip; the legend 100 right of the title.
        EXPECT_DOUBLE_EQ(l.Picture4.left, 825 + plotW + 75);
        EXPECT_DOUBLE_EQ(l.Pictprob.left, 825 + plotW + 100 + 315);
        EXPECT_DOUBLE_EQ(l.Grid3.left, 825 + plotW + 100 + 315 + 300 + 100);
        EXPECT_DOUBLE_EQ(l.Grid3.width, tabW - (plotW + 825 + 315 + 300 + 400));
        EXPECT_DOUBLE_EQ(l.Grid3.height, tabH - 4000);
        EXPECT_DOUBLE_EQ(l.CheckLineNo.left, l.Grid3.left + 700);
        EXPECT_DOUBLE_EQ(l.Frame1.top, 975 + tabH - 4000 + 125);
        EXPECT_DOUBLE_EQ(l.Frame2.top, l.Frame1.top + 1050 + 100);
        EXPECT_DOUBLE_EQ(l.Picture2.top, 450 + plotH - 10);
        EXPECT_DOUBLE_EQ(l.Picture2.width, plotW + 1200);
        EXPECT_DOUBLE_EQ(l.Text2.top, l.Picture2.top + 300);
        EXPECT_DOUBLE_EQ(l.Pictprcent.top, plotH / 2 - 1050);
    }
}

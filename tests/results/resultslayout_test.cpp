// Layout of the results window for any window size.

#include "results/resultslayout.h"

#include <gtest/gtest.h>

using zem::arrangeResultsLayout;
using zem::ResultsLayout;
using zem::TwipsRect;

namespace {
// Minimum window size in twips, passed to every call as the floor.
constexpr double kMinW = 11700;
constexpr double kMinH = 8400;

// Compares all four fields exactly, so a rect that is off by half a twip fails.
void expectRect(const TwipsRect& r, double left, double top, double width, double height)
{
    EXPECT_DOUBLE_EQ(r.left, left);
    EXPECT_DOUBLE_EQ(r.top, top);
    EXPECT_DOUBLE_EQ(r.width, width);
    EXPECT_DOUBLE_EQ(r.height, height);
}
}

// At the minimum, Tab1 is the window less 200 by 1200 twips: 11700 - 200 = 11500 and 8400 - 1200 =
// 7200.
TEST(ResultsLayout, MinimumWindowGivesTheDesignedTablesPage)
{
    const ResultsLayout l = arrangeResultsLayout(kMinW, kMinH, kMinW, kMinH);
    EXPECT_TRUE(l.raised); // exactly the minimum is set to the same size again
    expectRect(l.Tab1, 45, 525, 11500, 7200);
    expectRect(l.Grid1, 150, 450, 6900, 3045);
    expectRect(l.SSTab2, 7200, 450, 4065, 3045);
    expectRect(l.Grid22, 150, 3600, 5415, 3300);
    expectRect(l.Grid2, 5775, 3600, 5475, 3300);
    expectRect(l.Text8, 225, 6225, 5265, 690);
    expectRect(l.PictureFig, 375, 750, 9000, 6400);
    expectRect(l.Picture1, 675, 75, 7500, 5600);
}

TEST(ResultsLayout, SmallWindowIsRaisedToTheMinimumBeforeLayout)
{
    // Below the minimum in both directions, so its panes must match those of the minimum window.
    const ResultsLayout small = arrangeResultsLayout(9000, 6000, kMinW, kMinH);
    const ResultsLayout min = arrangeResultsLayout(kMinW, kMinH, kMinW, kMinH);
    EXPECT_TRUE(small.raised);
    EXPECT_DOUBLE_EQ(small.windowWidth, kMinW);
    EXPECT_DOUBLE_EQ(small.windowHeight, kMinH);
    EXPECT_EQ(small.Grid2, min.Grid2);
    EXPECT_EQ(small.Picture2, min.Picture2);
    // Only the dimension at or below its minimum is raised.
    const ResultsLayout wide = arrangeResultsLayout(15000, 6000, kMinW, kMinH);
    EXPECT_DOUBLE_EQ(wide.windowWidth, 15000);
    EXPECT_DOUBLE_EQ(wide.windowHeight, kMinH);
}

TEST(ResultsLayout, LargeWindowGrowsEveryPane)
{
    // 16001 x 10001: the halvings leave half twips, which are kept.
    const ResultsLayout l = arrangeResultsLayout(16001, 10001, kMinW, kMinH);
    EXPECT_FALSE(l.raised);
    // Same offsets as at the minimum: 16001 - 200 = 15801 and 10001 - 1200 = 8801.
    expectRect(l.Tab1, 45, 525, 15801, 8801);
    // Grid1 is Tab1 less 4600 wide (15801 - 4600 = 11201). Its height is half Tab1's height less
    // 555 (at the minimum, 7200 / 2 - 555 = 3045).
    expectRect(l.Grid1, 150, 450, 11201, 8801 / 2.0 - 555);
    EXPECT_DOUBLE_EQ(l.SSTab2.left, 150 + 11201 + 150);
    EXPECT_DOUBLE_EQ(l.SSTab2.height, l.Grid1.height);
    EXPECT_DOUBLE_EQ(l.Grid22.top, 450 + l.Grid1.height + 105);
    EXPECT_DOUBLE_EQ(l.Grid22.height, 8801 - l.Grid1.height - 855);
    // The tables end 300 twips above the bottom of the tab control, where
    // its tab strip is.
    EXPECT_DOUBLE_EQ(l.Grid22.bottom(), l.Tab1.height - 300);
    EXPECT_DOUBLE_EQ(l.Text8.top, l.Grid22.bottom() - 675);
    EXPECT_DOUBLE_EQ(l.Text8.width, l.Grid22.width - 150);
    // The figure.
    expectRect(l.PictureFig, 375, 750, 13301, 8001);
    expectRect(l.Picture1, 675, 75, 11801, 7201);
    expectRect(l.Picture3, 390, 0, 270, 7311);
    // Picture2 overlaps the bottom edge of Picture1 by 10 twips.
    expectRect(l.Picture2, 15, 75 + 7201 - 10, 13001, 240);
    expectRect(l.Text7, 675, l.Picture2.top + 300, 11801, 315);
    expectRect(l.Picture4, 675 + 11801 + 75, 75, 315, 7206);
    EXPECT_DOUBLE_EQ(l.Pictprcent.top, 7201 / 2.0 - 2175 / 2.0);
    EXPECT_DOUBLE_EQ(l.Pictprob.left, l.Picture4.left + 330);
    EXPECT_DOUBLE_EQ(l.Pictprob.top, 7201 / 2.0 - 810 / 2.0);
    // Every frame stands 100 twips right of PictureFig: 375 + 13301 + 100 = 13776.
    for (const TwipsRect& frame : {l.Frame5, l.Frame6, l.Frame1})
        EXPECT_DOUBLE_EQ(frame.left, 375 + 13301 + 100);
    EXPECT_DOUBLE_EQ(l.Frame6.top, 2850);
}

// At the minimum, 5475 - 5415 = 60 and 5775 - (150 + 5415) = 210; both gaps must also hold for odd
// widths.
TEST(ResultsLayout, LowerTablesShareTheTabWidth)
{
    for (double w : {11700.0, 12345.0, 20000.0, 31999.0}) {
        const ResultsLayout l = arrangeResultsLayout(w, 9000, kMinW, kMinH);
        EXPECT_DOUBLE_EQ(l.Grid2.width - l.Grid22.width, 60) << w;
        EXPECT_DOUBLE_EQ(l.Grid2.left - l.Grid22.right(), 210) << w;
    }
}

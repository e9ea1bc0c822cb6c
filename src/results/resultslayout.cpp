/*
 * Places the results window's panes in twips. designResultsLayout gives fixed design rectangles.
 * arrangeResultsLayout starts from them and rewrites only the sizes and positions that follow the
 * window size; every other field keeps its design value. Later panes are computed from ones set
 * just before: the grids and SSTab2 from Tab1 and Grid1, the figure pieces from Picture1, and the
 * frames from PictureFig. Reordering these statements can therefore read a design value in place
 * of an arranged one.
 */
#include "resultslayout.h"

namespace zem {

ResultsLayout designResultsLayout()
{
    ResultsLayout l;
    l.windowWidth = 11700;
    l.windowHeight = 8400;
    l.Tab1 = {45, 525, 11500, 7200};
    l.Image1 = {150, 45, 510, 510};
    l.Grid1 = {150, 450, 6900, 3045};
    l.SSTab2 = {7200, 450, 4065, 3045};
    l.Grid22 = {150, 3600, 5415, 3300};
    l.Grid2 = {5775, 3600, 5475, 3300};
    l.Text8 = {225, 6150, 5265, 690};
    l.PictureFig = {375, 750, 7770, 5550};
    l.Frame5 = {9375, 300, 1920, 2340};
    l.Frame6 = {9375, 2850, 1920, 2415};
    l.Frame1 = {9375, 5400, 1920, 1290};
    l.Picture3 = {390, 0, 270, 4770};
    l.Picture1 = {675, 75, 6000, 4660};
    l.Picture4 = {6750, 75, 315, 4665};
    l.Picture2 = {15, 4725, 7200, 240};
    l.Text7 = {675, 5025, 6000, 315};
    l.Pictprcent = {0, 1125, 255, 2175};
    l.Pictprob = {7080, 1875, 210, 810};
    return l;
}

// A size equal to its minimum also counts as raised. At the design size 11700 x 8400 the Tables
// page panes come back at their design values. Tab1 becomes 11500 x 7200, Grid1's height is 7200 /
// 2 - 555 = 3045, SSTab2's left is 150 + 6900 + 150 = 7200, and Grid22's top is 450 + 3045 + 105 =
// 3600. The Graph page panes do not: PictureFig becomes 9000 x 6400 against its design 7770 x
// 5550.
ResultsLayout arrangeResultsLayout(double width, double height, double minWidth, double minHeight)
{
    ResultsLayout l = designResultsLayout();
    double h = height;
    double w = width;
    if (minHeight >= h) {
        h = minHeight;
        l.raised = true;
    }
    if (minWidth >= w) {
        w = minWidth;
        l.raised = true;
    }
    l.windowWidth = w;
    l.windowHeight = h;

    l.Tab1.width = w - 200;
    l.Tab1.height = h - 1200;

    l.Grid1.width = l.Tab1.width - 4600;
    l.Grid1.height = l.Tab1.height / 2 - 555;

    l.SSTab2.left = l.Grid1.left + l.Grid1.width + 150;
    l.SSTab2.height = l.Grid1.height;

    l.Grid22.top = l.Grid1.top + l.Grid1.height + 105;
    l.Grid2.top = l.Grid22.top;
    l.Grid22.height = l.Tab1.height - l.Grid1.height - 855;
    l.Grid2.height = l.Grid22.height;

    l.Grid22.width = l.Tab1.width / 2 - 335;
    l.Grid2.width = l.Tab1.width / 2 - 275;
    l.Grid2.left = l.Grid22.left + l.Grid22.width + 210;

    l.Text8.top = l.Grid22.top + l.Grid22.height - 675;
    l.Text8.width = l.Grid22.width - 150;

    l.PictureFig.width = l.Tab1.width - 2500;
    l.PictureFig.height = l.Tab1.height - 800;

    l.Picture1.width = l.PictureFig.width - 1500;
    l.Picture1.height = l.PictureFig.height - 800;
    l.Picture3.height = l.Picture1.height + 110;
    l.Picture2.top = l.Picture1.top + l.Picture1.height - 10;
    l.Picture2.width = l.Picture1.width + 1200;
    l.Text7.top = l.Picture2.top + 300;
    l.Text7.width = l.Picture1.width;
    l.Pictprcent.top = l.Picture1.height / 2 - l.Pictprcent.height / 2;
    l.Picture4.left = l.Picture1.left + l.Picture1.width + 75;
    l.Picture4.height = l.Picture1.height + 5;
    l.Pictprob.left = l.Picture4.left + 330;
    l.Pictprob.top = l.Picture1.height / 2 - l.Pictprob.height / 2;

    // All three option frames share one left edge, 100 twips right of the arranged figure pane.
    const double frameLeft = l.PictureFig.left + l.PictureFig.width + 100;
    l.Frame5.left = frameLeft;
    l.Frame6.left = frameLeft;
    l.Frame1.left = frameLeft;
    return l;
}

ToolbarLayout resultsToolbarLayout()
{
    return {{75, 0, 540, 465}, {675, 0, 540, 465}, {1200, 0, 540, 465}, {1750, 0, 540, 465}, {2400, 0, 550, 465}};
}

} // namespace zem

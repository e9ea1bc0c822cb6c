/*
 * Computes the relative results window's control geometry. designRtvoutLayout gives the fixed
 * design sizes and positions; arrangeRtvoutLayout starts from them and refits the tab and its
 * controls to a given window size. Each derived value reads the tab's size or fields set earlier
 * in the function, so the order of the assignments matters.
 */
#include "rtvoutlayout.h"

namespace zem {

RtvoutLayout designRtvoutLayout()
{
    RtvoutLayout l;
    l.windowWidth = 11580;
    l.windowHeight = 7890;
    l.Tab1 = {0, 525, 11445, 7275};
    l.Image1 = {150, 150, 510, 360};
    l.Grid1 = {225, 600, 8940, 4140};
    l.Label1 = {600, 4875, 7965, 465};
    l.Text3 = {525, 5325, 8565, 390};
    l.Grid2 = {1200, 3075, 6390, 1290};
    l.Grid4 = {1200, 1575, 3315, 1365};
    l.Picture1 = {825, 450, 6000, 4665};
    l.Picture3 = {495, 375, 270, 4815};
    l.Picture4 = {6855, 450, 315, 4665};
    l.Picture2 = {150, 5145, 7245, 240};
    l.Text2 = {750, 5450, 6090, 315};
    l.Pictprcent = {150, 1725, 285, 2100};
    l.Pictprob = {7155, 2325, 300, 690};
    l.ComLineColor = {7500, 450, 540, 500};
    l.CheckLineBlack = {8100, 450, 1440, 240};
    l.CheckLineNo = {8100, 725, 1515, 240};
    l.Grid3 = {7500, 975, 1905, 2865};
    l.PicLines = {8025, 2700, 675, 315};
    l.Frame1 = {7500, 3900, 1900, 1050};
    l.Frame2 = {7500, 5025, 1920, 1290};
    return l;
}

RtvoutLayout arrangeRtvoutLayout(double width, double height, double minWidth, double minHeight)
{
    RtvoutLayout l = designRtvoutLayout();
    double w = width;
    double h = height;
    // A size at or below its minimum becomes the minimum and marks the layout raised, so a size
    // exactly at the minimum also sets raised.
    if (h <= minHeight) {
        h = minHeight;
        l.raised = true;
    }
    if (w <= minWidth) {
        w = minWidth;
        l.raised = true;
    }
    l.windowWidth = w;
    l.windowHeight = h;

    l.Tab1.width = w - 200;
    l.Tab1.height = h - 1100;

    l.Grid1.width = l.Tab1.width - 1000;
    l.Grid1.height = l.Tab1.height - 2000;
    l.Text3.width = l.Grid1.width;
    l.Label1.top = l.Grid1.top + l.Grid1.height + 125;
    l.Text3.top = l.Label1.top + l.Label1.height;

    // At the design width 11580, Tab1 is 11380 wide and the plot is (11380 - 1800) * 0.75 = 7185.
    l.Picture1.width = (l.Tab1.width - 1800) * 0.75;
    l.Text2.width = l.Picture1.width;

    // Needs Picture1.width first: with 7185, this is 825 + 7185 + 100 + 315 = 8425, and Grid3
    // starts at 8425 + 300 + 100 = 8825.
    l.Pictprob.left = l.Picture1.left + l.Picture1.width + 100 + l.Picture4.width;
    l.Grid3.left = l.Pictprob.left + l.Pictprob.width + 100;
    l.ComLineColor.left = l.Grid3.left;
    l.CheckLineBlack.left = l.Grid3.left + 700;
    l.CheckLineNo.left = l.Grid3.left + 700;

    // At the design width this is 11380 - 9025 = 2355, so the legend ends 200 short of the tab's
    // width.
    l.Grid3.width = l.Tab1.width - (l.Picture1.width + 825 + l.Picture4.width + l.Pictprob.width + 400);
    l.Frame1.left = l.Frame2.left = l.Grid3.left;
    l.Frame1.width = l.Frame2.width = l.Grid3.width;

    l.Picture1.height = l.Tab1.height - 1500;
    l.Picture3.height = l.Picture1.height + 110;

    l.Picture2.top = l.Picture1.top + l.Picture1.height - 10;
    l.Picture2.width = l.Picture1.width + 1200;
    l.Text2.top = l.Picture2.top + 300;

    // Centred on the plot's new height, so it must follow the assignment of Picture1.height.
    l.Pictprcent.top = l.Picture1.height / 2 - l.Pictprcent.height / 2;
    l.Picture4.left = l.Picture1.left + l.Picture1.width + 75;
    l.Picture4.height = l.Picture1.height + 5;
    l.Pictprob.top = l.Picture1.height / 2 - l.Pictprob.height / 2;

    l.Grid3.height = l.Tab1.height - 4000;
    l.Frame1.top = l.Grid3.top + l.Grid3.height + 125;
    l.Frame2.top = l.Frame1.top + l.Frame1.height + 100;
    return l;
}

} // namespace zem

#pragma once
// Where the panes of the relative results window go for a given window
// size, in twips. Controls on a tab are relative to the tab; those on the
// graph's right side and under the plot move with the plot's size.

#include "results/resultslayout.h"

namespace zem {

struct RtvoutLayout {
    double windowWidth = 0;
    double windowHeight = 0;
    bool raised = false; // the window was at or below a minimum

    TwipsRect Tab1;
    // Tables tab
    TwipsRect Image1;
    TwipsRect Grid1;
    TwipsRect Label1;
    TwipsRect Text3;
    TwipsRect Grid2;
    TwipsRect Grid4;
    // Graph tab
    TwipsRect Picture1;
    TwipsRect Picture3;
    TwipsRect Picture4;
    TwipsRect Picture2;
    TwipsRect Text2;
    TwipsRect Pictprcent;
    TwipsRect Pictprob;
    TwipsRect ComLineColor;
    TwipsRect CheckLineBlack;
    TwipsRect CheckLineNo;
    TwipsRect Grid3;
    TwipsRect PicLines;
    TwipsRect Frame1;
    TwipsRect Frame2;
};

// The window as designed.
RtvoutLayout designRtvoutLayout();

// The layout for a window of outer size width x height; a side at or below
// its minimum is raised to it first.
RtvoutLayout arrangeRtvoutLayout(double width, double height, double minWidth, double minHeight);

} // namespace zem

#pragma once
// Where every pane of the results window goes for a given window size.
// All lengths are twips; each rectangle is relative to its container (the
// window, the Tables or Graph page, or the figure pane). Halvings may leave
// half twips: nothing is rounded here.

namespace zem {

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};

struct ResultsLayout {
    // The outer window size the layout was made for, after raising it to
    // the minimum.
    double windowWidth = 0;
    double windowHeight = 0;
    bool raised = false; // the window was at or below a minimum

    // Window
    TwipsRect Tab1;
    // Tables page
    TwipsRect Image1;
    TwipsRect Grid1;
    TwipsRect SSTab2;
    TwipsRect Grid22;
    TwipsRect Grid2;
    TwipsRect Text8;
    // Graph page
    TwipsRect PictureFig;
    TwipsRect Frame5;
    TwipsRect Frame6;
    TwipsRect Frame1;
    // Figure pane
    TwipsRect Picture3;
    TwipsRect Picture1;
    TwipsRect Picture4;
    TwipsRect Picture2;
    TwipsRect Text7;
    TwipsRect Pictprcent;
    TwipsRect Pictprob;
};

// The window as designed (its panes at their design places).
ResultsLayout designResultsLayout();

// The layout for a window of outer size width x height. A width (height) at
// or below its minimum is raised to the minimum first and the layout is made
// for the raised size.
ResultsLayout arrangeResultsLayout(double width, double height, double minWidth, double minHeight);

// Toolbar buttons at the top of the window (they never move).
struct ToolbarLayout {
    TwipsRect Command11; // back
    TwipsRect Command9;  // print
    TwipsRect Command10; // copy
    TwipsRect Command5;  // save
    TwipsRect Command15; // help
};
ToolbarLayout resultsToolbarLayout();

} // namespace zem

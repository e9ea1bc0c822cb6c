#pragma once
// The relative results window ("Rtvout"): the comparison table on its
// "Tables" tab, the graph of all compared lines with its legend and options
// on its "Graph" tab. The comparison run loads it hidden, fills Grid1, Grid2
// and Label1, drives it through its command channel "RtvoutCommand" and then
// shows it in the relative toxicity window's place; its back button returns
// there.
//
// RtvoutCommand: "1" LayoutGraphAxes, "2" ComputeLineCoordinates, "3"
// DrawGraphLines, "4" Image1_Click (column widths), "5" PrintTables, "6"
// PrintGraph, "7" Command11_Click (back), "8" ApplyCustomLine.
//
// The window frame, layout, table and option handlers are in
// rtvoutwindow.cpp; the graph, its legend, the exports and the line
// customisation in rtvoutgraph.cpp.

#include "comparison/rtvoutgraph.h"

#include "comparison/comparisongraph.h"

#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace zem {

class Grid;
class PictureButton;
class PlotPicture;
struct ComparisonFigureInput;
struct PrintScaleInput;

class RtvoutWindow : public QWidget {
    Q_OBJECT
public:
    explicit RtvoutWindow(QWidget* parent = nullptr);
    ~RtvoutWindow() override;

    // What ends the program when the window is closed other than by its back
    // button (tests replace it). The default quits the application.
    static void setEndProgramHandler(std::function<void()> handler);

    // Closes the window quietly: no hand-over, the program goes on (the run
    // discards a window it will not use).
    void discard();

    // Controls.
    QTabWidget* tab1() const { return m_tab1; }
    Grid* grid1() const { return m_grid1; }
    Grid* grid2() const { return m_grid2; }
    Grid* grid3() const { return m_grid3; }
    Grid* grid4() const { return m_grid4; }
    QLabel* label1() const { return m_label1; }
    QLineEdit* text1() const { return m_text1; }
    QLineEdit* text2() const { return m_text2; }
    QLineEdit* text3() const { return m_text3; }
    PlotPicture* picture1() const { return m_picture1; }
    QWidget* picture2() const { return m_picture2; }
    QWidget* picture3() const { return m_picture3; }
    QWidget* picture4() const { return m_picture4; }
    QLabel* picLines() const { return m_picLines; }
    QLabel* pictprcent() const { return m_pictprcent; }
    QLabel* pictprob() const { return m_pictprob; }
    QToolButton* comLineColor() const { return m_comLineColor; }
    QCheckBox* checkLineBlack() const { return m_checkLineBlack; }
    QCheckBox* checkLineNo() const { return m_checkLineNo; }
    QGroupBox* frame1() const { return m_frame1; }
    QGroupBox* frame2() const { return m_frame2; }
    QCheckBox* check1() const { return m_check1; }
    QCheckBox* check2() const { return m_check2; }
    QCheckBox* checkAutoCycles() const { return m_checkAutoCycles; }
    QComboBox* comboCycles() const { return m_comboCycles; }
    RtvoutGraphState& graphState() { return m_graphState; }
    const RtvoutGraphState& graphState() const { return m_graphState; }

public slots:
    // The graph (rtvoutgraph.cpp).
    void LayoutGraphAxes();
    void ComputeLineCoordinates();
    void DrawGraphLines();
    // The exports (rtvoutgraph.cpp).
    void SaveResultsAsSpreadsheet();
    void CopyTables();
    void PrintTables();
    void SaveChartAsBitmap();
    void CopyGraphic();
    void PrintGraph();
    // The figure drawn on the off-screen canvas at 1.5 times.
    void RenderFigureOnCanvas();
    // Line customisation (rtvoutgraph.cpp): the legend's events, the
    // customise button and code "8".
    void Grid3_EnterCell();
    void Grid3_DblClick();
    void ComLineColor_Click();
    void ApplyCustomLine();

    // A full redraw: axes, coordinates, lines.
    void RedrawGraph();
    // Automatic column widths of the comparison table (code "4").
    void Image1_Click();
    // Buttons.
    void Command11_Click(); // back (code "7")
    void Command9_Click();  // print
    void Command10_Click(); // copy
    void Command5_Click();  // save
    void Command15_Click(); // help
    // Graph options.
    void Check1_Click();
    void Check2_Click();
    void CheckAutoCycles_Click();
    void ComboCycles_Click();
    void CheckLineBlack_Click();
    void CheckLineNo_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void buildTablesPage(QWidget* page);
    void buildGraphPage(QWidget* page);
    void buildAxisLabels(); // rtvoutgraph.cpp
    void keepLegendSamplesInView(); // rtvoutgraph.cpp
    void Form_Resize();
    void applyLayout(bool redraw = true);
    void Text1_Change();
    void Tab1_Click(int index);
    void unload();
    double textWidthTwips(const QString& text) const;
    // What the graph and its replays read (rtvoutgraph.cpp).
    std::vector<CoordinateRow> coordinateRows() const;
    std::vector<ComparedLine> comparedLines() const;
    QString comparisonText() const;
    ComparisonFigureInput comparisonFigureInput() const;
    PrintScaleInput printScaleInput() const;

    // Toolbar
    QToolButton* m_command11 = nullptr;
    QToolButton* m_command9 = nullptr;
    QToolButton* m_command10 = nullptr;
    QToolButton* m_command5 = nullptr;
    QToolButton* m_command15 = nullptr;
    QTabWidget* m_tab1 = nullptr;
    // Tables page
    PictureButton* m_image1 = nullptr;
    Grid* m_grid1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_text3 = nullptr;
    Grid* m_grid2 = nullptr;
    Grid* m_grid4 = nullptr;
    // Graph page
    PlotPicture* m_picture1 = nullptr;
    QWidget* m_picture2 = nullptr;
    QWidget* m_picture3 = nullptr;
    QWidget* m_picture4 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLabel* m_pictprcent = nullptr;
    QLabel* m_pictprob = nullptr;
    QToolButton* m_comLineColor = nullptr;
    QCheckBox* m_checkLineBlack = nullptr;
    QCheckBox* m_checkLineNo = nullptr;
    Grid* m_grid3 = nullptr;
    QLabel* m_picLines = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QCheckBox* m_checkAutoCycles = nullptr;
    QComboBox* m_comboCycles = nullptr;
    QLabel* m_label21 = nullptr;
    // Hidden
    QLineEdit* m_text1 = nullptr;
    QLabel* m_picture13 = nullptr;
    QLabel* m_picture14 = nullptr;

    RtvoutGraphState m_graphState;
    int m_backRequested = 0;
    bool m_unloaded = false;
    bool m_discarding = false;
    bool m_everShown = false;
    bool m_arranging = false;
};

// Registers how the comparison's windows are made ("Rtvout", "rtvin").
void registerComparisonWindows();

} // namespace zem

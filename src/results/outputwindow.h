#pragma once
// The results window of one fitted line ("OutPut"): the per-dose table, the
// line statistics with the note on g, the LD table with fiducial limits, the
// two calculators and the graph tab; driven by the fit through its command
// channel "OutPutCommand" and left by its back button.
//
// Other parts of the program reach it through the window registry and the
// command channel: the fit fills Grid1, Grid22 and Text8 (objectNames as
// below), calls clearFitMarks() first (an invokable slot), sends "1", "2",
// "5" and then shows the window in the main window's place
// (showInPlaceOfMainWindow(), or zem::showInPlaceOf from shared/handover.h).

#include <QSizeF>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QGroupBox;
class QPainter;

namespace zem {

class Grid;
class GraphPage;
class PictureButton;
struct LineFitResult;
struct FigureInput;
struct FigureSurface;

class OutPutWindow : public QWidget {
    Q_OBJECT
public:
    explicit OutPutWindow(QWidget* parent = nullptr);
    ~OutPutWindow() override;

    // Controls other parts of the program read or fill.
    Grid* grid1() const { return m_grid1; }
    Grid* grid22() const { return m_grid22; }
    Grid* grid2() const { return m_grid2; }
    QPlainTextEdit* text8() const { return m_text8; }
    QLineEdit* commandBox() const { return m_text1; }
    // The graph tab: its drawing, option handlers and the state of the last
    // redraw (axes, AxisLogOrigin, DecadeShift, TwipsPerDecade, PlotHeight).
    GraphPage* graphPage() const { return m_graph; }

    // One-line titles of the per-dose columns (text export) and the two
    // printed heading lines; 10 entries each, set by SetUpResultTables.
    const QStringList& resultsColumnTitles() const { return m_columnTitles; }
    const QStringList& headingLine1() const { return m_headingLine1; }
    const QStringList& headingLine2() const { return m_headingLine2; }
    // The last text built by BuildResultsText (empty until the first build).
    const QString& resultsText() const { return m_resultsText; }

    // What the figure replay reads of the window, and the replay itself on
    // a painter that draws in twips (the drop-line entries are selected in
    // turn, as the replay reaches them).
    FigureInput figureInput() const;
    void replayFigure(QPainter& painter, const FigureSurface& surface);

    // What ends the program when the window is closed other than by its back
    // button (tests replace it). The default quits the application.
    static void setEndProgramHandler(std::function<void()> handler);

    // Writes a fit into the window: caption, per-dose table, statistics
    // table, note box and the LD table's tool tip, after clearing what an
    // earlier line left; then runs OutPutCommand 1, 2 and 5 in turn.
    void fillFromFit(const LineFitResult& result);

public slots:
    // Removes what a previous line left in a reused window: the red
    // chi-square and g cells, the g note, the LD table's tool tip and every
    // value of the statistics table (such as a tabulated r that the new line
    // would not write).
    void clearFitMarks();
    // Marks the g cell red and shows the note (before any other note) and
    // the LD table's tool tip: the fiducial limits of this line are withheld.
    void markLimitsWithheld();

    // OutPutCommand 1: headings of the per-dose table, the title arrays, the
    // LD table with its limits, ResponseDoseRange, the calculator tab
    // captions and the statistics row titles.
    void SetUpResultTables();
    void SetupDataTableHeaders();
    void FillLDTable();
    // OutPutCommand 2 and the column-width button: sizes Grid1's columns.
    void Image1_Click();
    // OutPutCommand 5: sizes Grid2's columns.
    void AutoSizeLDTableColumns();
    // Lays the window out for its size (the resize handler).
    void ArrangeResultsWindow();
    // The graph of the line; its drawing is added with the graph tab.
    void RedrawGraph();

    // The tables as tab-separated text: BuildResultsText rebuilds
    // resultsText() from the three tables; CopyTables puts it on the
    // clipboard; SaveResultsAsSpreadsheet asks for a file (with the
    // overwrite question) and writes it there.
    void BuildResultsText();
    void CopyTables();
    void SaveResultsAsSpreadsheet();
    // The figure away from the screen: OutPutCommand 4 prints it as one
    // page (orientation from the print dialog's graphic "Portrait" option);
    // RenderFigureOnCanvas replays it on the off-screen canvas at 1.5 times
    // its size, from which CopyGraphic puts it on the clipboard and
    // SaveChartAsBitmap writes a bitmap file.
    void PrintGraph();
    void RenderFigureOnCanvas();
    void CopyGraphic();
    void SaveChartAsBitmap();
    // The copy and save buttons.
    void Command10_Click();
    void Command5_Click();


    // Hides the main window and shows this one in its place.
    void showInPlaceOfMainWindow();

    // The back button: closes this window and shows the main window in its
    // place.
    void Command11_Click();

    // Calculators.
    void Command3_Click(); // dose at a percentage
    void Command4_Click(); // add an LD row
    void Command1_Click(); // response at a dose
    void Command2_Click(); // add a response row

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildTablesPage(QWidget* page);
    void buildCalculators();
    void buildGraphPage(QWidget* page);
    void applyLayout();
    void syncLimitsMarks();
    void Form_Activate();
    void Tab1_Click(int index);
    void SSTab2_Click(int index);
    void OutPutCommand();
    void Text3_Change();
    void Text2_Change();
    void setLabel2(const QString& text);
    void setLabel5(const QString& text);
    void focusIfVisible(QWidget* w);
    bool inputLeft(QLineEdit* box);
    void unload();
    QStringList columnTexts(const Grid* grid, int col) const;
    double textWidthTwips(const QString& text) const;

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
    Grid* m_grid22 = nullptr;
    Grid* m_grid2 = nullptr;
    QPlainTextEdit* m_text8 = nullptr;
    QTabWidget* m_ssTab2 = nullptr;
    // LD calculator
    QLabel* m_label4 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QPushButton* m_command3 = nullptr;
    QLabel* m_label5 = nullptr;
    QLabel* m_label6 = nullptr;
    QLabel* m_label14 = nullptr;
    QLabel* m_label18 = nullptr;
    QLabel* m_label19 = nullptr;
    QLabel* m_label20 = nullptr;
    QPushButton* m_command4 = nullptr;
    // Response calculator
    QLabel* m_label1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLabel* m_label9 = nullptr;
    QPushButton* m_command1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QPushButton* m_command2 = nullptr;
    // Graph page
    QWidget* m_pictureFig = nullptr;
    QWidget* m_picture1 = nullptr;
    QWidget* m_picture2 = nullptr;
    QWidget* m_picture3 = nullptr;
    QWidget* m_picture4 = nullptr;
    QLineEdit* m_text7 = nullptr;
    QLabel* m_pictprcent = nullptr;
    QLabel* m_pictprob = nullptr;
    QGroupBox* m_frame5 = nullptr;
    QGroupBox* m_frame6 = nullptr;
    QGroupBox* m_frame1 = nullptr;
    Grid* m_grid3 = nullptr;
    Grid* m_grid4 = nullptr;
    Grid* m_grid5 = nullptr;
    GraphPage* m_graph = nullptr;
    // Hidden
    QLineEdit* m_text1 = nullptr;
    QLabel* m_picture6 = nullptr;
    QLabel* m_picture13 = nullptr;
    QLabel* m_picture14 = nullptr;

    // The text of the box whose number the shown answer belongs to; empty
    // while a calculator shows no answer. The answer stays while its box
    // holds that number, in whatever form.
    QString m_text2Answered;
    QString m_text3Answered;

    int m_backRequested = 0;
    bool m_unloaded = false;
    bool m_arranging = false;
    QStringList m_columnTitles;
    QStringList m_headingLine1;
    QStringList m_headingLine2;
    QString m_resultsText;
    QSizeF m_pictureFigTwips; // the figure pane's size as laid out, before rounding to pixels
};

// Registers how the results window is made ("OutPut" in the window
// registry).
void registerResultsWindow();

// The end of a successful Calculate: fills the results window (made if
// needed) from the fit and shows it in the main window's place.
void showFittedLine(const LineFitResult& result);

} // namespace zem

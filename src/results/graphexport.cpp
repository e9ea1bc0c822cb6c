// The results window's figure away from the screen: printed as one page,
// copied to the clipboard and saved as a bitmap file, each by replaying the
// figure from the window's controls.

#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "results/exportsave.h"
#include "results/printdialog.h"
#include "results/figurereplay.h"
#include "results/graphpage.h"
#include "results/outputwindow.h"
#include "shared/windowregistry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// Reads columns 0 and 1 of rows 1 to rows() - 1, skipping the header row 0; a null grid or a grid
// of one row gives an empty vector. A grid of 4 rows gives 3 pairs.
std::vector<std::array<QString, 2>> gridRows(const Grid* grid)
{
    std::vector<std::array<QString, 2>> rows;
    for (int r = 1; grid && r < grid->rows(); ++r)
        rows.push_back({grid->textMatrix(r, 0), grid->textMatrix(r, 1)});
    return rows;
}

// True only when a child of type T with that object name exists and is checked, so a missing
// control counts as off.
template <class T> bool isOn(const QWidget* window, const QString& name)
{
    const auto* w = window->findChild<T*>(name);
    return w && w->isChecked();
}

} // namespace

// Collects from the window's controls and the graph page everything the replay draws, with control
// sizes turned from pixels into twips. The axes fill the base part first and the remaining fields
// are set one by one. The fitted line is taken from the shared records, not from the grids.
FigureInput OutPutWindow::figureInput() const
{
    FigureInput in;
    static_cast<FigureAxesInput&>(in) = figureAxesInput(m_graph->axes(), pixelsToTwips(m_picture1->width()),
                                                        pixelsToTwips(m_picture1->height()));
    in.axisCaption = m_text7->text();
    // The same choice DrawLineAndMarks makes on screen: "Actual range" reads grid3, otherwise
    // grid4.
    in.lineRows = gridRows(isOn<QRadioButton>(this, u"Option1"_s) ? m_grid3 : m_grid4);
    in.actualPoints = isOn<QCheckBox>(this, u"Check2"_s);
    in.pointRows = gridRows(m_grid5);
    if (const auto* list = findChild<QListWidget*>(u"List1"_s))
        for (int i = 0; i < list->count(); ++i)
            in.dropLines << list->item(i)->text();
    in.dropLineValues = isOn<QCheckBox>(this, u"Check3"_s);
    in.leftTitle = m_pictprcent->pixmap();
    in.leftTitleSize = QSizeF(pixelsToTwips(m_pictprcent->width()), pixelsToTwips(m_pictprcent->height()));
    in.rightTitle = m_pictprob->pixmap();
    in.rightTitleSize = QSizeF(pixelsToTwips(m_pictprob->width()), pixelsToTwips(m_pictprob->height()));
    in.axisLogOrigin = m_graph->AxisLogOrigin();
    in.decadeShift = m_graph->DecadeShift();
    in.twipsPerDecade = m_graph->TwipsPerDecade();
    in.plotHeightAxis = m_graph->PlotHeight();
    in.line = shared().fittedLine;
    return in;
}

// As the replay reaches each drop line, List1's current row moves to it, so the list ends on the
// last entry, as after a redraw on screen. The lambda skips this step when there is no list.
void OutPutWindow::replayFigure(QPainter& painter, const FigureSurface& surface)
{
    auto* list = findChild<QListWidget*>(u"List1"_s);
    FigureReplay(painter, figureInput(), surface, [list](int i) {
        // The entry is selected as a click would select it.
        if (list)
            list->setCurrentRow(i);
    });
}

void OutPutWindow::PrintGraph()
{
    const bool landscape = !graphPrintPortrait();
    const std::unique_ptr<PrintJob> job = PrintJob::start(this, landscape, windowTitle());
    // Without a job nothing is printed.
    if (!job)
        return;
    const QSizeF page = job->pageSizeTwips();
    // The page size is floored to whole twips, as printerSurface expects.
    const FigureSurface surface =
        printerSurface(pixelsToTwips(m_picture1->width()), pixelsToTwips(m_picture1->height()),
                       std::floor(page.width()), std::floor(page.height()));
    QPainter& painter = job->painter();
    painter.save();
    // The job's painter works in device dots; scaling by dots per twip lets the replay draw in
    // twips. save and restore undo the scale before the job is finished.
    painter.scale(job->dotsPerTwip(), job->dotsPerTwip());
    replayFigure(painter, surface);
    painter.restore();
    job->finish();
}

void OutPutWindow::RenderFigureOnCanvas()
{
    OffscreenCanvas& canvas = offscreenCanvas();
    // The pane's size in twips, as laid out: its rounded pixels would make
    // the bitmap a pixel too large.
    canvas.prepare(kCanvasScale * m_pictureFigTwips.width(), kCanvasScale * m_pictureFigTwips.height());
    QPainter painter;
    canvas.beginPainting(painter);
    // The canvas width passed here is already kCanvasScale times the pane's width.
    replayFigure(painter, canvasSurface(canvas.widthTwips()));
    painter.end();
}

void OutPutWindow::CopyGraphic()
{
    RenderFigureOnCanvas();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(offscreenCanvas().image());
}

void OutPutWindow::SaveChartAsBitmap()
{
    // The canvas is rendered before the path is asked for, so it is redrawn even when no path is
    // chosen.
    RenderFigureOnCanvas();
    const auto chosen = AskSavePath(this, u"Save chart as bmp file"_s, u"Bitmap files (*.bmp)|*.bmp"_s);
    if (!chosen)
        return;
    const QByteArray bytes = bitmapFileBytes(offscreenCanvas().image());
    // An empty byte array counts as a failed encoding: a message is shown and no file is written.
    if (bytes.isEmpty()) {
        showMessage(this, exportSaveErrorText(u"The picture could not be written as a bitmap."_s));
        return;
    }
    writeExportFile(this, chosen->path, bytes);
}

} // namespace zem

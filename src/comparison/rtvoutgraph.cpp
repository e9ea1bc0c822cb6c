// The relative results window's graph, legend, exports and line
// customisation.

#include "comparison/rtvoutwindow.h"

#include "comparison/comparisonexport.h"
#include "comparison/comparisonfigure.h"
#include "comparison/comparisongraph.h"
#include "comparison/customlinedialog.h"
#include "comparison/linelook.h"
#include "comparison/palette.h"
#include "platform/grid.h"
#include "platform/numbertext.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "results/exportsave.h"
#include "results/figurereplay.h"
#include "results/graphpage.h"
#include "results/printdialog.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// The font of the decade and end values under the plot.
QFont valueFont()
{
    QFont f(u"Liberation Serif"_s);
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(6.75);
    return f;
}

// The size in twips of a self-sizing label showing a caption.
QSizeF labelSizeTwips(const QFont& font, const QString& caption)
{
    const QFontMetricsF fm(font);
    return QSizeF(pixelsToTwips(fm.horizontalAdvance(caption)), pixelsToTwips(fm.height()));
}

void moveTwips(QWidget* w, double left, double top) { w->move(twipsToPixels(left), twipsToPixels(top)); }

double twipsOf(int pixels) { return pixelsToTwips(pixels); }

} // namespace

void RtvoutWindow::buildAxisLabels()
{
    RtvoutGraphState& g = m_graphState;
    auto make = [](QWidget* parent, const QString& name, const QFont& font) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        l->setFont(font);
        return l;
    };
    const QFont plotFont = m_picture1->font();
    for (int i = 0; i < 14; ++i) {
        // A tick: a short dark bar standing on the plot's bottom edge.
        QLabel* tick = make(m_picture1, u"Label7_%1"_s.arg(i), plotFont);
        tick->setAutoFillBackground(true);
        QPalette pal = tick->palette();
        pal.setColor(QPalette::Window, QColor(64, 0, 64));
        tick->setPalette(pal);
        tick->setAccessibleName(u"l"_s);
        tick->setMinimumSize(1, 1);
        tick->resize(twipsSize(kTickWidth, kTickHeight));
        moveTwips(tick, kTickParkedLeft, 0);
        g.label7[static_cast<std::size_t>(i)] = tick;
        g.label8[static_cast<std::size_t>(i)] = make(m_picture2, u"Label8_%1"_s.arg(i), valueFont());
    }
    g.label10 = make(m_picture2, u"Label10"_s, valueFont());
    g.label11 = make(m_picture2, u"Label11"_s, valueFont());
    // The percent labels belong to the strip left of the plot but may reach
    // out of its left side, so the graph page holds them, placed against the
    // strip's right edge.
    for (int i = 0; i < 11; ++i)
        g.label12[static_cast<std::size_t>(i)] = make(m_picture3->parentWidget(), u"Label12_%1"_s.arg(i), plotFont);
    for (int i = 0; i < 9; ++i)
        g.label13[static_cast<std::size_t>(i)] = make(m_picture4, u"Label13_%1"_s.arg(i), plotFont);
}

// Code "1": the axes.
void RtvoutWindow::LayoutGraphAxes()
{
    RtvoutGraphState& g = m_graphState;
    const ComparisonGraphData& data = shared().comparisonGraphData;
    ComparisonAxisInput in;
    in.plotWidth = twipsOf(m_picture1->width());
    in.plotHeight = twipsOf(m_picture1->height());
    in.picture3Height = twipsOf(m_picture3->height());
    in.graphLogMin = data.GraphLogMin;
    in.graphLogMax = data.GraphLogMax;
    in.doseScaleFactor = shared().fittedLine.DoseScaleFactor;
    in.autoCycles = m_checkAutoCycles->isChecked();
    in.comboCyclesText = m_comboCycles->currentText();
    const QFont values = valueFont();
    bool tooWide = false;
    // The decade values are measured in their own font.
    g.axes = LayoutComparisonAxes(in, [&](const QString& caption) { return labelSizeTwips(values, caption); },
                                  &tooWide);
    // The percent and probit labels are centred on their heights by their
    // own size, in the plot's font.
    const QFont scale = m_picture1->font();
    LayoutProbitAxisLabels(g.axes, in.picture3Height,
                           [&](const QString& caption) { return labelSizeTwips(scale, caption); });
    if (tooWide && !scaleWarningShown()) {
        setScaleWarningShown(true);
        showMessage(this, scaleTooWideMessage());
    }
    g.ScaleWarningShown = scaleWarningShown();
    g.DecadeShift = g.axes.decadeShift;
    g.TwipsPerDecade = g.axes.twipsPerDecade;
    if (in.autoCycles) {
        const QSignalBlocker block(m_comboCycles);
        m_comboCycles->setCurrentIndex(m_comboCycles->findText(g.axes.comboCyclesText));
    }

    // Place and caption the label controls.
    const FigureAxes& a = g.axes;
    const auto show = [](QLabel* l, const QString& caption) {
        l->setText(caption);
        l->adjustSize();
    };
    for (std::size_t i = 0; i < 14; ++i) {
        moveTwips(g.label7[i], a.label7[i].left, a.label7[i].top);
        show(g.label8[i], a.label8[i].caption);
        moveTwips(g.label8[i], a.label8[i].left, a.label8[i].top);
    }
    show(g.label10, a.label10.caption);
    moveTwips(g.label10, a.label10.left, a.label10.top);
    show(g.label11, a.label11.caption);
    moveTwips(g.label11, a.label11.left, a.label11.top);
    // The percent labels stand against the strip's right edge, the probit
    // labels against the probit strip's left edge; both centred on their
    // height by the layout.
    for (std::size_t i = 0; i < 11; ++i) {
        QLabel* l = g.label12[i];
        show(l, a.label12[i].caption);
        l->move(m_picture3->x() + m_picture3->width() - l->width(),
                m_picture3->y() + twipsToPixels(a.label12[i].top));
        l->raise();
    }
    for (std::size_t i = 0; i < 9; ++i) {
        QLabel* l = g.label13[i];
        show(l, a.label13[i].caption);
        l->move(twipsToPixels(30), twipsToPixels(a.label13[i].top));
    }
}

// Code "2": the plot coordinates of the lines (Grid4).
void RtvoutWindow::ComputeLineCoordinates()
{
    RtvoutGraphState& g = m_graphState;
    g.AxisLogOrigin = axisLogOrigin(g.label10->text(), g.DecadeShift, shared().fittedLine.DoseScaleFactor);
    std::vector<CoordinateRow> grid2;
    for (int r = 0; r < m_grid2->rows(); ++r)
        grid2.push_back({m_grid2->textMatrix(r, 5), m_grid2->textMatrix(r, 6), m_grid2->textMatrix(r, 9)});
    const auto grid4 = zem::ComputeLineCoordinates(grid2, twipsOf(m_picture1->height()), g.TwipsPerDecade,
                                                   g.AxisLogOrigin, g.DecadeShift);
    m_grid4->setRows(static_cast<int>(grid4.size()));
    for (int r = 0; r < static_cast<int>(grid4.size()); ++r)
        for (int c = 0; c < 3; ++c)
            m_grid4->setTextMatrix(r, c, grid4[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

std::vector<CoordinateRow> RtvoutWindow::coordinateRows() const
{
    std::vector<CoordinateRow> rows;
    for (int r = 0; r < m_grid4->rows(); ++r)
        rows.push_back({m_grid4->textMatrix(r, 0), m_grid4->textMatrix(r, 1), m_grid4->textMatrix(r, 2)});
    return rows;
}

std::vector<ComparedLine> RtvoutWindow::comparedLines() const
{
    std::vector<ComparedLine> lines;
    for (int k = 1; k < m_grid1->rows(); ++k)
        lines.push_back({m_grid1->textMatrix(k, 1), m_grid1->textMatrix(k, 2), storedLineColor(k), storedLineStyle(k)});
    return lines;
}

// Code "3": the lines, the legend and the LD marks.
void RtvoutWindow::DrawGraphLines()
{
    m_picture1->clear();
    const QColor base = m_picture1->palette().color(QPalette::WindowText);

    // Empty the legend, then one row per line.
    m_grid3->setRows(1);
    for (int c = 0; c < m_grid3->cols(); ++c) {
        m_grid3->setTextMatrix(0, c, QString());
        m_grid3->setCellPicture(0, c, QPixmap());
        m_grid3->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    const int n = std::max(0, m_grid1->rows() - 1);
    {
        const QSignalBlocker block(m_grid3);
        m_grid3->setRows(std::max(1, n));
    }

    GraphOptions options;
    options.allBlack = m_checkLineBlack->isChecked();
    options.lineNumbers = m_checkLineNo->isChecked();
    options.ldMarks = m_check1->isChecked();
    options.ldValues = m_check2->isChecked();
    const std::vector<ComparedLine> lines = comparedLines();
    const double h = twipsOf(m_picture1->height());
    for (const GraphStroke& s : zem::DrawGraphLines(coordinateRows(), lines, options, h, base)) {
        PlotPrimitive p;
        p.kind = s.kind == GraphStroke::Line ? PlotPrimitive::Line : PlotPrimitive::Text;
        p.a = s.a;
        p.b = s.b;
        p.text = s.text;
        p.color = s.color;
        p.style = lineStylePen(s.style);
        m_picture1->add(p);
    }

    // The legend: each line's number and name, and a sample of its look.
    const QFontMetricsF fm(font());
    const QSize sampleSize = twipsSize(675, 315);
    for (int k = 1; k <= n; ++k) {
        const ComparedLine& l = lines[static_cast<std::size_t>(k - 1)];
        const QString text = legendText(k, l.name);
        m_grid3->setTextMatrix(k - 1, 0, text);
        const double wanted = pixelsToTwips(fm.horizontalAdvance(text)) + 180;
        if (wanted > m_grid3->colWidthTwips(0))
            m_grid3->setColWidthTwips(0, std::round(wanted));
        QPixmap sample(sampleSize);
        sample.fill(Qt::white);
        {
            QPainter p(&sample);
            p.setPen(linePen(options.allBlack || !l.color.isValid() ? base : l.color, l.style));
            const int y = twipsToPixels(120);
            p.drawLine(0, y, twipsToPixels(700), y);
        }
        m_picLines->setPixmap(sample);
        m_grid3->setColWidthTwips(1, 675);
        m_grid3->setCellPicture(k - 1, 1, sample);
    }

    keepLegendSamplesInView();

    // The last line's row is current; its name goes into the tool tip.
    {
        const QSignalBlocker block(m_grid3);
        m_grid3->setCurrentCell(std::max(0, n - 1), 0);
    }
    Grid3_EnterCell();
    if (n > 0)
        m_grid1->setCurrentCell(n, 1);
}

void RtvoutWindow::keepLegendSamplesInView()
{
    // The names' column takes no more than the legend leaves beside the
    // samples: a longer name is cut, and the samples never scroll out of
    // view.
    QSize room = m_grid3->maximumViewportSize();
    if (m_grid3->verticalHeader()->length() > room.height())
        room.rwidth() -= m_grid3->verticalScrollBar()->sizeHint().width();
    const double names = std::floor(pixelsToTwips(room.width()) - m_grid3->colWidthTwips(1));
    if (names > 0 && m_grid3->colWidthTwips(0) > names)
        m_grid3->setColWidthTwips(0, names);
}

void RtvoutWindow::Grid3_EnterCell()
{
    const int row = std::max(0, m_grid3->row());
    if (m_grid3->col() != 0) {
        const QSignalBlocker block(m_grid3);
        m_grid3->setCurrentCell(row, 0);
    }
    m_comLineColor->setToolTip(u"Change "_s + m_grid3->textMatrix(row, 0) + u" color"_s);
}

void RtvoutWindow::Grid3_DblClick() { ComLineColor_Click(); }

void RtvoutWindow::ComLineColor_Click()
{
    const int k = std::max(0, m_grid3->row()) + 1;
    openCustomLineDialog(this, storedLineStyle(k), storedLineColor(k));
}

// Code "8": the Customize line dialog's choice for the legend's current line.
void RtvoutWindow::ApplyCustomLine()
{
    auto* dialog = qobject_cast<FormCustomLine*>(existingWindow(u"FormCustomLine"_s));
    if (!dialog)
        return;
    const int k = std::max(0, m_grid3->row()) + 1;
    storeLineLook(k, dialog->preview()->drawColor(), dialog->preview()->drawStyle());
    RedrawGraph();
}

// ---------------------------------------------------------------------------
// The table as text

QString RtvoutWindow::comparisonText() const
{
    return ComparisonText(tableTexts(*m_grid1), m_label1->text(), m_text3->text());
}

void RtvoutWindow::SaveResultsAsSpreadsheet()
{
    const auto chosen = AskSavePath(this, u"Save results as spreadsheet"_s, u"Excel files (*.xls)|*.xls"_s);
    if (!chosen)
        return;
    writeExportFile(this, chosen->path, comparisonText().toUtf8());
}

void RtvoutWindow::CopyTables()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(comparisonText());
}

// ---------------------------------------------------------------------------
// The figure away from the screen

ComparisonFigureInput RtvoutWindow::comparisonFigureInput() const
{
    ComparisonFigureInput in;
    static_cast<FigureAxesInput&>(in) =
        figureAxesInput(m_graphState.axes, twipsOf(m_picture1->width()), twipsOf(m_picture1->height()));
    in.caption = m_text2->text();
    in.coordinates = coordinateRows();
    in.lines = comparedLines();
    in.allBlack = m_checkLineBlack->isChecked();
    in.ldMarks = m_check1->isChecked();
    in.ldValues = m_check2->isChecked();
    in.leftTitle = m_pictprcent->pixmap();
    in.leftTitleSize = QSizeF(twipsOf(m_pictprcent->width()), twipsOf(m_pictprcent->height()));
    in.rightTitle = m_pictprob->pixmap();
    in.rightTitleSize = QSizeF(twipsOf(m_pictprob->width()), twipsOf(m_pictprob->height()));
    return in;
}

PrintScaleInput RtvoutWindow::printScaleInput() const
{
    return {twipsOf(m_grid3->width()), twipsOf(m_picture1->width()), twipsOf(m_picture1->height()),
            twipsOf(m_picture2->height()), twipsOf(m_text2->height())};
}

void RtvoutWindow::RenderFigureOnCanvas()
{
    m_tab1->setUpdatesEnabled(false);
    // The canvas covers the graph tab from its corner (the tab control's,
    // captions included) to the legend's right edge and the caption's bottom
    // edge, at 1.5 times.
    const double right = twipsOf(m_grid3->mapTo(m_tab1, QPoint(m_grid3->width(), 0)).x());
    const double bottom = twipsOf(m_text2->mapTo(m_tab1, QPoint(0, m_text2->height())).y());
    OffscreenCanvas& canvas = offscreenCanvas();
    canvas.prepare(kCanvasScale * right, kCanvasScale * bottom);
    QPainter painter;
    canvas.beginPainting(painter);
    ComparisonFigureReplay(painter, comparisonFigureInput(), comparisonCanvasSurface());
    painter.end();
    m_tab1->setUpdatesEnabled(true);
}

void RtvoutWindow::CopyGraphic()
{
    RenderFigureOnCanvas();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(offscreenCanvas().image());
}

void RtvoutWindow::SaveChartAsBitmap()
{
    const auto chosen = AskSavePath(this, u"Save chart as bmp file"_s, u"Bitmap files (*.bmp)|*.bmp"_s);
    if (!chosen)
        return;
    // The figure is drawn with the graph tab in front, then the tab that was
    // in front comes back.
    const int shown = m_tab1->currentIndex();
    m_tab1->setCurrentIndex(1);
    RenderFigureOnCanvas();
    m_tab1->setCurrentIndex(shown);
    const QByteArray bytes = bitmapFileBytes(offscreenCanvas().image());
    if (bytes.isEmpty()) {
        showMessage(this, exportSaveErrorText(u"The picture could not be written as a bitmap."_s));
        return;
    }
    writeExportFile(this, chosen->path, bytes);
}

// ---------------------------------------------------------------------------
// Printing

// Code "5": one printed copy of the table.
void RtvoutWindow::PrintTables()
{
    ComparisonPrintInput in;
    in.table = tableTexts(*m_grid1);
    for (int c = 0; c < m_grid1->cols(); ++c)
        in.widths.append(m_grid1->colWidthTwips(c));
    in.caption = m_label1->text();
    in.note = m_text3->text();

    auto job = PrintJob::start(this, !comparisonTablesPrintPortrait(), u"Zem Line relative results"_s);
    if (!job)
        return;
    QPainter& p = job->painter();
    QFont font = p.font();
    font.setPointSizeF(comparisonprint::kFontPoints);
    p.setFont(font);
    p.setPen(Qt::black);
    const double s = job->dotsPerTwip();
    const QFontMetricsF metrics(p.font(), p.device());
    const auto textWidth = [&](const QString& text) { return metrics.horizontalAdvance(text) / s; };
    printPages(*job, layoutComparisonTable(in, job->pageSizeTwips(), textWidth));
    job->finish();
}

// Code "6": one printed copy of the graph.
void RtvoutWindow::PrintGraph()
{
    auto job = PrintJob::start(this, !comparisonGraphPrintPortrait(), u"Zem Line relative results graph"_s);
    if (!job)
        return;
    const QSizeF page = job->pageSizeTwips();
    const ComparisonFigureInput figure = comparisonFigureInput();
    const ComparisonSurface surface = comparisonPrinterSurface(printScaleInput(), figure, page.width(), page.height());
    QPainter& painter = job->painter();
    painter.save();
    painter.scale(job->dotsPerTwip(), job->dotsPerTwip());
    ComparisonFigureReplay(painter, figure, surface);
    painter.restore();
    job->finish();
}

// The print button: the print dialog.
void RtvoutWindow::Command9_Click() { PrintDialog::openFor(u"print2"_s, this); }

} // namespace zem

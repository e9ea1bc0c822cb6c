/*
 * Builds and drives the results window's graph page. PlotPicture keeps a list of drawing
 * primitives in twips and repaints them on each paint event. GraphPage creates the axis labels and
 * option controls inside the window's frames; its handlers call RedrawGraph, which lays out the
 * axes, writes the line coordinates as text into grid3 and grid4, and then calls DrawLineAndMarks.
 * That method clears the picture and adds the line from those grids, then the observed points
 * (written to grid5) and the drop lines. Because the coordinates stay in the grids, the replay can
 * read them back later without recomputing. An event filter handles Enter and focus changes in the
 * percentage boxes, and a flag keeps the code's own rewrite of a box from enabling the OK button.
 */
#include "graphpage.h"

#include "platform/desktop.h"
#include "platform/grid.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "results/figurereplay.h"
#include "results/graphmodel.h"
#include "shared/records.h"
#include "platform/keyfilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// The plot's font (the program's small figure font).
QFont plotFont()
{
    return programSansFont(7);
}

// Geometry is given in twips and turned into pixels by twipsRect.
void placeTwips(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(twipsRect(left, top, width, height));
}

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression. graphexport.cpp finds controls by these names ("Option1", "Check2", "Check3",
// "List1").
template <class T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

// ---------------------------------------------------------------------------
// The plot picture

PlotPicture::PlotPicture(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"Picture1"_s);
    setFrameShape(QFrame::Box);
    // A white Window colour filled under the primitives gives the plot a white background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFont(plotFont());
}

void PlotPicture::clear()
{
    // Every primitive is removed; DrawLineAndMarks clears first and then rebuilds the whole
    // figure.
    m_primitives.clear();
    update();
}

// The test compares each new primitive with every stored one, so re-adding drop lines that are
// already there leaves the list unchanged.
void PlotPicture::add(const PlotPrimitive& p)
{
    // Drawing the same thing again over the figure changes nothing on it.
    for (const PlotPrimitive& q : m_primitives)
        if (q.kind == p.kind && q.a == p.a && q.b == p.b && q.text == p.text && q.width == p.width
            && q.color == p.color && q.style == p.style)
            return;
    m_primitives.push_back(p);
    update();
}

void PlotPicture::replay(QPainter& painter) const
{
    // The painter works in twips; pens are cosmetic (device pixels). A
    // primitive without a colour of its own takes the plot's drawing colour.
    const QColor base = painter.pen().color();
    // Primitives are painted in the order they were added, so later ones lie over earlier ones.
    for (const PlotPrimitive& p : m_primitives) {
        QPen pen(p.color.isValid() ? p.color : base);
        // A cosmetic pen keeps its width in device pixels whatever the twip scale of the painter.
        pen.setCosmetic(true);
        pen.setWidth(p.width);
        pen.setStyle(p.style);
        switch (p.kind) {
        case PlotPrimitive::Line:
            painter.setPen(pen);
            painter.drawLine(p.a, p.b);
            break;
        case PlotPrimitive::Point: {
            // A square cap makes a point of width 3 a filled 3 x 3 pixel square.
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.drawPoint(p.a);
            break;
        }
        case PlotPrimitive::Text: {
            painter.setPen(pen);
            const QFontMetricsF fm(painter.font());
            // Text positions are top-left corners.
            painter.drawText(p.a + QPointF(0, fm.ascent()), p.text);
            break;
        }
        }
    }
}

void PlotPicture::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Clipping to the contents rectangle keeps lines from painting over the frame's border.
    painter.setClipRect(contentsRect());
    painter.setPen(palette().color(QPalette::WindowText));
    // Draw in twips; text keeps the plot's font size on screen.
    const double scale = twipsToPixels(1440) / 1440.0;
    painter.scale(scale, scale);
    QFont f = font();
    // The point size is divided by the scale so that the painter's scale brings it back to its
    // screen size: 7 points become 105, shown as 7.
    f.setPointSizeF(f.pointSizeF() / scale);
    painter.setFont(f);
    replay(painter);
}

// ---------------------------------------------------------------------------
// Construction

GraphPage::GraphPage(QWidget* window, const GraphPageControls& controls)
    : QObject(window)
    , m_window(window)
    , c(controls)
{
    // The labels and options must exist before placeOptions moves them.
    setObjectName(u"GraphPageHandlers"_s);
    buildLabels();
    buildOptions();
    placeOptions();
}

// Read from the shared records on each call, so a new fit is used at the next redraw.
const FittedLine& GraphPage::line() const { return shared().fittedLine; }

void GraphPage::buildLabels()
{
    const QFont font = plotFont();
    auto make = [&font](QWidget* parent, const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(name);
        l->setFont(font);
        l->adjustSize();
        return l;
    };
    // The 14 ticks and decade values start parked; applyAxes moves and shows the ones in use.
    for (int i = 0; i < 14; ++i) {
        QLabel* tick = make(c.picture1, u"Label7_%1"_s.arg(i), QString());
        tick->setAutoFillBackground(true);
        QPalette pal = tick->palette();
        // A tick label has no text, so its filled background is what shows as the tick mark.
        pal.setColor(QPalette::Window, QColor(64, 0, 64));
        tick->setPalette(pal);
        tick->setAccessibleName(u"l"_s);
        placeTwips(tick, kTickParkedLeft, 0, kTickWidth, kTickHeight);
        tick->setMinimumSize(1, 1);
        m_label7[i] = tick;
        m_label8[i] = make(c.picture2, u"Label8_%1"_s.arg(i), QString());
        m_label8[i]->move(twipsToPixels(kDecadeValueParkedLeft), twipsToPixels(kDecadeValueTop));
    }
    m_label10 = make(c.picture2, u"Label10"_s, QString());
    m_label11 = make(c.picture2, u"Label11"_s, QString());
    // The percent labels belong to the strip left of the plot but may reach
    // out of its left side, so they are held by the figure pane and placed
    // against the strip's right edge.
    for (int i = 0; i < 11; ++i)
        m_label12[i] = make(c.pictureFig, u"Label12_%1"_s.arg(i), QString());
    // Only the end captions are fixed; the nine between are set by applyAxes.
    m_label12[0]->setText(u"1%"_s);
    m_label12[10]->setText(u"99%"_s);
    // adjustSize after the alignment change fits each label's width to its caption.
    for (QLabel* l : m_label12) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->adjustSize();
    }
    for (int i = 0; i < 9; ++i)
        m_label13[i] = make(c.picture4, u"Label13_%1"_s.arg(i), QString());
}

void GraphPage::buildOptions()
{
    // "(X) axis scale"
    m_checkAutoCycles = named(new QCheckBox(u"Auto"_s, c.frame1), u"CheckAutoCycles"_s);
    m_checkAutoCycles->setChecked(true);
    m_labelCycles = named(new QLabel(u"Cycles"_s, c.frame1), u"LabelCycles"_s);
    m_comboCycles = named(new QComboBox(c.frame1), u"ComboCycles"_s);
    for (int i = 2; i <= 15; ++i)
        m_comboCycles->addItem(QString::number(i));
    // No item selected until applyAxes or the user picks one.
    m_comboCycles->setCurrentIndex(-1);
    m_comboCycles->setEnabled(false);
    // clicked fires only on user action, not on setChecked, so the program's own changes do not
    // run the handlers.
    connect(m_checkAutoCycles, &QCheckBox::clicked, this, [this] { CheckAutoCycles_Click(); });
    // activated fires only on a user's choice, so applyAxes setting the current index does not
    // start a redraw.
    connect(m_comboCycles, &QComboBox::activated, this, [this] { ComboCycles_Click(); });

    // "Line limits"
    m_option1 = named(new QRadioButton(u"Actual range"_s, c.frame5), u"Option1"_s);
    m_option2 = named(new QRadioButton(u"Adjust range"_s, c.frame5), u"Option2"_s);
    m_option1->setChecked(true);
    m_label15 = named(new QLabel(u"From "_s, c.frame5), u"Label15"_s);
    m_label16 = named(new QLabel(u"to "_s, c.frame5), u"Label16"_s);
    // The default "Adjust range" is 20 to 80 percent.
    m_text4 = named(new QLineEdit(u"20"_s, c.frame5), u"Text4"_s);
    m_text5 = named(new QLineEdit(u"80"_s, c.frame5), u"Text5"_s);
    m_command6 = named(new QPushButton(u"OK"_s, c.frame5), u"Command6"_s);
    // OK stays disabled until a range box is edited while "Adjust range" is selected.
    m_command6->setEnabled(false);
    connect(m_option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(m_option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(m_command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    for (QLineEdit* box : {m_text4, m_text5}) {
        // Two characters at most, so a box holds at most 99.
        box->setMaxLength(2);
        connect(box, &QLineEdit::textChanged, this, [this] {
            // m_settingRange is true only while leavePercentBox rewrites a box.
            if (m_option2->isChecked() && !m_settingRange)
                m_command6->setEnabled(true);
        });
    }

    // "Show on the graph"
    m_check2 = named(new QCheckBox(u"Actual points"_s, c.frame6), u"Check2"_s);
    m_text6 = named(new QLineEdit(u"50"_s, c.frame6), u"Text6"_s);
    m_command7 = named(new QPushButton(u"Add"_s, c.frame6), u"Command7"_s);
    m_label17 = named(new QLabel(c.frame6), u"Label17"_s);
    m_list1 = named(new QListWidget(c.frame6), u"List1"_s);
    m_command8 = named(new QPushButton(u"delete"_s, c.frame6), u"Command8"_s);
    m_command8->setEnabled(false);
    m_check3 = named(new QCheckBox(u"LD value"_s, c.frame6), u"Check3"_s);
    m_check3->setChecked(true);
    connect(m_check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(m_check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    connect(m_command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(m_command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    // Add is enabled only while Text6 holds some text.
    connect(m_text6, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_command7->setEnabled(!t.isEmpty()); });
    // Delete is enabled while a row is selected; DrawLdDropLines selects each row in turn, so
    // after a redraw with drop lines Delete is enabled on the last one.
    connect(m_list1, &QListWidget::currentRowChanged, this,
            [this](int row) { m_command8->setEnabled(row >= 0); });

    // Both filters apply: the number key filter limits the characters, and this object's
    // eventFilter handles Enter, focus-in selection and the tidying on focus-out.
    for (QLineEdit* box : {m_text4, m_text5, m_text6}) {
        installNumberKeyFilter(box, percentBoxKeys);
        box->installEventFilter(this);
    }
    // The caption box is filtered only to show its frame while being edited.
    if (c.text7)
        c.text7->installEventFilter(this);
}

void GraphPage::placeOptions()
{
    // The range controls sit in frame5, the next group in frame6 and the cycle controls in frame1;
    // positions are in twips from each frame's corner.
    placeTwips(m_option1, 150, 300, 1650, 300);
    placeTwips(m_option2, 150, 640, 1650, 300);
    placeTwips(m_label15, 150, 1050, 900, 285);
    placeTwips(m_text4, 1100, 1010, 500, 330);
    placeTwips(m_label16, 150, 1450, 900, 285);
    placeTwips(m_text5, 1100, 1410, 500, 330);
    placeTwips(m_command6, 1000, 1860, 750, 360);

    placeTwips(m_check2, 150, 280, 1650, 300);
    placeTwips(m_text6, 150, 660, 600, 330);
    placeTwips(m_command7, 850, 645, 900, 360);
    placeTwips(m_label17, 150, 1080, 600, 240);
    placeTwips(m_list1, 150, 1320, 600, 960);
    placeTwips(m_command8, 850, 1320, 900, 360);
    placeTwips(m_check3, 800, 1800, 1100, 300);

    placeTwips(m_checkAutoCycles, 150, 330, 1500, 300);
    placeTwips(m_labelCycles, 150, 770, 700, 285);
    placeTwips(m_comboCycles, 850, 720, 850, 360);
}

// ---------------------------------------------------------------------------
// Drawing

void GraphPage::RedrawGraph()
{
    // 1. The plot size.
    AxisInput in;
    in.plotWidth = pixelsToTwips(c.picture1->width());
    in.plotHeight = pixelsToTwips(c.picture1->height());
    in.picture3Height = pixelsToTwips(c.picture3->height());
    const FittedLine& l = line();
    in.slope = l.Slope;
    in.meanLogDose = l.MeanLogDose;
    in.meanProbit = l.MeanProbit;
    in.doseScaleFactor = l.DoseScaleFactor;
    // An empty first log dose is passed when grid1 has no data row.
    in.firstLogDoseText = c.grid1->rows() > 1 ? c.grid1->textMatrix(1, 2) : QString();
    in.adjustRange = m_option2->isChecked();
    in.text4 = m_text4->text();
    in.text5 = m_text5->text();
    in.autoCycles = m_checkAutoCycles->isChecked();
    in.comboCyclesText = m_comboCycles->currentText();

    // 2. The axes.
    const QFontMetricsF fm(plotFont());
    const auto sizer = [&fm](const QString& caption) {
        // A caption's size in twips: its advance plus 2 pixels, by the font's height.
        return QSizeF(pixelsToTwips(fm.horizontalAdvance(caption) + 2), pixelsToTwips(fm.height()));
    };
    m_axes = LayoutLogDoseAxis(in, sizer);
    applyAxes();

    // 3. The log value at the axis origin.
    m_axisLogOrigin = axisLogOrigin(m_label10->text(), m_axes.decadeShift, l.DoseScaleFactor);

    // 4. The "Actual range" line.
    std::vector<GraphDoseRow> rows;
    // Columns 2, 4 and 6 of each dose row of grid1, from row 1.
    for (int i = 1; i < c.grid1->rows(); ++i)
        rows.push_back({c.grid1->textMatrix(i, 2), c.grid1->textMatrix(i, 4), c.grid1->textMatrix(i, 6)});
    const PlotFrame f{m_axes.plotHeight, m_axes.twipsPerDecade, m_axisLogOrigin, m_axes.decadeShift};
    // A missing coordinate leaves its cell empty, which later breaks the drawn line at that row.
    const auto write = [](Grid* g, int row, const PlotPoint& p) {
        g->setTextMatrix(row, 0, p.x ? plainText(*p.x) : QString());
        g->setTextMatrix(row, 1, p.v ? plainText(*p.v) : QString());
    };
    const std::vector<PlotPoint> line3 = actualRangeLine(rows, f);
    // grid3 gets grid1's row count, so row i of grid3 belongs to dose row i.
    c.grid3->setRows(c.grid1->rows());
    for (std::size_t i = 0; i < line3.size(); ++i)
        write(c.grid3, static_cast<int>(i) + 1, line3[i]);

    // 5. The "Adjust range" line; a range that cannot be read leaves no line.
    if (m_option2->isChecked()) {
        const auto ends = adjustRangeLine(m_text4->text(), m_text5->text(), l, f);
        // A header row plus the two ends; a range that fails writes empty cells on both rows, so
        // no line is drawn.
        c.grid4->setRows(3);
        for (int r = 1; r <= 2; ++r)
            write(c.grid4, r, ends ? (*ends)[r - 1] : PlotPoint{});
    }

    // 6.
    DrawLineAndMarks();
}

void GraphPage::applyAxes()
{
    const FigureAxes& a = m_axes;
    // Only in Auto mode does the combo follow the layout; findText returns -1 when no item
    // matches, which clears the selection.
    if (m_checkAutoCycles->isChecked())
        m_comboCycles->setCurrentIndex(m_comboCycles->findText(a.comboCyclesText));
    for (int i = 0; i < 14; ++i) {
        placeTwips(m_label7[i], a.label7[i].left, a.label7[i].top, kTickWidth, kTickHeight);
        // Ticks not in use are hidden.
        m_label7[i]->setVisible(a.tickInUse(i));
        m_label8[i]->setText(a.label8[i].caption);
        m_label8[i]->adjustSize();
        m_label8[i]->move(twipsPoint(a.label8[i].left, a.label8[i].top));
    }
    for (auto [label, model] : {std::pair{m_label10, &a.label10}, std::pair{m_label11, &a.label11}}) {
        label->setText(model->caption);
        label->adjustSize();
        label->move(twipsPoint(model->left, model->top));
    }
    // The percent labels belong to the figure pane, so the strip's geometry in the pane places
    // them: each label's right edge meets the strip's right edge.
    const QRect strip = c.picture3->geometry();
    for (int i = 0; i < 11; ++i) {
        QLabel* l = m_label12[i];
        l->setText(a.label12[i].caption);
        l->adjustSize();
        // Right-aligned against the plot.
        l->move(strip.right() + 1 - l->width(), strip.top() + twipsToPixels(a.label12[i].top));
        // Raised so the label is not hidden under the strip it overlaps.
        l->raise();
    }
    for (int i = 0; i < 9; ++i) {
        QLabel* l = m_label13[i];
        l->setText(a.label13[i].caption);
        l->adjustSize();
        // Probit labels sit 30 twips from their strip's left edge, at the layout's top.
        l->move(twipsToPixels(30), twipsToPixels(a.label13[i].top));
    }
}

void GraphPage::DrawLineAndMarks()
{
    PlotPicture* plot = c.picture1;
    plot->clear();
    const double h = m_axes.plotHeight;
    // The same grid choice as the figure replay makes.
    Grid* source = m_option1->isChecked() ? c.grid3 : c.grid4;
    std::optional<QPointF> previous;
    for (int r = 1; r < source->rows(); ++r) {
        const auto x = readNumber(source->textMatrix(r, 0));
        const auto v = readNumber(source->textMatrix(r, 1));
        // An empty or non-number cell breaks the line: the next valid row starts a new segment.
        if (!x || !v) {
            previous.reset();
            continue;
        }
        // v is a height above the bottom edge, so y = h - v from the top.
        const QPointF here(*x, h - *v);
        if (previous)
            plot->add({PlotPrimitive::Line, *previous, here, {}, 1});
        else if (source == c.grid4 && r == source->rows() - 1)
            plot->add({PlotPrimitive::Line, here, here, {}, 1}); // a range of one percentage
        previous = here;
    }
    if (m_check2->isChecked())
        PlotObservedPoints();
    // Drop lines are always added again after the line, since clear removed them.
    DrawLdDropLines();
}

void GraphPage::PlotObservedPoints()
{
    std::vector<GraphDoseRow> rows;
    for (int i = 1; i < c.grid1->rows(); ++i)
        rows.push_back({c.grid1->textMatrix(i, 2), c.grid1->textMatrix(i, 4), c.grid1->textMatrix(i, 6)});
    const PlotFrame f{m_axes.plotHeight, m_axes.twipsPerDecade, m_axisLogOrigin, m_axes.decadeShift};
    const std::vector<PlotPoint> points = observedPoints(rows, f);
    // grid5 gets grid1's row count, so its rows line up with the dose rows.
    c.grid5->setRows(c.grid1->rows());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        c.grid5->setTextMatrix(r, 0, points[i].x ? plainText(*points[i].x) : QString());
        c.grid5->setTextMatrix(r, 1, points[i].v ? plainText(*points[i].v) : QString());
        if (points[i].valid()) {
            const QPointF at(*points[i].x, m_axes.plotHeight - *points[i].v);
            // Only points with both coordinates are drawn; their cells are written either way.
            c.picture1->add({PlotPrimitive::Point, at, at, {}, kScreenPointPixels});
        }
    }
}

void GraphPage::DrawLdDropLines()
{
    const double h = m_axes.plotHeight;
    const PlotFrame f{h, m_axes.twipsPerDecade, m_axisLogOrigin, m_axes.decadeShift};
    for (int i = 0; i < m_list1->count(); ++i) {
        // Selecting each row in turn leaves the list on its last entry; the replay does the same
        // through its visit callback.
        m_list1->setCurrentRow(i);
        const std::optional<DropLine> d = dropLineFor(m_list1->item(i)->text(), line(), f);
        // An entry that yields no drop line is skipped.
        if (!d)
            continue;
        const double y = h - d->v;
        // Horizontal from the left edge to the fitted line, then down to the bottom edge.
        c.picture1->add({PlotPrimitive::Line, QPointF(0, y), QPointF(d->px, y), {}, 1});
        c.picture1->add({PlotPrimitive::Line, QPointF(d->px, y), QPointF(d->px, h), {}, 1});
        if (m_check3->isChecked()) {
            // The dose sits 20 twips right of the drop line, 220 twips above the bottom; the
            // percentage at the left edge, 150 twips above the horizontal.
            c.picture1->add({PlotPrimitive::Text, QPointF(d->px + 20, h - 220), {}, d->doseText, 1});
            c.picture1->add({PlotPrimitive::Text, QPointF(10, y - 150), {}, d->percentText, 1});
        }
    }
}

// ---------------------------------------------------------------------------
// Option handlers

void GraphPage::CheckAutoCycles_Click()
{
    // Unchecking only enables the combo; the graph is redrawn once a cycle count is chosen.
    if (m_checkAutoCycles->isChecked()) {
        m_comboCycles->setEnabled(false);
        RedrawGraph();
    } else {
        m_comboCycles->setEnabled(true);
    }
}

void GraphPage::ComboCycles_Click()
{
    // Only a user's choice while the combo is enabled redraws.
    if (m_comboCycles->isEnabled())
        RedrawGraph();
}

void GraphPage::Option1_Click()
{
    // An actual range needs no confirmation, so OK is disabled.
    m_command6->setEnabled(false);
    RedrawGraph();
}

void GraphPage::selectActualRange()
{
    m_option1->setChecked(true);
    Option1_Click();
}

// Incomplete returns with no redraw; a box with no number only gets the focus back.
void GraphPage::Option2_Click()
{
    const LineRangeCheck check = checkLineRange(m_text4->text(), m_text5->text());
    switch (check) {
    case LineRangeCheck::Incomplete:
        return;
    case LineRangeCheck::FirstNoNumber:
        m_text4->setFocus();
        return;
    case LineRangeCheck::SecondNoNumber:
        m_text5->setFocus();
        return;
    case LineRangeCheck::Accepted:
        m_option2->setChecked(true);
        RedrawGraph();
        // Disabled after drawing, since the boxes now hold the range shown.
        m_command6->setEnabled(false);
        return;
    default:
        break;
    }
    // A refusal shows its message, goes back to "Actual range" (which redraws) and focuses the box
    // at fault: the second box only for SecondOutOfScale, the first otherwise, FirstGreater
    // included.
    showMessage(m_window, lineRangeMessage(check));
    selectActualRange();
    (check == LineRangeCheck::SecondOutOfScale ? m_text5 : m_text4)->setFocus();
}

void GraphPage::Command7_Click()
{
    const QString text = m_text6->text();
    // A text with no number only gets the focus back; a number out of 1 to 99 also shows a
    // message.
    if (!readNumber(text)) {
        m_text6->setFocus();
        return;
    }
    if (!dropLinePercentInScale(text)) {
        showMessage(m_window, u"This value is out of scale"_s);
        m_text6->setFocus();
        return;
    }
    QStringList entries;
    for (int i = 0; i < m_list1->count(); ++i)
        entries << m_list1->item(i)->text();
    // Inserted at its text-order place; equal entries may appear more than once.
    m_list1->insertItem(sortedInsertIndex(entries, text), text);
    // Clearing the box disables Add through its textChanged handler.
    m_text6->clear();
    // The picture is not cleared: drop lines already drawn are skipped as duplicates by
    // PlotPicture::add.
    DrawLdDropLines();
}

void GraphPage::Command8_Click()
{
    const int row = m_list1->currentRow();
    if (row >= 0)
        delete m_list1->takeItem(row);
    // No selection remains, so Delete stays disabled until a row is picked again.
    m_list1->setCurrentRow(-1);
    m_command8->setEnabled(false);
    // A full redraw from the grids removes the deleted drop line without recomputing the axes.
    DrawLineAndMarks();
}

// ---------------------------------------------------------------------------
// The percentage boxes

bool GraphPage::leavePercentBox(QLineEdit* box)
{
    const std::optional<QString> text = normalizedPercentText(box->text());
    if (!text) {
        // The focus is given back by a zero-delay timer, after the focus change in progress has
        // finished.
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return false;
    }
    if (*text != box->text()) {
        // A range that was applied stays applied: rewriting the text is no edit.
        const bool wasEnabled = m_command6->isEnabled();
        // The flag keeps textChanged from enabling OK, and the saved state is put back afterwards.
        m_settingRange = true;
        box->setText(*text);
        m_settingRange = false;
        m_command6->setEnabled(wasEnabled);
    }
    return true;
}

bool GraphPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QObject::eventFilter(watched, event);
    if (box == c.text7) {
        // The caption box shows a border only while it is being edited.
        if (event->type() == QEvent::FocusIn)
            box->setFrame(true);
        else if (event->type() == QEvent::FocusOut)
            box->setFrame(false);
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter is always consumed: in Text6 it acts as Add while Add is enabled, and in the range
        // boxes it applies the range only while "Adjust range" is selected.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter) {
            if (box == m_text6) {
                if (m_command7->isEnabled())
                    Command7_Click();
            } else if (m_option2->isChecked()) {
                Option2_Click();
            }
            return true;
        }
        // The number boxes' key filter with the percentage boxes'
        // characters: the control characters of Ctrl shortcuts are dropped.
        if (numberKeyDropped(box, key))
            return true;
        break;
    }
    case QEvent::FocusIn:
        // Selecting is deferred by a zero-delay timer until the focus-in has been handled.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to a popup or to another window leaves the text as typed; any other focus
        // loss tidies it.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            leavePercentBox(box);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zem

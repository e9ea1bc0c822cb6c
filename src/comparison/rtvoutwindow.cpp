/*
 * Builds the relative results window and runs it: a fixed toolbar, a two-page tab control (the
 * comparison table, and the graph with its legend and options), and a hidden line edit through
 * which command codes arrive. The constructor registers codes "1" to "8" on the command channel.
 * Each code is written into Text1, and Text1's change handler runs the matching operation. Every
 * resize, every state change other than minimising, and the first showing go through Form_Resize,
 * which keeps the window at least at its minimum size. It then calls applyLayout, which places the
 * controls from arrangeRtvoutLayout and redraws the graph. Closing takes one of three paths: back
 * to the relative toxicity window, a quiet discard, or ending the program. Each path finishes in
 * unload, and m_unloaded keeps handlers and layout from running after that.
 */
#include "rtvoutwindow.h"

#include "comparison/customlinedialog.h"
#include "comparison/rtvoutlayout.h"
#include "linedata/helpwindow.h"
#include "platform/grid.h"
#include "platform/picturebutton.h"
#include "platform/placement.h"
#include "platform/twips.h"
#include "results/graphpage.h"
#include "results/printdialog.h"
#include "results/resultsicons.h"
#include "shared/commandchannel.h"
#include "shared/handover.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// The channel's name; the constructor clears it before registering its codes, and unload clears it
// again.
const QString kChannel = u"RtvoutCommand"_s;
const Qt::Alignment kCentre = Qt::AlignCenter;

// A function-local static, so all windows share one handler and it exists before its first use;
// setEndProgramHandler replaces it.
std::function<void()>& endProgramHandler()
{
    static std::function<void()> handler = [] { QCoreApplication::quit(); };
    return handler;
}

// Layout rectangles are in twips; twipsRect turns them into the pixel geometry the widget takes.
void place(QWidget* w, const TwipsRect& r) { w->setGeometry(twipsRect(r.left, r.top, r.width, r.height)); }

template <typename W>
W* named(W* w, const QString& name)
{
    // Object names are what findChild lookups match, as resultsAxisTitle does in the results
    // window.
    w->setObjectName(name);
    return w;
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QIcon& icon, const QString& tip)
{
    auto* b = named(new QToolButton(parent), name);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    // Setting NoFocus lets a click leave the keyboard focus where it was, for example in a grid.
    b->setFocusPolicy(Qt::NoFocus); // a toolbar button takes no keyboard focus
    return b;
}

Grid* grid(QWidget* parent, const QString& name, int rows, int cols, int fixedRows, int fixedCols)
{
    auto* g = named(new Grid(parent), name);
    g->setCols(cols);
    g->setRows(rows);
    g->setFixedRows(fixedRows);
    g->setFixedCols(fixedCols);
    // Row height is 285 twips in pixels; a minimum section size of 1 lets rows be set lower than
    // the style's default minimum.
    g->verticalHeader()->setDefaultSectionSize(twipsToPixels(285));
    g->verticalHeader()->setMinimumSectionSize(1);
    return g;
}

QWidget* whitePicture(QWidget* parent, const QString& name)
{
    auto* w = named(new QWidget(parent), name);
    // Without autofill the palette's Window colour is not painted, and the white background would
    // not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    return w;
}

// The picture of one of the results window's axis titles (loading that
// window hidden when it is not there yet).
QPixmap resultsAxisTitle(const QString& name, const QString& title, const TwipsRect& size)
{
    // If the results window is there and its label of the same name already holds a picture, that
    // picture is reused. Otherwise a vertical title is drawn at the pixel size of the design
    // rectangle.
    if (QWidget* output = window(u"OutPut"_s))
        if (auto* l = output->findChild<QLabel*>(name); l && !l->pixmap().isNull())
            return l->pixmap();
    return verticalTitlePixmap(title, twipsToPixels(size.width), twipsToPixels(size.height), 9);
}

} // namespace

void RtvoutWindow::setEndProgramHandler(std::function<void()> handler)
{
    // An empty handler restores the default, so the call to endProgramHandler() in closeEvent
    // always has a target.
    endProgramHandler() = handler ? std::move(handler) : [] { QCoreApplication::quit(); };
}

RtvoutWindow::RtvoutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"Rtvout"_s);
    setWindowTitle(u"Relative results"_s);
    // Qt does not delete the window on close; unload calls deleteLater, so closeEvent can hand
    // over geometry before the window goes.
    setAttribute(Qt::WA_DeleteOnClose, false);

    buildToolbar();
    m_tab1 = named(new QTabWidget(this), u"Tab1"_s);
    // Tabs keep their natural width, which leaves room right of the captions for Image1 (placed at
    // the captions' width plus 150 twips).
    m_tab1->tabBar()->setExpanding(false);
    // The pages start without a parent; addTab reparents them into the tab control.
    auto* tables = named(new QWidget(), u"TablesPage"_s);
    auto* graph = named(new QWidget(), u"GraphPage"_s);
    m_tab1->addTab(tables, copyTablesIcon(), u"Tables"_s);
    m_tab1->addTab(graph, copyGraphIcon(), u"Graph"_s);
    buildTablesPage(tables);
    buildGraphPage(graph);

    // Text1 is never shown; it only carries command codes to Text1_Change.
    m_text1 = named(new QLineEdit(this), u"Text1"_s);
    m_text1->hide();
    // Picture13 and Picture14 keep the two icons that Tab1_Click copies into the copy button.
    m_picture13 = named(new QLabel(this), u"Picture13"_s);
    m_picture13->setPixmap(copyTablesIcon().pixmap(24, 24));
    m_picture13->hide();
    m_picture14 = named(new QLabel(this), u"Picture14"_s);
    m_picture14->setPixmap(copyGraphIcon().pixmap(24, 24));
    m_picture14->hide();

    connect(m_text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(m_tab1, &QTabWidget::currentChanged, this, [this](int i) { Tab1_Click(i); });

    CommandChannel& channel = commandChannel(kChannel);
    // Clearing first drops handlers left from an earlier window, so each code reaches only this
    // window.
    channel.clear();
    // A QPointer turns null once the window is deleted; m_unloaded covers the time between unload
    // and that deletion.
    QPointer<RtvoutWindow> self(this);
    for (int code = 1; code <= 8; ++code) {
        const QString text = QString::number(code);
        // Example: code "3" sets the text to "3". Text1_Change then runs DrawGraphLines and
        // empties the text again.
        channel.on(text, [self, text] {
            if (self && !self->m_unloaded)
                self->m_text1->setText(text);
        });
    }

    // Form_Load
    m_grid1->setColWidthTwips(0, 400);
    // Row 0 of Grid1 is its caption row; column 0 was set to 400 twips just above.
    m_grid1->setTextMatrix(0, 0, u"No"_s);
    m_grid1->setTextMatrix(0, 1, u"Line name"_s);
    m_grid1->setCellAlignment(0, 0, kCentre);
    m_grid1->setCellAlignment(0, 1, kCentre);
    m_tab1->setCurrentIndex(0);

    // A window that is never shown keeps its design size, centred.
    resize(twipsSize(11580, 7890));
    // A window that is never shown keeps this centred design geometry; closeEvent hands it to the
    // relative toxicity window.
    centreOnScreen(this);
    // Loading lays the controls out; the graph is first drawn by the run's
    // codes or the first showing.
    applyLayout(false);
}

RtvoutWindow::~RtvoutWindow()
{
    // After unload the channel is already cleared; clearing it again here could remove handlers a
    // newer window has registered.
    if (!m_unloaded)
        commandChannel(kChannel).clear();
}

void RtvoutWindow::buildToolbar()
{
    m_command11 = toolButton(this, u"Command11"_s, backIcon(), u"back to Input tabls"_s);
    m_command9 = toolButton(this, u"Command9"_s, printIcon(), u"Print"_s);
    m_command10 = toolButton(this, u"Command10"_s, copyTablesIcon(), u"Copy tables"_s);
    m_command5 = toolButton(this, u"Command5"_s, saveIcon(), u"Save results into files"_s);
    m_command15 = toolButton(this, u"Command15"_s, helpIcon(), u"Help"_s);
    // These positions are design twips; applyLayout never moves the toolbar, so it stays fixed on
    // a resize.
    place(m_command11, {75, 0, 530, 500});
    place(m_command9, {675, 0, 540, 500});
    place(m_command10, {1200, 0, 540, 500});
    place(m_command5, {1755, 0, 540, 465});
    place(m_command15, {2325, 0, 550, 500});
    connect(m_command11, &QToolButton::clicked, this, [this] { Command11_Click(); });
    connect(m_command9, &QToolButton::clicked, this, [this] { Command9_Click(); });
    connect(m_command10, &QToolButton::clicked, this, [this] { Command10_Click(); });
    connect(m_command5, &QToolButton::clicked, this, [this] { Command5_Click(); });
    connect(m_command15, &QToolButton::clicked, this, [this] { Command15_Click(); });
}

// Image1's parent is the tab control, not the page, so it can stand in the caption row;
// applyLayout places it and shows it only on the Tables tab.
void RtvoutWindow::buildTablesPage(QWidget* page)
{
    // The column-width button stands in the row of the tab captions, right
    // of them, while the Tables tab is shown.
    m_image1 = named(new PictureButton(m_tab1), u"Image1"_s);
    m_image1->setToolTip(u"Auto resize columns width"_s);
    m_image1->setPixmap(autoSizeColumnsPixmap(twipsToPixels(330)));
    m_image1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_image1, &PictureButton::clicked, this, [this] { Image1_Click(); });

    // Grid1 starts with 2 rows and 3 columns, one of each fixed. Image1_Click treats its last
    // column as one to hide.
    m_grid1 = grid(page, u"Grid1"_s, 2, 3, 1, 1);
    m_label1 = named(new QLabel(page), u"Label1"_s);
    m_label1->setWordWrap(true);
    m_text3 = named(new QLineEdit(page), u"Text3"_s);
    m_grid2 = grid(page, u"Grid2"_s, 2, 11, 1, 1);
    // Grid2 and Grid4 are built hidden, and nothing in this file shows them.
    m_grid2->hide();
    m_grid4 = grid(page, u"Grid4"_s, 2, 3, 1, 0);
    m_grid4->hide();
}

void RtvoutWindow::buildGraphPage(QWidget* page)
{
    m_picture3 = whitePicture(page, u"Picture3"_s);
    m_picture4 = whitePicture(page, u"Picture4"_s);
    m_picture2 = whitePicture(page, u"Picture2"_s);
    // Picture1 is created after the three white pictures, so it stacks above them; applyLayout
    // raises it again after each placing.
    m_picture1 = named(new PlotPicture(page), u"Picture1"_s);
    QFont small = m_picture1->font();
    small.setPointSizeF(6.75);
    m_picture1->setFont(small);

    m_text2 = named(new QLineEdit(page), u"Text2"_s);
    m_text2->setAlignment(Qt::AlignCenter);
    m_text2->setFrame(false);

    // The design layout gives the axis titles their picture sizes before any resize has happened.
    const RtvoutLayout d = designRtvoutLayout();
    m_pictprcent = named(new QLabel(page), u"Pictprcent"_s);
    m_pictprcent->setPixmap(resultsAxisTitle(u"Pictprcent"_s, u"Response percentage"_s, d.Pictprcent));
    m_pictprob = named(new QLabel(page), u"Pictprob"_s);
    m_pictprob->setPixmap(resultsAxisTitle(u"Pictprob"_s, u"Probits"_s, d.Pictprob));

    m_comLineColor = toolButton(page, u"ComLineColor"_s, copyGraphIcon(), u"Change line color and stile"_s);
    m_checkLineBlack = named(new QCheckBox(u"All black"_s, page), u"CheckLineBlack"_s);
    m_checkLineNo = named(new QCheckBox(u"Line numbers"_s, page), u"CheckLineNo"_s);
    // Line numbers are on at start; each click of either line check box runs a full RedrawGraph.
    m_checkLineNo->setChecked(true);

    m_grid3 = grid(page, u"Grid3"_s, 1, 2, 0, 0);
    // One line of text a row, as in the relative toxicity window's line
    // list: a long name is cut at its cell's edge.
    m_grid3->setWordWrap(false);
    {
        QPalette pal = m_grid3->palette();
        pal.setColor(QPalette::Base, Qt::white);
        m_grid3->setPalette(pal);
    }
    m_picLines = named(new QLabel(page), u"PicLines"_s);
    m_picLines->setAutoFillBackground(true);
    {
        QPalette pal = m_picLines->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_picLines->setPalette(pal);
    }
    m_picLines->hide();

    m_frame1 = named(new QGroupBox(u"Display"_s, page), u"Frame1"_s);
    m_check1 = named(new QCheckBox(u"LD50"_s, m_frame1), u"Check1"_s);
    m_check2 = named(new QCheckBox(u"LD50 values"_s, m_frame1), u"Check2"_s);
    // Check2 is usable only while Check1 is ticked; Check1_Click keeps the two in step.
    m_check2->setEnabled(false);
    place(m_check1, {225, 300, 1515, 240});
    place(m_check2, {225, 675, 1590, 315});

    m_frame2 = named(new QGroupBox(u"(X) axis scale"_s, page), u"Frame2"_s);
    m_checkAutoCycles = named(new QCheckBox(u"Auto"_s, m_frame2), u"CheckAutoCycles"_s);
    m_checkAutoCycles->setChecked(true);
    m_comboCycles = named(new QComboBox(m_frame2), u"ComboCycles"_s);
    for (int i = 2; i <= 15; ++i)
        m_comboCycles->addItem(QString::number(i));
    // Index -1 leaves the combo without a selection; it stays disabled while Auto is ticked.
    m_comboCycles->setCurrentIndex(-1);
    m_comboCycles->setEnabled(false);
    m_label21 = named(new QLabel(u"Cycles"_s, m_frame2), u"Label21"_s);
    place(m_checkAutoCycles, {150, 900, 1080, 240});
    place(m_comboCycles, {150, 375, 690, 315});
    place(m_label21, {900, 375, 930, 345});

    connect(m_check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(m_check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(m_checkAutoCycles, &QCheckBox::clicked, this, [this] { CheckAutoCycles_Click(); });
    // The activated signal fires only on a user's choice, not on setCurrentIndex from code.
    connect(m_comboCycles, &QComboBox::activated, this, [this] { ComboCycles_Click(); });
    connect(m_checkLineBlack, &QCheckBox::clicked, this, [this] { CheckLineBlack_Click(); });
    connect(m_checkLineNo, &QCheckBox::clicked, this, [this] { CheckLineNo_Click(); });
    connect(m_comLineColor, &QToolButton::clicked, this, [this] { ComLineColor_Click(); });
    connect(m_grid3, &QTableWidget::currentCellChanged, this, [this] { Grid3_EnterCell(); });
    connect(m_grid3, &QTableWidget::cellDoubleClicked, this, [this] { Grid3_DblClick(); });

    // This call comes after every graph control exists.
    buildAxisLabels();
}

// ---------------------------------------------------------------------------
// Layout

void RtvoutWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each resize goes through the guarded Form_Resize, so a resize that Form_Resize itself makes
    // does not arrange again.
    Form_Resize();
}

void RtvoutWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A state change that restores or maximises the window runs the layout again; one that leaves
    // it minimised does nothing.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Form_Resize();
}

void RtvoutWindow::Form_Resize()
{
    // A minimised window has no usable size; m_arranging stops the re-entry caused by the resize
    // below; an unloaded window needs no layout.
    if (isMinimized() || m_arranging || m_unloaded)
        return;
    m_arranging = true;
    const AppSettings& s = shared().appSettings;
    // The frame size is read before any resize, so the wanted outer size can be turned into a
    // client size.
    const QSize frameExtra = windowFrame(*this);
    const RtvoutLayout l = arrangeRtvoutLayout(pixelsToTwips(outerSize(*this).width()),
                                               pixelsToTwips(outerSize(*this).height()), s.MinFormWidth,
                                               s.MinFormHeight);
    // Qt is given the least outer size as well, so a user's drag cannot go below it.
    setLeastOuterSize(*this, twipsSize(s.MinFormWidth, s.MinFormHeight));
    // Example: with a minimum of 9000 twips wide and an outer width of 8000, l.raised is set. The
    // window is then resized to 9000 twips minus the frame. A maximised or full-screen window is
    // never resized.
    if (l.raised && !isMaximized() && !isFullScreen()) {
        const QSize want = twipsSize(l.windowWidth, l.windowHeight) - frameExtra;
        if (want != size())
            resize(want);
    }
    // The flag is cleared before applyLayout, which works out the layout again from the size that
    // holds after the resize.
    m_arranging = false;
    applyLayout();
}

void RtvoutWindow::applyLayout(bool redraw)
{
    const AppSettings& s = shared().appSettings;
    const RtvoutLayout l = arrangeRtvoutLayout(pixelsToTwips(outerSize(*this).width()),
                                               pixelsToTwips(outerSize(*this).height()), s.MinFormWidth,
                                               s.MinFormHeight);
    // Updates stay off while controls move, and through the redraw, so the tab control paints once
    // at the end.
    m_tab1->setUpdatesEnabled(false);
    place(m_tab1, l.Tab1);
    // Positions on the pages are measured from the tab control's corner, the
    // tab captions included; a page starts below the captions.
    const QPoint pageOrigin = m_tab1->isVisible() ? m_tab1->currentWidget()->mapTo(m_tab1, QPoint(0, 0))
                                                  : QPoint(0, m_tab1->tabBar()->sizeHint().height());
    // While the tab control is hidden its pages are not placed yet, so the origin is taken as x 0
    // and the tab bar's hinted height.
    const double dx = pixelsToTwips(pageOrigin.x());
    const double dy = pixelsToTwips(pageOrigin.y());
    const auto onPage = [dx, dy](QWidget* w, const TwipsRect& r) {
        // Example: with dy 300, a Grid1 top of 400 becomes 100, but a top of 300 becomes 45, since
        // no control goes above 45 twips on its page.
        place(w, {r.left - dx, std::max(r.top - dy, 45.0), r.width, r.height});
    };
    // The graph's parts keep their places relative to one another (the
    // percent strip 75 twips above the plot, so its labels stand at their
    // probits' heights): all move up by the captions' height, or less when
    // the strip, the highest of them, would leave the page.
    const double graphDy = std::min(dy, l.Picture3.top);
    // Example: with dy 330 and Picture3.top 200, every graph part moves up 200, so Picture3 ends
    // at the page's top.
    const auto onGraph = [dx, graphDy](QWidget* w, const TwipsRect& r) {
        place(w, {r.left - dx, r.top - graphDy, r.width, r.height});
    };
    const int captionsWidth = m_tab1->tabBar()->sizeHint().width();
    // The button's left is the captions' width plus 150 twips, so it follows the caption row; its
    // top and size come from the layout.
    m_image1->setGeometry(QRect(QPoint(captionsWidth + twipsToPixels(150), twipsToPixels(l.Image1.top)),
                                twipsSize(l.Image1.width, l.Image1.height)));
    m_image1->setVisible(m_tab1->currentIndex() == 0);
    // Raising keeps the button above the pages, which share the tab control as parent.
    m_image1->raise();

    onPage(m_grid1, l.Grid1);
    onPage(m_label1, l.Label1);
    onPage(m_text3, l.Text3);
    onPage(m_grid2, l.Grid2);
    onPage(m_grid4, l.Grid4);

    onGraph(m_picture1, l.Picture1);
    onGraph(m_picture3, l.Picture3);
    onGraph(m_picture4, l.Picture4);
    onGraph(m_picture2, l.Picture2);
    onGraph(m_text2, l.Text2);
    // An axis title takes its picture's size, so the whole title shows,
    // centred on the plot's height.
    const auto title = [&](QLabel* label, const TwipsRect& r) {
        // deviceIndependentSize gives the size in logical pixels, so a high-DPI picture is not
        // measured too large.
        const QSize picture = label->pixmap().isNull() ? QSize() : label->pixmap().deviceIndependentSize().toSize();
        const double width = picture.isEmpty() ? r.width : pixelsToTwips(picture.width());
        const double height = picture.isEmpty() ? r.height : pixelsToTwips(picture.height());
        // Example: with Picture1 at top 500 and height 4000, a title 1500 twips high gets top 500
        // + 2000 - 750 = 1750.
        onGraph(label, {r.left, l.Picture1.top + l.Picture1.height / 2 - height / 2, width, height});
    };
    title(m_pictprcent, l.Pictprcent);
    title(m_pictprob, l.Pictprob);
    onGraph(m_comLineColor, l.ComLineColor);
    onGraph(m_checkLineBlack, l.CheckLineBlack);
    onGraph(m_checkLineNo, l.CheckLineNo);
    onGraph(m_grid3, l.Grid3);
    onGraph(m_picLines, l.PicLines);
    onGraph(m_frame1, l.Frame1);
    onGraph(m_frame2, l.Frame2);
    // The plot must stay above the white strips around it, which are placed over the same area.
    m_picture1->raise();

    if (redraw)
        RedrawGraph();
    m_tab1->setUpdatesEnabled(true);
}

void RtvoutWindow::RedrawGraph()
{
    // The order is fixed: the coordinates use the axes, and the lines use the coordinates. Codes
    // "1", "2" and "3" run the same steps one at a time.
    LayoutGraphAxes();
    ComputeLineCoordinates();
    DrawGraphLines();
}

// ---------------------------------------------------------------------------
// Showing and closing

void RtvoutWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // closeEvent reads m_everShown to choose how geometry is handed to the relative toxicity
    // window.
    m_everShown = true;
    // The tab control has placed its pages only now.
    Form_Resize();
}

void RtvoutWindow::Command11_Click()
{
    // closeEvent reads this flag to go back instead of ending the program, and resets it.
    m_backRequested = 1;
    close();
}

void RtvoutWindow::discard()
{
    // With this flag set, closeEvent only unloads: no hand-over and no end of the program.
    m_discarding = true;
    close();
}

void RtvoutWindow::closeEvent(QCloseEvent* event)
{
    // The close is always accepted, so the window hides on every path below.
    event->accept();
    if (m_discarding) {
        unload();
        return;
    }
    // A close by any means other than the back button ends the program after unloading.
    if (m_backRequested == 0) {
        unload();
        endProgramHandler()();
        return;
    }
    // The flag is reset first, so a later close of this window does not go back again.
    m_backRequested = 0;
    // If there is no relative toxicity window, the window just unloads.
    if (QWidget* rtvin = existingWindow(u"rtvin"_s)) {
        if (m_everShown) {
            // A shown window hands over its own geometry, so the relative toxicity window appears
            // where this one was.
            HandOverGeometry(*this, *rtvin);
        } else if (!rtvin->isMaximized()) {
            // A window that was never shown (a run stopped on a failed line)
            // hands over its design size, centred on the screen: the
            // relative toxicity window takes that size (its layout raises it
            // to the least one) and its frame, which this window never had,
            // is centred on the screen's free area. A maximised relative
            // toxicity window stays maximised.
            HandOverGeometry(*this, *rtvin);
            // This path runs only if this window was never shown and the relative toxicity window
            // is not maximised. A maximised one gets no geometry, only showInstead.
            centreOnScreen(rtvin, rtvin);
        }
        showInstead(*this, *rtvin);
    }
    unload();
}

void RtvoutWindow::unload()
{
    // The window is gone: the next run makes a fresh one.
    m_unloaded = true;
    // Clearing the channel stops codes of a run that is still going from reaching this window.
    commandChannel(kChannel).clear();
    // The registry entry is forgotten only if it is still this window, so a newer window's entry
    // survives.
    if (existingWindow(u"Rtvout"_s) == this)
        forgetWindow(u"Rtvout"_s);
    hide();
    // deleteLater frees the window once control is back in the event loop, after closeEvent has
    // returned.
    deleteLater();
}

// ---------------------------------------------------------------------------
// Command channel

void RtvoutWindow::Text1_Change()
{
    // The codes and their operations; the header lists the same table.
    const std::pair<const char16_t*, std::function<void()>> ops[] = {
        {u"1", [this] { LayoutGraphAxes(); }},
        {u"2", [this] { ComputeLineCoordinates(); }},
        {u"3", [this] { DrawGraphLines(); }},
        {u"4", [this] { Image1_Click(); }},
        {u"5", [this] { PrintTables(); }},
        {u"6", [this] { PrintGraph(); }},
        {u"7", [this] { Command11_Click(); }},
        {u"8", [this] { ApplyCustomLine(); }},
    };
    for (const auto& [code, operation] : ops) {
        // Checked on each pass, since code "7" closes and unloads the window in the middle of the
        // loop.
        if (m_unloaded)
            return;
        if (m_text1->text() == QStringView(code))
            operation();
    }
    // Emptying the text lets the same code, sent again, change the text and run once more. The
    // emptying runs this handler again with empty text, which matches no code and stops here.
    if (!m_unloaded && !m_text1->text().isEmpty())
        m_text1->setText(QString());
}

// ---------------------------------------------------------------------------
// Table

double RtvoutWindow::textWidthTwips(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    // Widths are measured with the window's font, not the grid's.
    const QFontMetrics fm(font());
    int widest = 0;
    // A text of several lines takes the width of its widest line.
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return pixelsToTwips(widest);
}

void RtvoutWindow::Image1_Click()
{
    m_grid1->setUpdatesEnabled(false);
    // The last column is set to width 0, so it no longer shows; the loop sizes only the others.
    const int keyColumn = m_grid1->cols() - 1;
    m_grid1->setColWidthTwips(keyColumn, 0);
    QHash<QString, double> widths;
    for (int j = 0; j <= m_grid1->cols() - 2; ++j) {
        // No column is made narrower than 100 twips.
        double w = 100;
        for (int r = 0; r < m_grid1->rows(); ++r) {
            // A table holds many equal texts (the marks, the empty cells):
            // each is measured once.
            const QString text = m_grid1->textMatrix(r, j);
            // The cache lasts for the whole table, so equal texts in different columns are
            // measured once in all.
            auto known = widths.constFind(text);
            if (known == widths.constEnd())
                known = widths.insert(text, textWidthTwips(text));
            // 180 twips of padding are added, and the result is rounded. Example: a text 1234.4
            // twips wide needs 1414.4 twips, so the column gets 1414.
            const double need = *known + 180;
            if (need > w)
                w = std::nearbyint(need);
        }
        m_grid1->setColWidthTwips(j, w);
    }
    // The current cell moves to the last row's last visible column; this needs at least two
    // columns.
    if (m_grid1->rows() > 0 && m_grid1->cols() >= 2)
        m_grid1->setCurrentCell(m_grid1->rows() - 1, m_grid1->cols() - 2);
    m_grid1->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// Buttons

void RtvoutWindow::Tab1_Click(int index)
{
    m_image1->setVisible(index == 0);
    if (index == 0) {
        // The copy button's icon and tip follow the tab, matching what Command10_Click copies.
        m_command10->setIcon(QIcon(m_picture13->pixmap()));
        m_command10->setToolTip(u"Copy tables"_s);
    } else {
        m_command10->setIcon(QIcon(m_picture14->pixmap()));
        m_command10->setToolTip(u"Copy graphic"_s);
    }
}

void RtvoutWindow::Command10_Click()
{
    if (m_tab1->currentIndex() == 0)
        CopyTables();
    else
        CopyGraphic();
}

void RtvoutWindow::Command5_Click()
{
    // One click writes both the spreadsheet and the chart bitmap, in that order.
    SaveResultsAsSpreadsheet();
    SaveChartAsBitmap();
}

void RtvoutWindow::Command15_Click()
{
    // Each tab has its own help page.
    ShowHelpPage(m_tab1->currentIndex() == 0 ? u"Hrtvoutt.htm"_s : u"Hrtvoutg.htm"_s);
}

// ---------------------------------------------------------------------------
// Graph options

void RtvoutWindow::Check1_Click()
{
    // Only the lines are drawn again; the axes and coordinates stay as they were.
    m_check2->setEnabled(m_check1->isChecked());
    m_tab1->setUpdatesEnabled(false);
    DrawGraphLines();
    m_tab1->setUpdatesEnabled(true);
}

void RtvoutWindow::Check2_Click() { DrawGraphLines(); }

void RtvoutWindow::CheckAutoCycles_Click()
{
    // Ticking Auto locks the combo and draws the whole graph again. Unticking only unlocks the
    // combo; the graph changes once a count is chosen.
    if (m_checkAutoCycles->isChecked()) {
        m_comboCycles->setEnabled(false);
        m_tab1->setUpdatesEnabled(false);
        RedrawGraph();
        m_tab1->setUpdatesEnabled(true);
    } else {
        m_comboCycles->setEnabled(true);
    }
}

void RtvoutWindow::ComboCycles_Click()
{
    // A choice made while the combo is disabled is ignored.
    if (!m_comboCycles->isEnabled())
        return;
    m_tab1->setUpdatesEnabled(false);
    RedrawGraph();
    m_tab1->setUpdatesEnabled(true);
}

void RtvoutWindow::CheckLineBlack_Click() { RedrawGraph(); }

void RtvoutWindow::CheckLineNo_Click() { RedrawGraph(); }

} // namespace zem

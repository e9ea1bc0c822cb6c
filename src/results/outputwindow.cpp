/*
 * The results window. It builds the toolbar, a Tables tab (per-dose grid, statistics grid, LD
 * table, notes and two calculators) and a Graph tab whose drawing is handed to GraphPage. Every
 * position comes from arrangeResultsLayout in twips and is recomputed on resize, restore and show.
 * Other code drives the window through a command channel: each code sent is written into the
 * hidden Text1 box, and OutPutCommand runs the matching operation. fillFromFit fills the tables
 * from a fit and sends codes 1, 2 and 5. Closing either returns to the main window or ends the
 * program, and unload deletes the window.
 */
#include "outputwindow.h"
#include "linedata/helpwindow.h"

#include "platform/grid.h"
#include "platform/numbertext.h"
#include "platform/picturebutton.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "results/exportsave.h"
#include "platform/twips.h"
#include "results/calculatorinput.h"
#include "results/graphpage.h"
#include "results/ldcalc.h"
#include "results/resultsicons.h"
#include "results/resultslayout.h"
#include "results/resulttables.h"
#include "results/printdialog.h"
#include "results/printtables.h"
#include "shared/commandchannel.h"
#include "shared/handover.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/linefit.h"
#include "platform/keyfilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPointer>
#include <QPushButton>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

// The calculators' tab strip: the tabs share the width of the control and
// their captions wrap onto two lines, so both long captions stay readable.
class WrappedTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Splits the parent's width, less 4 pixels, evenly among the tabs, with at least 40 pixels
    // each. Example: a 404 pixel parent with two tabs gives 200 pixels per tab. The height fits
    // two text lines plus 10 pixels, so a wrapped caption fits. n is clamped to 1 so an empty bar
    // does not divide by zero.
    QSize tabSizeHint(int index) const override
    {
        const int n = std::max(1, count());
        const int available = parentWidget() ? parentWidget()->width() - 4 : width();
        const QFontMetrics fm(font());
        const QSize base = QTabBar::tabSizeHint(index);
        return {std::max(40, available / n), std::max(base.height(), 2 * fm.height() + 10)};
    }
    // The minimum equals the hint, so the bar cannot shrink the tabs and elide their captions.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    // The style draws each tab's shape with its text removed, and the caption is then drawn here
    // with word wrap inside the tab rectangle.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab opt;
            initStyleOption(&opt, i);
            const QString text = opt.text;
            // Without clearing the text, the style would also draw the caption on one line under
            // the wrapped one.
            opt.text.clear();
            style()->drawControl(QStyle::CE_TabBarTabShape, &opt, &p, this);
            // The caption colour follows the tab's enabled state, as the style would have chosen
            // it.
            p.setPen(palette().color(isTabEnabled(i) ? QPalette::Active : QPalette::Disabled,
                                     QPalette::WindowText));
            p.drawText(opt.rect.adjusted(6, 2, -6, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
            // The tab strip is a Tab stop: its current tab shows the focus.
            if (hasFocus() && i == currentIndex()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.state |= QStyle::State_HasFocus;
                focus.rect = opt.rect.adjusted(3, 3, -3, -1);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
            }
        }
    }
};

class CalculatorTabs : public QTabWidget {
public:
    explicit CalculatorTabs(QWidget* parent)
        : QTabWidget(parent)
    {
        setTabBar(new WrappedTabBar(this));
    }
};

namespace {

// The channel name that other code uses to send codes "1" to "5" to this window.
const QString kChannel = u"OutPutCommand"_s;
const Qt::Alignment kLeftCentre = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kCentreTop = Qt::AlignHCenter | Qt::AlignTop;

// Kept in a function-local static so that it exists before any window does. The default quits the
// application; closeEvent calls it when the results window closes without going back.
std::function<void()>& endProgramHandler()
{
    static std::function<void()> handler = [] { QCoreApplication::quit(); };
    return handler;
}

// Converts a rectangle given in twips to pixels and places the widget there.
void place(QWidget* w, const TwipsRect& r) { w->setGeometry(twipsRect(r.left, r.top, r.width, r.height)); }

QLabel* label(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QIcon& icon, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus); // a toolbar button takes no keyboard focus
    return b;
}

// Columns are set before rows. The default row height is 285 twips, and the minimum section size
// of 1 lets later row-height settings go below the style's default minimum.
Grid* grid(QWidget* parent, const QString& name, int rows, int cols, int fixedRows, int fixedCols)
{
    auto* g = new Grid(parent);
    g->setObjectName(name);
    g->setCols(cols);
    g->setRows(rows);
    g->setFixedRows(fixedRows);
    g->setFixedCols(fixedCols);
    g->verticalHeader()->setDefaultSectionSize(twipsToPixels(285));
    g->verticalHeader()->setMinimumSectionSize(1);
    return g;
}

// Which window of the program last had the focus, to tell a return from
// another window of the program from a switch in from another application.
QPointer<QWindow>& lastFocusWindow()
{
    // Set only to non-null windows, so it still holds the program's last window while another
    // application is active.
    static QPointer<QWindow> w;
    return w;
}

} // namespace

void OutPutWindow::setEndProgramHandler(std::function<void()> handler)
{
    // An empty handler puts the default quit back, so the handler can never be left empty.
    endProgramHandler() = handler ? std::move(handler) : [] { QCoreApplication::quit(); };
}

OutPutWindow::OutPutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"OutPut"_s);
    setWindowTitle(u"Results"_s);
    // Closing does not delete the window by itself; only unload does, through deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);

    buildToolbar();

    m_tab1 = new QTabWidget(this);
    m_tab1->setObjectName(u"Tab1"_s);
    m_tab1->tabBar()->setExpanding(false);
    auto* tables = new QWidget();
    tables->setObjectName(u"TablesPage"_s);
    auto* graph = new QWidget();
    graph->setObjectName(u"GraphPage"_s);
    m_tab1->addTab(tables, u"Tables"_s);
    m_tab1->addTab(graph, u"Graph"_s);
    buildTablesPage(tables);
    buildGraphPage(graph);

    // Hidden parts: the command box, the chi-square symbol and the copy
    // button's two icons.
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(u"Text1"_s);
    m_text1->hide();
    m_picture6 = label(this, u"Picture6"_s);
    m_picture6->setPixmap(chiSquarePixmap(twipsToPixels(270)));
    m_picture6->hide();
    m_picture13 = label(this, u"Picture13"_s);
    m_picture13->setPixmap(copyTablesIcon().pixmap(24, 24));
    m_picture13->hide();
    m_picture14 = label(this, u"Picture14"_s);
    m_picture14->setPixmap(copyGraphIcon().pixmap(24, 24));
    m_picture14->hide();

    // Each change of the hidden box runs OutPutCommand, so a code written into it runs its
    // operation at once.
    connect(m_text1, &QLineEdit::textChanged, this, [this] { OutPutCommand(); });
    connect(m_tab1, &QTabWidget::currentChanged, this, [this](int i) { Tab1_Click(i); });

    // Cleared first, so handlers registered by an earlier results window are dropped before this
    // window registers its own.
    CommandChannel& channel = commandChannel(kChannel);
    channel.clear();
    QPointer<OutPutWindow> self(this);
    for (const QString& code : {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}) {
        // The QPointer makes a code that arrives after this window has been deleted do nothing.
        channel.on(code, [self, code] {
            if (self)
                self->m_text1->setText(code);
        });
    }

    // Form_Activate runs only when the focus moves to this window from another window of the
    // program. On a switch in from another application, previous is already this window, so
    // nothing runs.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        QWindow* previous = lastFocusWindow();
        if (now)
            lastFocusWindow() = now;
        // A window greyed by its print dialog hands the activation on to
        // the dialog at once: the user has not come back to it.
        if (now && now == windowHandle() && previous && previous != now && isVisible() && isEnabled())
            Form_Activate();
    });

    // Form_Load: the Tables tab selected, the column-width button 360 high.
    m_tab1->setCurrentIndex(0);

    // Ten empty strings each, until SetupDataTableHeaders puts in the real headings.
    m_columnTitles = m_headingLine1 = m_headingLine2 = QStringList(10, QString());

    // Sized to the design client area, then laid out once before the first show.
    resize(twipsSize(11580, 7890)); // the design client area
    applyLayout();
}

OutPutWindow::~OutPutWindow()
{
    // unload has already cleared the channel when it ran.
    if (!m_unloaded)
        commandChannel(kChannel).clear();
}

void OutPutWindow::buildToolbar()
{
    const ToolbarLayout t = resultsToolbarLayout();
    m_command11 = toolButton(this, u"Command11"_s, backIcon(), u"back to Input tabls"_s);
    m_command9 = toolButton(this, u"Command9"_s, printIcon(), u"Print"_s);
    m_command10 = toolButton(this, u"Command10"_s, copyTablesIcon(), u"Copy tables"_s);
    m_command5 = toolButton(this, u"Command5"_s, saveIcon(), u"Save results into files"_s);
    m_command15 = toolButton(this, u"Command15"_s, helpIcon(), u"Help"_s);
    place(m_command11, t.Command11);
    place(m_command9, t.Command9);
    place(m_command10, t.Command10);
    place(m_command5, t.Command5);
    place(m_command15, t.Command15);
    // Copy serves the tab shown (see Tab1_Click).
    connect(m_command15, &QToolButton::clicked, this, [] { ShowHelpPage(u"Houtput.htm"_s); });
    // Copy and Save are enabled again by Tab1_Click; the Copy button's icon and tip follow the tab
    // shown.
    connect(m_command9, &QToolButton::clicked, this, [this] { PrintDialog::openFor(this); });
    connect(m_command11, &QToolButton::clicked, this, [this] { Command11_Click(); });
    connect(m_command10, &QToolButton::clicked, this, [this] { Command10_Click(); });
    connect(m_command5, &QToolButton::clicked, this, [this] { Command5_Click(); });
}

void OutPutWindow::buildTablesPage(QWidget* page)
{
    // The column-width button stands in the row of the tab captions, right of
    // them, while the Tables tab is shown.
    m_image1 = new PictureButton(m_tab1);
    m_image1->setObjectName(u"Image1"_s);
    m_image1->setToolTip(u"Auto resize columns width"_s);
    m_image1->setPixmap(autoSizeColumnsPixmap(twipsToPixels(330)));
    m_image1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_image1, &PictureButton::clicked, this, [this] { Image1_Click(); });

    // One fixed heading row and one fixed number column; fillFromFit sets the row count to the
    // dose table's size plus one.
    m_grid1 = grid(page, u"Grid1"_s, 2, 7, 1, 1);
    // Column 0 holds the statistics titles; columns 1 and 2 hold the values, and cell (4, 1) is
    // the one marked red when limits are withheld.
    m_grid22 = grid(page, u"Grid22"_s, 7, 3, 0, 1);
    // Rows 0 and 1 are the headings and units, rows 2 to 7 the fixed LD rows; the calculators
    // append rows below them.
    m_grid2 = grid(page, u"Grid2"_s, 8, 5, 2, 2);

    m_text8 = new QPlainTextEdit(page);
    m_text8->setObjectName(u"Text8"_s);
    m_text8->setReadOnly(true);
    m_text8->setFrameShape(QFrame::NoFrame);
    // A narrow inner margin, as a plain text box has: the notes' last line
    // stays inside the box.
    m_text8->document()->setDocumentMargin(2);
    m_text8->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text8->setFocusPolicy(Qt::NoFocus);
    // No ground of its own: the table under it shows through. (A palette,
    // not a style sheet: a style sheet's per-widget caches outlive the
    // window, a little with every results window made.)
    QPalette clear = m_text8->palette();
    // A transparent Base colour with no viewport fill lets the grid under the notes show through.
    clear.setColor(QPalette::Base, Qt::transparent);
    m_text8->setPalette(clear);
    m_text8->viewport()->setAutoFillBackground(false);

    m_ssTab2 = new CalculatorTabs(page);
    m_ssTab2->setObjectName(u"SSTab2"_s);
    buildCalculators();
}

void OutPutWindow::buildCalculators()
{
    auto* ld = new QWidget();
    ld->setObjectName(u"SSTab2Page0"_s);
    auto* resp = new QWidget();
    resp->setObjectName(u"SSTab2Page1"_s);
    // Both captions are placeholders that FillLDTable replaces once the line's abbreviation and
    // factor name are known.
    m_ssTab2->addTab(ld, u"Calculate any  value"_s);
    m_ssTab2->addTab(resp, u"Calculate Response of any "_s);

    // The LD calculator reads as one sentence: "The LD [ 90 ] is 43.7 mg",
    // the limits below.
    m_label4 = label(ld, u"Label4"_s, u"The "_s);
    m_text3 = new QLineEdit(ld);
    m_text3->setObjectName(u"Text3"_s);
    m_command3 = button(ld, u"Command3"_s, u"is"_s);
    // Label5 stays hidden. It holds the dose text as state: setLabel5 compares against it, and
    // Command4 copies it into the LD table.
    m_label5 = label(ld, u"Label5"_s);
    m_label5->hide();
    m_label6 = label(ld, u"Label6"_s);
    m_label14 = label(ld, u"Label14"_s, u"Lower limit"_s);
    m_label18 = label(ld, u"Label18"_s, u"Upper limit"_s);
    m_label19 = label(ld, u"Label19"_s);
    m_label20 = label(ld, u"Label20"_s);
    m_command4 = button(ld, u"Command4"_s, u"Add to list >>"_s);

    place(m_label4, {120, 285, 1450, 300});
    place(m_text3, {1650, 240, 900, 345});
    place(m_command3, {1650, 690, 450, 345});
    place(m_label6, {2200, 735, 1800, 300});
    place(m_label14, {1650, 1110, 1100, 300});
    place(m_label19, {2800, 1110, 1200, 300});
    place(m_label18, {1650, 1440, 1100, 300});
    place(m_label20, {2800, 1440, 1200, 300});
    place(m_command4, {2250, 1920, 1650, 375});
    m_label6->setStyleSheet(u"QLabel { font-weight: bold; }"_s);

    // The response calculator: "The responce of [ 10 ] mg is 50.000 %".
    m_label1 = label(resp, u"Label1"_s, u"The responce of"_s);
    m_text2 = new QLineEdit(resp);
    m_text2->setObjectName(u"Text2"_s);
    m_label9 = label(resp, u"Label9"_s);
    m_command1 = button(resp, u"Command1"_s, u"is"_s);
    // Label2 stays hidden and holds the unrounded percentage text that Command2 reads back as a
    // number.
    m_label2 = label(resp, u"Label2"_s);
    m_label2->hide();
    m_label3 = label(resp, u"Label3"_s, u"%"_s);
    m_command2 = button(resp, u"Command2"_s, u"Add to list >>"_s);

    place(m_label1, {120, 285, 1450, 300});
    place(m_text2, {1650, 240, 900, 345});
    place(m_label9, {2650, 285, 1350, 300});
    place(m_command1, {1650, 690, 450, 345});
    place(m_label3, {2200, 735, 1800, 300});
    place(m_command2, {2250, 1920, 1650, 375});
    m_label3->setStyleSheet(u"QLabel { font-weight: bold; }"_s);

    // At load: empty boxes, all four buttons disabled, no limits shown.
    m_command3->setEnabled(false);
    m_command4->setEnabled(false);
    m_command1->setEnabled(false);
    m_command2->setEnabled(false);
    m_label14->hide();
    m_label18->hide();

    // Besides the number key filter, this window's eventFilter handles Enter, focus in and focus
    // out for both boxes.
    for (QLineEdit* box : {m_text2, m_text3}) {
        installNumberKeyFilter(box, calculatorKeys);
        box->installEventFilter(this);
    }
    connect(m_text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
    connect(m_text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    connect(m_command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(m_command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(m_ssTab2, &QTabWidget::currentChanged, this, [this](int i) { SSTab2_Click(i); });
}

void OutPutWindow::buildGraphPage(QWidget* page)
{
    m_pictureFig = new QFrame(page);
    m_pictureFig->setObjectName(u"PictureFig"_s);
    static_cast<QFrame*>(m_pictureFig)->setFrameShape(QFrame::NoFrame);
    m_pictureFig->setAutoFillBackground(true);
    QPalette white = m_pictureFig->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_pictureFig->setPalette(white);

    // Each strip is a white child of the figure frame, so the figure reads as one white picture.
    auto strip = [this, white](const QString& name) {
        auto* w = new QWidget(m_pictureFig);
        w->setObjectName(name);
        w->setAutoFillBackground(true);
        w->setPalette(white);
        return w;
    };
    m_picture3 = strip(u"Picture3"_s);
    m_picture4 = strip(u"Picture4"_s);
    m_picture2 = strip(u"Picture2"_s);
    auto* plot = new PlotPicture(m_pictureFig);
    m_picture1 = plot;

    m_text7 = new QLineEdit(m_pictureFig);
    m_text7->setObjectName(u"Text7"_s);
    m_text7->setAlignment(Qt::AlignCenter);
    m_text7->setFrame(false);

    const ResultsLayout d = designResultsLayout();
    m_pictprcent = label(m_pictureFig, u"Pictprcent"_s);
    // The vertical axis titles are prerendered as pixmaps at their design size in twips.
    m_pictprcent->setPixmap(verticalTitlePixmap(u"Response percentage"_s, twipsToPixels(d.Pictprcent.width),
                                                twipsToPixels(d.Pictprcent.height), 9));
    m_pictprob = label(m_pictureFig, u"Pictprob"_s);
    m_pictprob->setPixmap(verticalTitlePixmap(u"Probits"_s, twipsToPixels(d.Pictprob.width),
                                              twipsToPixels(d.Pictprob.height), 9));

    m_frame5 = new QGroupBox(u"Line limits"_s, page);
    m_frame5->setObjectName(u"Frame5"_s);
    m_frame6 = new QGroupBox(u"Show on the graph"_s, page);
    m_frame6->setObjectName(u"Frame6"_s);
    m_frame1 = new QGroupBox(u"(X) axis scale"_s, page);
    m_frame1->setObjectName(u"Frame1"_s);

    // The plot coordinates of the line, the adjusted line and the points.
    m_grid3 = grid(page, u"Grid3"_s, 1, 2, 0, 0);
    m_grid4 = grid(page, u"Grid4"_s, 3, 2, 0, 0);
    m_grid5 = grid(page, u"Grid5"_s, 1, 2, 0, 0);
    m_grid3->hide();
    m_grid4->hide();
    m_grid5->hide();

    // The brace list follows the field order of GraphPageControls, from pictureFig to text7; a
    // change to that struct's order must be made here too.
    m_graph = new GraphPage(this, {m_pictureFig, plot, m_picture2, m_picture3, m_picture4, m_frame1, m_frame5,
                                   m_frame6, m_grid1, m_grid3, m_grid4, m_grid5, m_text7});
}

// ---------------------------------------------------------------------------
// Layout

void OutPutWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeResultsWindow();
}

void OutPutWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ArrangeResultsWindow does nothing while the window is minimized, so a restore has to lay the
    // window out again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        ArrangeResultsWindow();
}

void OutPutWindow::ArrangeResultsWindow()
{
    // The resize below sends a new resizeEvent; m_arranging keeps that nested call from arranging
    // a second time.
    if (isMinimized() || m_arranging)
        return;
    m_arranging = true;
    // Updates stay off until applyLayout turns them back on after placing everything.
    m_tab1->setUpdatesEnabled(false);

    const AppSettings& s = shared().appSettings;
    // The rules work on the outer size; the frame is what the window manager
    // adds around the client area (before it has framed the window, the
    // frame of the window this one took the place of).
    const QSize frameExtra = windowFrame(*this);
    const double outerW = pixelsToTwips(outerSize(*this).width());
    const double outerH = pixelsToTwips(outerSize(*this).height());
    const ResultsLayout l = arrangeResultsLayout(outerW, outerH, s.MinFormWidth, s.MinFormHeight);
    setLeastOuterSize(*this, twipsSize(s.MinFormWidth, s.MinFormHeight));
    // l.raised means the outer size was below the minimums. The client area is set to the raised
    // outer size less the frame, but a maximized or full-screen window is left alone.
    if (l.raised && !isMaximized() && !isFullScreen()) {
        const QSize want = twipsSize(l.windowWidth, l.windowHeight) - frameExtra;
        if (want != size())
            resize(want);
    }
    m_arranging = false;
    applyLayout();
}

void OutPutWindow::applyLayout()
{
    const AppSettings& s = shared().appSettings;
    // Recomputed from the current outer size, which the resize in ArrangeResultsWindow may just
    // have changed.
    const ResultsLayout l = arrangeResultsLayout(pixelsToTwips(outerSize(*this).width()),
                                                 pixelsToTwips(outerSize(*this).height()), s.MinFormWidth,
                                                 s.MinFormHeight);
    m_tab1->setUpdatesEnabled(false);
    place(m_tab1, l.Tab1);
    // Positions on the two pages are measured from the tab control's corner,
    // the tab captions included; a page starts below the captions.
    const QPoint pageOrigin = m_tab1->isVisible() ? m_tab1->currentWidget()->mapTo(m_tab1, QPoint(0, 0))
                                                  : QPoint(0, m_tab1->tabBar()->sizeHint().height());
    const double dx = pixelsToTwips(pageOrigin.x());
    const double dy = pixelsToTwips(pageOrigin.y());
    // (A control that would start under the captions starts just below them.)
    const auto onPage = [dx, dy](QWidget* w, const TwipsRect& r) {
        // Layout rectangles are measured from the tab control's corner, so the page origin is
        // subtracted; the top is kept at least 45 twips into the page.
        place(w, {r.left - dx, std::max(r.top - dy, 45.0), r.width, r.height});
    };
    const int captionsWidth = m_tab1->tabBar()->sizeHint().width();
    // Placed 150 twips right of the captions, at the layout's top and width, with a height of 360
    // twips; it is shown only on the Tables tab.
    m_image1->setGeometry(QRect(QPoint(captionsWidth + twipsToPixels(150), twipsToPixels(l.Image1.top)),
                                twipsSize(l.Image1.width, 360)));
    m_image1->setVisible(m_tab1->currentIndex() == 0);
    m_image1->raise();
    onPage(m_grid1, l.Grid1);
    onPage(m_ssTab2, l.SSTab2);
    onPage(m_grid22, l.Grid22);
    onPage(m_grid2, l.Grid2);
    onPage(m_text8, l.Text8);
    m_text8->raise();
    onPage(m_pictureFig, l.PictureFig);
    // The figure's size in twips is kept for use where twips are needed rather than the pixel
    // geometry.
    m_pictureFigTwips = QSizeF(l.PictureFig.width, l.PictureFig.height);
    onPage(m_frame5, l.Frame5);
    onPage(m_frame6, l.Frame6);
    onPage(m_frame1, l.Frame1);
    place(m_picture3, l.Picture3);
    place(m_picture1, l.Picture1);
    place(m_picture4, l.Picture4);
    place(m_picture2, l.Picture2);
    place(m_text7, l.Text7);
    place(m_pictprcent, l.Pictprcent);
    place(m_pictprob, l.Pictprob);
    m_picture1->raise();
    // Every layout ends with a full redraw, because the plot's twips scale depends on the new
    // sizes.
    RedrawGraph();
    m_tab1->setUpdatesEnabled(true);
}

void OutPutWindow::RedrawGraph()
{
    if (m_graph)
        m_graph->RedrawGraph();
}

// ---------------------------------------------------------------------------
// Showing, activation, closing

void OutPutWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tab control has placed its pages only now.
    applyLayout();
    // Only a show made by the program activates the window; a spontaneous show from the window
    // system, such as a restore, only lays it out.
    if (!event->spontaneous())
        Form_Activate();
}

void OutPutWindow::Form_Activate()
{
    // Label15, Label16, Label17 and Check3 are looked up by name because GraphPage creates them;
    // each lookup is skipped if its control is absent.
    RedrawGraph();
    const LineLabels& labels = shared().lineLabels;
    if (auto* l = findChild<QLabel*>(u"Label15"_s))
        l->setText(u"From "_s + labels.LineAbbreviation);
    if (auto* l = findChild<QLabel*>(u"Label16"_s))
        l->setText(u"to "_s + labels.LineAbbreviation);
    if (auto* l = findChild<QLabel*>(u"Label17"_s))
        l->setText(labels.LineAbbreviation);
    if (auto* c = findChild<QCheckBox*>(u"Check3"_s))
        c->setText(labels.LineAbbreviation + u" value"_s);
    // The axis caption under the figure is the factor name followed by its unit in parentheses.
    m_text7->setText(labels.FactorName + u"  ("_s + labels.FactorUnit + u")"_s);
    m_label9->setText(labels.FactorUnit);
}

void OutPutWindow::Tab1_Click(int index)
{
    m_image1->setVisible(index == 0);
    if (index == 1) {
        // The two icons come from the hidden Picture13 and Picture14 labels.
        m_command10->setIcon(QIcon(m_picture14->pixmap()));
        m_command10->setToolTip(u"Copy graphic"_s);
    } else {
        m_command10->setIcon(QIcon(m_picture13->pixmap()));
        m_command10->setToolTip(u"Copy tables"_s);
    }
    m_command10->setEnabled(true);
    m_command5->setEnabled(true);
}

void OutPutWindow::showInPlaceOfMainWindow()
{
    if (QWidget* main = existingWindow(u"main"_s))
        showInPlaceOf(*main, *this);
    else
        show();
}

void OutPutWindow::Command11_Click()
{
    // Marks the coming close as a back request, which closeEvent takes instead of ending the
    // program.
    m_backRequested = 1;
    close();
}

void OutPutWindow::closeEvent(QCloseEvent* event)
{
    QPointer<QWidget> main = existingWindow(u"main"_s);
    // Without a back request, a main window with no enabled Save button (or no main window at all)
    // ends the program after unloading.
    if (m_backRequested == 0) {
        const auto* save = main ? main->findChild<QAbstractButton*>(u"CommandSave"_s) : nullptr;
        if (!save || !save->isEnabled()) {
            event->accept();
            unload();
            endProgramHandler()();
            return;
        }
        // Unsaved changes: the main window closes through its save-changes
        // prompt. Only Cancel leaves it shown; then the results window gives
        // way to it as if the back button had been used.
        hide();
        main->show();
        commandChannel(u"MainCommand"_s).send(u"17"_s);
        // main is a QPointer, so a main window deleted during the prompt reads as null here; a
        // hidden or gone main window means the program is closing, and this window only unloads.
        if (!main || !main->isVisible()) {
            event->accept();
            unload();
            return;
        }
    }
    m_backRequested = 0;
    // The back path: the main window is shown in this window's place before this one unloads.
    if (main)
        showInPlaceOf(*this, *main);
    event->accept();
    unload();
}

void OutPutWindow::unload()
{
    // The window is gone for the rest of the program: the next Calculate
    // makes a fresh one.
    m_unloaded = true;
    commandChannel(kChannel).clear();
    hide();
    // Deferred, so the close event and the calls that led to it finish before the object is
    // deleted.
    deleteLater();
}

// ---------------------------------------------------------------------------
// Command channel

void OutPutWindow::OutPutCommand()
{
    // Codes 1 to 5 map to setting up the tables, sizing the per-dose columns, printing the tables,
    // printing the graph and sizing the LD table columns.
    const std::pair<int, std::function<void()>> ops[] = {
        {1, [this] { SetUpResultTables(); }},
        {2, [this] { Image1_Click(); }},
        {3, [this] { PrintTables(*this); }},
        {4, [this] { PrintGraph(); }},
        {5, [this] { AutoSizeLDTableColumns(); }},
    };
    for (const auto& [code, operation] : ops) {
        // The box is read anew before each comparison; a code that matched
        // has set it to "0", so one write runs at most one operation.
        const auto value = readNumber(m_text1->text());
        // A text that is not a number matches nothing. Example: writing "3" reaches code 3 and
        // sets the box to "0" (the nested OutPutCommand call then matches nothing). The tables are
        // printed, and codes 4 and 5 then read "0" and do not run.
        if (value && *value == code) {
            m_text1->setText(u"0"_s);
            operation();
        }
    }
}

// ---------------------------------------------------------------------------
// Fit marks

void OutPutWindow::clearFitMarks()
{
    // Column 0 of the statistics grid keeps its titles; only the values and their colours are
    // cleared.
    for (int r = 0; r < m_grid22->rows(); ++r) {
        for (int c = 1; c < m_grid22->cols(); ++c) {
            m_grid22->setTextMatrix(r, c, QString());
            m_grid22->setCellForeColor(r, c, QColor());
        }
    }
    m_text8->setPlainText(QString());
    m_grid2->setToolTip(QString());
}

void OutPutWindow::markLimitsWithheld()
{
    const QString note = limitsWithheldNote();
    // Cell (4, 1) is the g value, shown red while limits are withheld.
    m_grid22->setCellForeColor(4, 1, QColor(255, 0, 0));
    m_grid2->setToolTip(note);
    const QString text = m_text8->toPlainText();
    // The note is put at the top only once, however often limits are marked.
    if (!text.contains(note))
        m_text8->setPlainText(text.isEmpty() ? note : note + u"\n"_s + text);
}

void OutPutWindow::syncLimitsMarks()
{
    if (limitsWithheld(shared().fittedLine.GValue)) {
        markLimitsWithheld();
        return;
    }
    // Limits are shown: no red g and no note about them, whatever an earlier
    // line left.
    m_grid22->setCellForeColor(4, 1, QColor());
    m_grid2->setToolTip(QString());
    QString text = m_text8->toPlainText();
    const QString note = limitsWithheldNote();
    if (text.contains(note)) {
        // The note with its line break is removed first, then a bare copy, which covers a note
        // that ends the text.
        text.remove(note + u"\n"_s);
        text.remove(note);
        m_text8->setPlainText(text);
    }
}

void OutPutWindow::fillFromFit(const LineFitResult& result)
{
    setWindowTitle(result.caption);
    clearFitMarks();
    // One heading row plus one row for each dose in the table; each row copies seven cells.
    m_grid1->setRows(static_cast<int>(result.doseTable.size()) + 1);
    for (std::size_t j = 0; j < result.doseTable.size(); ++j)
        for (int c = 0; c < 7; ++c)
            m_grid1->setTextMatrix(static_cast<int>(j) + 1, c, result.doseTable[j][static_cast<std::size_t>(c)]);
    // The first six statistics rows fill value columns 1 and 2; a red flag colours only that cell.
    for (int r = 0; r < 6; ++r) {
        for (int c = 1; c < 3; ++c) {
            const StatisticsCell& cell = result.statistics[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            m_grid22->setTextMatrix(r, c, cell.text);
            if (cell.red)
                m_grid22->setCellForeColor(r, c, QColor(255, 0, 0));
        }
    }
    m_text8->setPlainText(result.notes());
    m_grid2->setToolTip(result.gNote);
    CommandChannel& channel = commandChannel(kChannel);
    // The handlers registered in the constructor write each code into Text1 in turn: tables set
    // up, per-dose columns sized, then LD columns sized.
    channel.send(u"1"_s);
    channel.send(u"2"_s);
    channel.send(u"5"_s);
}

void showFittedLine(const LineFitResult& result)
{
    auto* w = qobject_cast<OutPutWindow*>(window(u"OutPut"_s));
    // Nothing is filled or shown if the registry does not give an OutPutWindow.
    if (!w)
        return;
    w->fillFromFit(result);
    w->showInPlaceOfMainWindow();
}

// ---------------------------------------------------------------------------
// Result tables

void OutPutWindow::SetUpResultTables()
{
    // FillLDTable also sets the response dose range, so the response calculator's range check
    // matches the line just set up.
    SetupDataTableHeaders();
    FillLDTable();
    // The LD table shows limits exactly when g is below 0.4; the red g, the
    // note and the tool tip go with withheld limits (g of 0.4 included).
    syncLimitsMarks();
}

void OutPutWindow::SetupDataTableHeaders()
{
    const PerDoseHeadings h = perDoseHeadings(shared().lineLabels.FactorName, shared().fittedLine.DoseScaleFactor);
    // Only columns 0, 1, 2 and 5 get fixed widths here; the others keep their current width.
    m_grid1->setColWidthTwips(0, 350);
    m_grid1->setColWidthTwips(1, 800);
    m_grid1->setColWidthTwips(2, 800);
    m_grid1->setColWidthTwips(5, 950);
    for (int c = 0; c < m_grid1->cols(); ++c)
        m_grid1->setColAlignment(c, kLeftCentre);
    for (int c = 0; c < m_grid1->cols(); ++c)
        m_grid1->setCellAlignment(0, c, kCentreTop);
    for (int r = 1; r < m_grid1->rows(); ++r)
        m_grid1->setCellAlignment(r, 0, kLeftCentre);
    m_grid1->setRowHeightTwips(0, 500);
    // Guarded by the column count, in case fewer than seven columns exist.
    for (int c = 0; c < 7 && c < m_grid1->cols(); ++c)
        m_grid1->setTextMatrix(0, c, h.cells.at(c));
    m_columnTitles = h.columnTitles;
    m_headingLine1 = h.headingLine1;
    m_headingLine2 = h.headingLine2;
}

void OutPutWindow::FillLDTable()
{
    const LineLabels& labels = shared().lineLabels;
    m_grid2->setColWidthTwips(0, 650);
    m_grid2->setColWidthTwips(1, 100);
    m_grid2->setColWidthTwips(2, 1400);
    m_grid2->setColWidthTwips(3, 1400);
    // The grid's textMatrix is used for reading, so each percent is read back from its cell text;
    // a cell that does not read as a number is computed as 0 %.
    for (int c : {3, 4, 2})
        m_grid2->setColAlignment(c, kLeftCentre);

    m_grid2->setTextMatrix(0, 0, labels.LineAbbreviation);
    m_grid2->setTextMatrix(0, 2, labels.FactorName);
    m_grid2->setTextMatrix(0, 3, u"Lower limit"_s);
    m_grid2->setTextMatrix(0, 4, u"Upper limit"_s);
    for (int c = 2; c <= 4; ++c)
        m_grid2->setTextMatrix(1, c, labels.FactorUnit);

    const QStringList percents = ldTablePercents();
    // The percent texts fill rows from 2 down, one row per entry.
    for (int i = 0; i < percents.size(); ++i)
        m_grid2->setTextMatrix(2 + i, 0, percents.at(i));
    for (int row = 2; row <= 7; ++row) {
        const double percent = readNumber(m_grid2->textMatrix(row, 0)).value_or(0);
        // A row without computed limits leaves its limit cells empty, as ldRowTexts gives.
        const LdRowTexts t = ldRowTexts(doseAtPercent(percent));
        m_grid2->setTextMatrix(row, 2, t.dose);
        m_grid2->setTextMatrix(row, 3, t.lower);
        m_grid2->setTextMatrix(row, 4, t.upper);
        m_grid2->setRowHeightTwips(row, 400);
    }

    m_ssTab2->setTabText(0, u"Calculate any "_s + labels.LineAbbreviation + u" value"_s);
    m_ssTab2->setTabText(1, u"Calculate Response of any "_s + labels.FactorName);
    m_ssTab2->setCurrentIndex(0);
    m_label4->setText(u"The "_s + labels.LineAbbreviation);

    const QStringList titles = statisticsRowTitles();
    for (int r = 0; r < titles.size() && r < m_grid22->rows(); ++r)
        m_grid22->setTextMatrix(r, 0, titles.at(r));
    // Row 1's title gets the chi-square symbol as its picture.
    if (QTableWidgetItem* chi = m_grid22->item(1, 0))
        chi->setData(Qt::DecorationRole, m_picture6->pixmap());
    m_grid22->setColAlignment(1, kLeftCentre);
    m_grid22->setColAlignment(2, kLeftCentre);
    m_grid22->setColWidthTwips(1, 1400);
    m_grid22->setColWidthTwips(2, 1500);
    m_grid22->setColWidthTwips(0, 700);
    // A value wider than its column (the font may be wider than the one the
    // widths were made for) widens the column rather than being cut.
    const auto measure = [this](const QString& t) { return textWidthTwips(t); };
    for (int c = 1; c < m_grid22->cols(); ++c) {
        const double need = autoColumnWidth(columnTexts(m_grid22, c), measure, 150);
        // Columns only ever widen here, never shrink below the widths set just above.
        if (need > m_grid22->colWidthTwips(c))
            m_grid22->setColWidthTwips(c, need);
    }

    setResponseDoseRange();
}

QStringList OutPutWindow::columnTexts(const Grid* g, int col) const
{
    QStringList texts;
    for (int r = 0; r < g->rows(); ++r)
        texts << g->textMatrix(r, col);
    return texts;
}

double OutPutWindow::textWidthTwips(const QString& text) const
{
    const QFontMetrics fm(font());
    int widest = 0;
    // A cell with line breaks is as wide as its widest line.
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return pixelsToTwips(widest);
}

void OutPutWindow::Image1_Click()
{
    m_grid1->setUpdatesEnabled(false);
    const auto measure = [this](const QString& t) { return textWidthTwips(t); };
    for (int c = 0; c < m_grid1->cols(); ++c)
        m_grid1->setColWidthTwips(c, autoColumnWidth(columnTexts(m_grid1, c), measure, 325));
    m_grid1->setUpdatesEnabled(true);
}

void OutPutWindow::AutoSizeLDTableColumns()
{
    const auto measure = [this](const QString& t) { return textWidthTwips(t); };
    for (int c = 0; c < m_grid2->cols(); ++c)
        m_grid2->setColWidthTwips(c, autoColumnWidth(columnTexts(m_grid2, c), measure, c <= 1 ? 300 : 600));
}

// ---------------------------------------------------------------------------
// Calculators

void OutPutWindow::focusIfVisible(QWidget* w)
{
    // Focus is only moved within a visible window to a visible, enabled control, so a hidden
    // window is never given the focus.
    if (isVisible() && w->isVisible() && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

void OutPutWindow::SSTab2_Click(int index)
{
    if (!isVisible())
        return;
    focusIfVisible(index == 0 ? m_text3 : m_text2);
}

void OutPutWindow::setLabel5(const QString& text)
{
    // An unchanged text does nothing, so a repeated call does not enable Command4 again after it
    // was used.
    if (m_label5->text() == text)
        return;
    m_label5->setText(text);
    // Command4 is enabled only while there is a dose to add. Command3 then replaces Label6's unit
    // with the dose and its unit.
    if (!text.isEmpty()) {
        m_label6->setText(shared().lineLabels.FactorUnit);
        m_command4->setEnabled(true);
    } else {
        m_label6->clear();
        m_command4->setEnabled(false);
    }
}

void OutPutWindow::setLabel2(const QString& text)
{
    if (m_label2->text() == text)
        return;
    m_label2->setText(text);
    m_command2->setEnabled(!text.isEmpty());
    m_label3->setVisible(!text.isEmpty());
}

void OutPutWindow::Text3_Change()
{
    // The same number written otherwise (as the box tidies its text when it
    // is left, or as the user retypes it) keeps its answer.
    if (!m_text3Answered.isEmpty() && sameInputNumber(m_text3->text(), m_text3Answered))
        return;
    m_text3Answered.clear();
    setLabel5(QString());
    m_label6->clear();
    m_label19->clear();
    m_label20->clear();
    m_label14->hide();
    m_label18->hide();
    // Command3 is enabled only when computeEnabledFor accepts the new text.
    m_command3->setEnabled(computeEnabledFor(m_text3->text()));
}

void OutPutWindow::Text2_Change()
{
    if (!m_text2Answered.isEmpty() && sameInputNumber(m_text2->text(), m_text2Answered))
        return;
    m_text2Answered.clear();
    m_label3->setText(u"%"_s);
    setLabel2(QString());
    m_command1->setEnabled(computeEnabledFor(m_text2->text()));
}

void OutPutWindow::Command3_Click()
{
    const auto p = inputNumber(m_text3->text());
    if (!p)
        return;
    // An out-of-scale percentage shows the message, returns the focus to the box and leaves the
    // earlier answer cleared.
    if (!percentInScale(*p)) {
        prompts().message(this, outOfScaleMessage());
        focusIfVisible(m_text3);
        return;
    }
    const DoseAnswer a = doseAtPercent(*p);
    // A dose or limit that cannot be shown leaves its place empty, as in
    // the LD table.
    const QString d = ldCellText(a.dose);
    setLabel5(d);
    m_label6->setText(d.isEmpty() ? QString() : d + u" "_s + shared().lineLabels.FactorUnit);
    if (a.limitsComputed) {
        m_label19->setText(ldCellText(a.lower));
        m_label20->setText(ldCellText(a.upper));
        m_label14->show();
        m_label18->show();
    }
    // Command3 stays disabled until the box holds a different number.
    m_text3Answered = m_text3->text();
    m_command3->setEnabled(false);
    if (m_command4->isEnabled())
        focusIfVisible(m_command4);
}

void OutPutWindow::Command4_Click()
{
    const int row = m_grid2->rows();
    m_grid2->setRows(row + 1);
    // The input percentage is written back in plain form; column 1 is left empty.
    m_grid2->setTextMatrix(row, 0, plainText(inputNumber(m_text3->text()).value_or(0)));
    m_grid2->setTextMatrix(row, 2, m_label5->text());
    m_grid2->setTextMatrix(row, 3, m_label19->text());
    m_grid2->setTextMatrix(row, 4, m_label20->text());
    for (int c = 2; c <= 4; ++c)
        m_grid2->setCellAlignment(row, c, kLeftCentre);
    // The columns widen to the new row, so that it can be read whole, and
    // the row is scrolled into view.
    AutoSizeLDTableColumns();
    m_grid2->scrollRowIntoView(row);
    // The focus goes back to the percentage box before the button gives it
    // up: left to itself it would move on to a button that Enter presses.
    focusIfVisible(m_text3);
    m_command4->setEnabled(false);
}

void OutPutWindow::Command1_Click()
{
    const auto d = inputNumber(m_text2->text());
    if (!d)
        return;
    const FittedLine& line = shared().fittedLine;
    // The range is the 1 % to 99 % doses stored by setResponseDoseRange; the slope is passed along
    // with it.
    if (!doseInRange(*d, shared().responseDoseRange, line.Slope)) {
        prompts().message(this, outOfScaleMessage());
        setLabel2(QString());
        focusIfVisible(m_text2);
        return;
    }
    const ResponseAnswer r = responseAtDose(*d, this);
    // ResponseForDose has already shown its message when the answer is out of scale.
    if (!r.inScale) {
        setLabel2(QString());
        focusIfVisible(m_text2);
        return;
    }
    // Label2 keeps the full value for Command2, while Label3 shows it to three decimals; for
    // example 50.0004 shows as "50.000 %".
    setLabel2(plainText(r.percent));
    m_label3->setText(formatPattern(r.percent, u"0.000"_s) + u" %"_s);
    m_text2Answered = m_text2->text();
    m_command1->setEnabled(false);
    if (m_command2->isEnabled())
        focusIfVisible(m_command2);
    else
        focusIfVisible(m_text2);
}

void OutPutWindow::Command2_Click()
{
    const auto dose = inputNumber(m_text2->text());
    const auto percent = readNumber(m_label2->text());
    if (!dose || !percent)
        return;
    const int row = m_grid2->rows();
    m_grid2->setRows(row + 1);
    // The percentage is written to two decimals.
    m_grid2->setTextMatrix(row, 0, formatPattern(*percent, u"0.00"_s));
    m_grid2->setTextMatrix(row, 2, plainText(*dose));
    const FittedLine& line = shared().fittedLine;
    // The log dose is taken of the dose times the scale factor, which limitsAtLogDose undoes.
    // Example: dose 10 with factor 10 gives m = 2. A zero or negative dose gives a non-finite m
    // and no limits.
    const DoseAnswer a = limitsAtLogDose(std::log10(*dose * line.DoseScaleFactor));
    if (a.limitsComputed) {
        m_grid2->setTextMatrix(row, 3, ldCellText(a.lower));
        m_grid2->setTextMatrix(row, 4, ldCellText(a.upper));
    }
    for (int c = 2; c <= 4; ++c)
        m_grid2->setCellAlignment(row, c, kLeftCentre);
    AutoSizeLDTableColumns();
    m_grid2->scrollRowIntoView(row);
    focusIfVisible(m_text2);
    m_command2->setEnabled(false);
}

bool OutPutWindow::inputLeft(QLineEdit* box)
{
    QString normalised;
    // On invalid input, the focus is put back through a zero-delay timer, after the focus change
    // in progress has finished. The QPointer skips a box deleted in the meantime.
    if (!normalisedInput(box->text(), &normalised)) {
        prompts().message(this, invalidValueMessage());
        QPointer<QLineEdit> target(box);
        QTimer::singleShot(0, this, [target] {
            if (target && target->isVisible())
                target->setFocus(Qt::OtherFocusReason);
        });
        return false;
    }
    // Only a changed text is written. The change handler then sees the same number and keeps the
    // answer.
    if (normalised != box->text())
        box->setText(normalised);
    return true;
}

bool OutPutWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == m_text2 || box == m_text3)) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter runs the box's calculation only if its button is enabled. Either way the key
            // is consumed, so it reaches no default button.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                QPushButton* is = box == m_text3 ? m_command3 : m_command1;
                if (is && is->isEnabled()) {
                    if (box == m_text3)
                        Command3_Click();
                    else
                        Command1_Click();
                }
                return true;
            }
            if (numberKeyDropped(box, key))
                return true;
            break;
        }
        case QEvent::FocusIn: {
            QPointer<QLineEdit> target(box);
            // The selection is made after the focus event has been handled, and only if the box
            // still has the focus.
            QTimer::singleShot(0, this, [target] {
                if (target && target->hasFocus())
                    target->selectAll();
            });
            break;
        }
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Only a move to another control of the program counts as
            // leaving the box.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !m_unloaded)
                inputLeft(box);
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerResultsWindow()
{
    // Registered under "OutPut", the name showFittedLine asks the registry for.
    registerWindowFactory(u"OutPut"_s, [] { return new OutPutWindow(); });
    registerPrintDialog();
    // Without a printer, a Print press's pages go into a PDF file named
    // through the save rules.
    setPdfNameChooser([](QWidget* parent) { return AskPdfPath(parent); });
}

} // namespace zem


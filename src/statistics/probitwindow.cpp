/*
 * Builds the fixed-size two-tab probit converter. Each textChanged of its four boxes runs a
 * calculator from probittables, and setResult shows the answer, sending an arrow down the frame
 * when a first-tab result changes. placeOnTab records each control in twips relative to the whole
 * tab control, and layoutTabPages positions them after construction, on show and whenever a page
 * moves or resizes. When the focus leaves a box, a readable number is rewritten to its plain text;
 * otherwise, one event-loop turn later, a message appears and the focus goes back. Text1 converts
 * in engine mode while the window is hidden.
 */
#include "probitwindow.h"

#include "platform/keyfilter.h"
#include "platform/desktop.h"

#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "shared/windowregistry.h"
#include "statistics/probittables.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// Window and tab control, in twips.
constexpr double kClientWidth = 4740;
constexpr double kClientHeight = 3795;
// The arrow starts at -500 and moves 200 per tick, through -300, -100, 100, 300 and 500; the sixth
// tick reaches 700, which is at least 600, so the arrow is parked at -500 again and its timer
// stops.
constexpr double kArrowParked = -500;
constexpr double kArrowStep = 200;
constexpr double kArrowGone = 600;
constexpr double kArrowLeft = 450;
constexpr double kArrowSize = 480;

// The number boxes' further characters: the decimal separators, Backspace,
// and Enter in the two boxes that compute on it.
constexpr QStringView kComputingBoxKeys = u".,\b\r";
constexpr QStringView kWorkingBoxKeys = u".,\b";

QFont headingFont() { return programSerifFont(9.75); }

} // namespace

ProbitWindow::ProbitWindow(QWidget* parent)
    : QWidget(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    // The same text as the role name that statisticswindows.cpp registers and that
    // showProbitConverter looks up.
    setObjectName(u"probit"_s);
    // Closing deletes the window together with its boxes, timers and state.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Probit"_s);
    setWindowIcon(windowIconImage());
    setFixedSize(twipsSize(kClientWidth, kClientHeight));
    // The small dialog font the layout was drawn for.
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);

    Tab1 = new QTabWidget(this);
    Tab1->setObjectName(u"Tab1"_s);
    Tab1->setGeometry(twipsRect(75, 75, 4590, 3615));
    Tab1->setUsesScrollButtons(false);
    Tab1->setElideMode(Qt::ElideNone);

    // Tab "Probits": two blocks side by side.
    auto* probits = new QWidget;
    probits->setObjectName(u"TabProbits"_s);
    Tab1->addTab(probits, u"Probits"_s);

    addLabel(probits, "Label9", u"Convert"_s, 375, 675, 1440, 315);
    addLabel(probits, "Label3", u" Responded %"_s, 375, 1050, 1440, 240);
    addLabel(probits, "Label5", u"to probit"_s, 375, 1350, 1440, 240);
    Picture1 = new QWidget(probits);
    Picture1->setObjectName(u"Picture1"_s);
    // placeOnTab only records the twips rectangle, measured from the tab control's corner; no
    // control has a real geometry until layoutTabPages runs at the end of the constructor.
    placeOnTab(Picture1, 450, 2325, 1365, 615);
    Text1 = addBox(probits, "Text1", kComputingBoxKeys, 450, 1950, 1365, 390);
    Text1->setMaxLength(kProbitBoxMaxLength);
    Text1->setToolTip(u"Write responced %"_s);
    Label1 = addResult(probits, "Label1", 450, 2925, 1365, 390);
    Label1->setToolTip(u"Probit"_s);

    addLabel(probits, "Label10", u"Convert"_s, 2625, 675, 1515, 315);
    addLabel(probits, "Label4", u"Probit"_s, 2625, 1050, 1515, 240);
    addLabel(probits, "Label6", u"to responded%"_s, 2625, 1350, 1515, 240);
    Picture2 = new QWidget(probits);
    Picture2->setObjectName(u"Picture2"_s);
    placeOnTab(Picture2, 2700, 2325, 1365, 615);
    Text2 = addBox(probits, "Text2", kComputingBoxKeys, 2700, 1950, 1365, 390);
    Text2->setMaxLength(kProbitBoxMaxLength);
    Text2->setToolTip(u"Write probit"_s);
    Label2 = addResult(probits, "Label2", 2700, 2925, 1365, 390);
    Label2->setToolTip(u"Responced %"_s);

    // The falling arrows, parked above their frames.
    const QPixmap arrow = downArrowPixmap();
    // Each arrow is a child of its frame, so placeArrow sets a frame-relative geometry, and the
    // parked top of -500 twips puts the arrow above the frame, clipped out of sight.
    Picture3 = new QLabel(Picture1);
    Picture3->setObjectName(u"Picture3"_s);
    Picture4 = new QLabel(Picture2);
    Picture4->setObjectName(u"Picture4"_s);
    for (QLabel* picture : {Picture3, Picture4}) {
        picture->setPixmap(arrow);
        picture->setAlignment(Qt::AlignCenter);
        picture->setAttribute(Qt::WA_TranslucentBackground);
    }
    placeArrow(0);
    placeArrow(1);

    // Tab "Working probits and Weighting coefficient".
    auto* working = new QWidget;
    working->setObjectName(u"TabWorkingProbits"_s);
    Tab1->addTab(working, u"Working probits and Weighting coefficient"_s);

    addLabel(working, "Label7", u"Expected probit \"Y\""_s, 300, 600, 1815, 240)->setFont(headingFont());
    addLabel(working, "Label8", u"Responded %"_s, 2775, 600, 1290, 240)->setFont(headingFont());
    Text3 = addBox(working, "Text3", kWorkingBoxKeys, 450, 900, 1440, 390);
    Text4 = addBox(working, "Text4", kWorkingBoxKeys, 2625, 900, 1440, 390);
    addLabel(working, "Label11", u"Working probit is"_s, 600, 1875, 1800, 240)->setFont(headingFont());
    Label12 = addResult(working, "Label12", 2475, 1800, 1590, 390);
    addLabel(working, "Label14", u"Weighting coefficient"_s, 600, 2625, 1800, 240)->setFont(headingFont());
    Label13 = addResult(working, "Label13", 2475, 2550, 1590, 390);

    // Tab order within each block, top to bottom.
    setTabOrder(Text1, Text2);
    setTabOrder(Text3, Text4);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(u"Timer2"_s);
    for (QTimer* timer : {Timer1, Timer2}) {
        timer->setInterval(1);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(Timer1, &QTimer::timeout, this, [this] { moveArrow(0); });
    connect(Timer2, &QTimer::timeout, this, [this] { moveArrow(1); });

    // textChanged also fires for setText and clear, so the rewrites in Text4_Change and boxLeft
    // and the clearing in clearBoxes recompute the results too.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
    connect(Text4, &QLineEdit::textChanged, this, [this] { Text4_Change(); });
    connect(Tab1, &QTabWidget::currentChanged, this, [this](int tab) { Tab1_Click(tab); });

    // A box is normalised (or refused) only when the focus moves on to
    // another control of the program, not when the program loses the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // now is null when the focus leaves the application, and that case is passed over; old may
        // be null, which isNumberBox rejects.
        if (now && isNumberBox(old))
            boxLeft(static_cast<QLineEdit*>(old), now);
    });
    // Coming back from another window of the program counts as activation;
    // coming back from another application does not.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focusWindow) {
        // m_lastFocusWindow starts null, so the window's first focus does not call Form_Activate
        // here; showEvent does that on the first show.
        if (focusWindow && focusWindow == windowHandle() && m_lastFocusWindow && m_lastFocusWindow != focusWindow)
            Form_Activate();
        m_lastFocusWindow = focusWindow;
    });

    // A page that moves or resizes under the tab strip needs layoutTabPages to run again, so both
    // pages are watched.
    probits->installEventFilter(this);
    working->installEventFilter(this);
    layoutTabPages();
}

ProbitWindow::~ProbitWindow()
{
    // No more focus checks while the boxes are torn down.
    m_closing = true;
    // The disconnect is done in this body because ~QWidget deletes the child boxes before ~QObject
    // would drop these connections, and deleting a focused box can emit focusChanged into boxLeft.
    disconnect(qApp, nullptr, this, nullptr);
}

QLabel* ProbitWindow::addLabel(QWidget* page, const char* name, const QString& text, double left, double top,
                               double width, double height)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    placeOnTab(label, left, top, width, height);
    return label;
}

QLabel* ProbitWindow::addResult(QWidget* page, const char* name, double left, double top, double width,
                                double height)
{
    auto* label = new QLabel(page);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setIndent(4);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::NoFocus);
    placeOnTab(label, left, top, width, height);
    return label;
}

QLineEdit* ProbitWindow::addBox(QWidget* page, const char* name, QStringView keys, double left, double top,
                                double width, double height)
{
    auto* box = new QLineEdit(page);
    box->setObjectName(QString::fromLatin1(name));
    installNumberKeyFilter(box, keys);
    box->installEventFilter(this);
    placeOnTab(box, left, top, width, height);
    return box;
}

void ProbitWindow::placeOnTab(QWidget* widget, double left, double top, double width, double height)
{
    m_placed.append({widget, left, top, width, height});
}

// Positions are given within the whole tab control, tab strip included; the
// pages start below the strip, so each control is shifted by its page's
// offset whenever the pages move.
void ProbitWindow::layoutTabPages()
{
    // Example: if a page sits at (2, 24) pixels within Tab1, a control recorded at its twips
    // rectangle gets that rectangle converted to pixels and moved by (-2, -24) into page
    // coordinates.
    for (const Placed& placed : std::as_const(m_placed)) {
        QWidget* page = placed.widget->parentWidget();
        const QPoint offset = page->mapTo(Tab1, QPoint(0, 0));
        placed.widget->setGeometry(
            twipsRect(placed.left, placed.top, placed.width, placed.height).translated(-offset));
    }
}

void ProbitWindow::clearBoxes()
{
    // The order matters. Clearing Text3 first leaves ComputeWorkingProbit with an empty Y, which
    // empties both working results. Clearing Text4 afterwards then changes nothing, because
    // Text4_Change returns early on an empty text. Clearing Text1 and Text2 also empties Label1
    // and Label2 through their change handlers.
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
}

// --- Calculators on the boxes --------------------------------------------

void ProbitWindow::Text1_Change() { setResult(Label1, PercentToProbit(Text1->text(), !isVisible())); }

void ProbitWindow::Text2_Change() { setResult(Label2, ProbitToPercent(Text2->text())); }

void ProbitWindow::Text3_Change() { ComputeWorkingProbit(); }

// Example: typing "050" rewrites the box to "50"; the nested change computes with "50", then this
// outer call computes again with the same text, which setResult ignores. "150" becomes "100". "0"
// empties the box: the nested change returns at once, but this call still computes and reads the
// empty percentage as 0.
void ProbitWindow::Text4_Change()
{
    const QString text = Text4->text();
    if (text.isEmpty())
        return; // an emptied percentage changes nothing
    const QString rewritten = RewriteWorkingPercentText(text);
    if (rewritten != text)
        Text4->setText(rewritten); // itself a change that runs these steps again
    if (!Text3->text().isEmpty())
        ComputeWorkingProbit();
}

void ProbitWindow::ComputeWorkingProbit()
{
    const WorkingProbitResult result = zem::ComputeWorkingProbit(Text3->text(), Text4->text());
    setResult(Label12, result.workingProbit);
    setResult(Label13, result.weightingCoefficient);
}

void ProbitWindow::setResult(QLabel* label, const QString& text)
{
    // An identical text leaves the label alone and does not start the arrow again.
    if (label->text() == text)
        return;
    label->setText(text);
    // A new probit or percentage sends the arrow down its frame.
    QTimer* timer = label == Label1 ? Timer1 : label == Label2 ? Timer2 : nullptr;
    // Only Label1 and Label2 have arrows; a timer that is already running is not restarted, so its
    // arrow keeps falling from where it is.
    if (timer && !timer->isActive())
        timer->start();
}

// --- The falling arrow -----------------------------------------------------

void ProbitWindow::moveArrow(int which)
{
    m_arrowTop[which] += kArrowStep;
    if (m_arrowTop[which] >= kArrowGone) {
        m_arrowTop[which] = kArrowParked;
        (which == 0 ? Timer1 : Timer2)->stop();
    }
    // placeArrow also runs after parking, so the stopped arrow is moved back above its frame.
    placeArrow(which);
}

void ProbitWindow::placeArrow(int which)
{
    QLabel* picture = which == 0 ? Picture3 : Picture4;
    picture->setGeometry(twipsRect(kArrowLeft, m_arrowTop[which], kArrowSize, kArrowSize));
}

// --- Focus and keys ----------------------------------------------------------

void ProbitWindow::Tab1_Click(int tab)
{
    // Connected to currentChanged, so it also runs when the code itself switches tabs, as
    // refuseLeftBox does; index 0 is the Probits tab and any other index is the working-probit
    // tab.
    if (tab == 0)
        Text1->setFocus(Qt::OtherFocusReason);
    else
        Text3->setFocus(Qt::OtherFocusReason);
}

void ProbitWindow::Form_Activate()
{
    // The first box of the tab in view (the percentage box on the first tab).
    Tab1_Click(Tab1->currentIndex());
}

bool ProbitWindow::isNumberBox(QObject* object) const
{
    return object && (object == Text1 || object == Text2 || object == Text3 || object == Text4);
}

void ProbitWindow::boxLeft(QLineEdit* box, QWidget* now)
{
    // m_checkingBox covers the focus moves caused by the message and by the refocusing in
    // refuseLeftBox; a hidden window is not checked at all.
    if (m_closing || m_checkingBox || !isVisible())
        return;
    if (now->window()->windowType() == Qt::Popup)
        return; // a context menu of the box, not a move to another control
    const QString text = box->text();
    if (text.isEmpty())
        return;
    if (const std::optional<double> number = readNumber(text)) {
        const QString plain = plainText(*number);
        if (plain != text)
            box->setText(plain); // a change: the result is recomputed
        return;
    }
    // Answered once the move that left the box has finished (a tab switch
    // among them), so the focus can be put back without a tug of war.
    if (m_refusedBox)
        return;
    // Only one refusal can be pending: while m_refusedBox is set, any other box left in the
    // meantime goes unchecked.
    m_refusedBox = box;
    QTimer::singleShot(0, this, [this] { refuseLeftBox(); });
}

void ProbitWindow::refuseLeftBox()
{
    // Copied into a QPointer because the box may have been deleted between the deferral and now,
    // in which case it reads null.
    QPointer<QLineEdit> box = m_refusedBox;
    if (!box || m_closing || !isVisible()) {
        m_refusedBox = nullptr;
        return;
    }
    // Stays set while the message is up and the focus is put back, so boxLeft ignores the focus
    // changes this causes.
    m_checkingBox = true;
    prompts().message(this, u"invaled value!"_s);
    // Checked again after the message returns, as the window may have begun closing or the box may
    // be gone by then.
    if (box && !m_closing) {
        QWidget* page = box->parentWidget();
        // The tab is switched first: its currentChanged moves the focus to that tab's first box,
        // and the setFocus that follows then wins.
        if (Tab1->currentWidget() != page)
            Tab1->setCurrentWidget(page);
        box->setFocus(Qt::OtherFocusReason);
    }
    m_checkingBox = false;
    m_refusedBox = nullptr;
}

bool ProbitWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A key press in a number box goes to the number-key filter; its answer is returned, so it
    // decides whether the box receives the key at all.
    if (event->type() == QEvent::KeyPress && isNumberBox(watched))
        return numberKeyDropped(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event));
    // A page's parent is the tab widget's internal stack, whose parent is Tab1; the boxes are
    // watched too, but they sit one level deeper and do not match.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched->parent()
        && watched->parent()->parent() == Tab1)
        layoutTabPages();
    return QWidget::eventFilter(watched, event);
}

void ProbitWindow::showEvent(QShowEvent* event)
{
    // Laid out again now that the tab strip has its final size; then the first box of the visible
    // tab gets the focus.
    QWidget::showEvent(event);
    layoutTabPages();
    Form_Activate();
}

void ProbitWindow::closeEvent(QCloseEvent* event)
{
    // Set before the close proceeds, so a pending refusal and the focus moves made while closing
    // are skipped.
    m_closing = true;
    QWidget::closeEvent(event);
}

// --- Pictures ------------------------------------------------------------------

QPixmap ProbitWindow::downArrowPixmap()
{
    // A 32 x 32 arrow pointing down: a shaded shaft and head with a dark rim.
    QPixmap pixmap(32, 32);
    // The pixmap starts transparent, so with the label's translucent background only the arrow
    // shape covers the frame.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel coordinates put the rim on pixel centres. The shaft runs from x 11.5 to 20.5,
    // and the head spans 3.5 to 28.5 and meets at the tip (16, 30.5).
    path.moveTo(11.5, 1.5);
    path.lineTo(20.5, 1.5);
    path.lineTo(20.5, 15.5);
    path.lineTo(28.5, 15.5);
    path.lineTo(16, 30.5);
    path.lineTo(3.5, 15.5);
    path.lineTo(11.5, 15.5);
    path.closeSubpath();
    QLinearGradient fill(0, 0, 32, 0);
    fill.setColorAt(0.0, QColor(70, 140, 235));
    fill.setColorAt(0.45, QColor(150, 200, 255));
    fill.setColorAt(1.0, QColor(20, 80, 180));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(10, 40, 110), 1.2));
    painter.drawPath(path);
    return pixmap;
}

QIcon ProbitWindow::windowIconImage()
{
    // A sheet of graph paper with a dose-response curve and a few observed
    // points: the probit converter's own icon.
    QIcon icon;
    // One pixmap per size, each drawn from the same 32-unit design scaled by size/32, for example
    // 0.5 for 16 pixels.
    for (const int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 32.0, size / 32.0);
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.setBrush(QColor(255, 255, 240));
        painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 3, 3);
        painter.setPen(QPen(QColor(200, 215, 235), 0.8));
        for (int g = 8; g < 30; g += 6) {
            painter.drawLine(QPointF(g, 3), QPointF(g, 29));
            painter.drawLine(QPointF(3, g), QPointF(29, g));
        }
        painter.setPen(QPen(QColor(40, 40, 40), 1.4));
        painter.drawLine(QPointF(5, 4), QPointF(5, 27));
        painter.drawLine(QPointF(5, 27), QPointF(28, 27));
        QPainterPath curve;
        curve.moveTo(5, 26);
        curve.cubicTo(QPointF(15, 26), QPointF(15, 6), QPointF(28, 5));
        painter.setPen(QPen(QColor(200, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(curve);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 60, 170));
        for (const QPointF& point : {QPointF(9, 23), QPointF(14, 18), QPointF(17, 12), QPointF(23, 7)})
            painter.drawEllipse(point, 1.9, 1.9);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// --- Launcher --------------------------------------------------------------------

void showProbitConverter(QWidget* opener)
{
    // Nothing opens if the registry yields no window, or one that is not a ProbitWindow.
    auto* converter = qobject_cast<ProbitWindow*>(window(u"probit"_s));
    if (!converter)
        return;
    converter->clearBoxes();
    openToolWindow(converter, opener, OpenAt::ScreenCentre);
}

} // namespace zem

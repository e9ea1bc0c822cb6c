/*
 * A window gathers line files into a three-column grid (number, line name, file path) and collects
 * the measure abbreviation, sorted percentage, line limits, extra values and output options, which
 * comparisonOptions reads back as one struct. buildControls places every widget at twips positions
 * and wires signals, and the event filter sends key presses and focus changes on the number boxes
 * to the *_LostFocus checks. Codes "1" and "2" arriving on the kChannel command channel pass
 * through the hidden m_textMsg box to TextMsg_Change. The flags m_unloaded, m_leaving and
 * m_arranging stop handlers running after close, during a nested focus check or inside a layout
 * pass. Closing either shows the main window again (Back) or runs the end-program handler.
 */
#include "rtvinwindow.h"

#include "comparison/customlinedialog.h"
#include "comparison/measures.h"
#include "comparison/rtvoutwindow.h"
#include "linedata/helpwindow.h"
#include "platform/grid.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "results/printdialog.h"
#include "results/resultsicons.h"
#include "shared/commandchannel.h"
#include "shared/handover.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "platform/keyfilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// Name of the command channel this window listens on and also sends "1" to itself when the file
// prompt is cancelled.
const QString kChannel = u"RtvinCommand"_s;

// A function-local static holds the handler, so it exists before any window does; closeEvent calls
// it when the window closes without Back.
std::function<void()>& endProgramHandler()
{
    static std::function<void()> handler = [] { QCoreApplication::quit(); };
    return handler;
}

// Creates a widget owned by parent, names it, and sets its geometry from twips converted to pixels
// by twipsRect.
template <typename W>
W* make(QWidget* parent, const QString& name, double left, double top, double width, double height)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(twipsRect(left, top, width, height));
    return w;
}

// Toolbar buttons share the top row as 550-twip squares; buildControls steps their left edge by
// 600 twips (750, 1350, 1950 ...).
QToolButton* toolButton(QWidget* parent, const QString& name, const QIcon& icon, const QString& tip, double left)
{
    auto* b = make<QToolButton>(parent, name, left, 0, 550, 550);
    b->setIcon(icon);
    b->setIconSize(QSize(26, 26));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus); // a toolbar button takes no keyboard focus
    return b;
}

// Message shown by refuseNotANumber when a box's text cannot be read as a number.
QString invalidValue() { return u"invaled value!"_s; }

// A label and the list beside it in a frame: the label as wide as its
// caption in its font, the list from 105 twips right of it to 150 twips
// short of the frame's right edge.
void placeBesideLabel(QLabel* label, QWidget* list)
{
    // Example: a caption 80.3 px wide gives textWidth 81, so the list starts at label x + 81 + the
    // 105-twip gap; it never gets narrower than its minimum size hint, even if that reaches past
    // the frame.
    const int gap = twipsToPixels(105);
    const int textWidth = std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text()));
    label->resize(textWidth, label->height());
    const int left = label->x() + textWidth + gap;
    const int right = list->parentWidget()->width() - twipsToPixels(150);
    list->setGeometry(left, list->y(), std::max(list->minimumSizeHint().width(), right - left), list->height());
}

} // namespace

void RtvinWindow::setEndProgramHandler(std::function<void()> handler)
{
    // An empty function restores the default, which quits the application.
    endProgramHandler() = handler ? std::move(handler) : [] { QCoreApplication::quit(); };
}

RtvinWindow::RtvinWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"rtvin"_s);
    setWindowTitle(u"Relative toxicity"_s);
    // Not deleted on close by Qt; closeEvent calls deleteLater itself after clearing the channel
    // and the registry entry.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();

    // Clearing first drops handlers left by an earlier window. Each handler holds a QPointer, so a
    // code sent after this window is destroyed or closed does nothing; otherwise it writes the
    // code into m_textMsg, whose textChanged runs TextMsg_Change.
    CommandChannel& channel = commandChannel(kChannel);
    channel.clear();
    QPointer<RtvinWindow> self(this);
    for (const QString& code : {u"1"_s, u"2"_s}) {
        channel.on(code, [self, code] {
            if (self && !self->m_unloaded)
                self->m_textMsg->setText(code);
        });
    }

    // Form_Load
    SetLineGridHeaders();
    // Column 0 holds the row number, column 1 the line name, column 2 the file path.
    m_grid1->setColWidthTwips(0, 400);
    m_grid1->setColWidthTwips(1, 1300);
    m_grid1->setColWidthTwips(2, 4700);
    // Asking for column 2 goes through the currentCellChanged handler, which moves the current
    // cell to (1, 1).
    m_grid1->setCurrentCell(1, 2);
    RefillCompareCombos();

    // Initial size in twips; Form_Resize then clamps it to the least size and lays out the grid,
    // Calculate button and options frame.
    resize(twipsSize(11580, 7890));
    Form_Resize();
}

RtvinWindow::~RtvinWindow()
{
    // closeEvent has already cleared the channel when m_unloaded is set.
    if (!m_unloaded)
        commandChannel(kChannel).clear();
}

void RtvinWindow::buildControls()
{
    QStyle* st = style();
    m_command11 = toolButton(this, u"Command11"_s, backIcon(), u"back to Input tabls"_s, 75);
    m_command1 = toolButton(this, u"Command1"_s, st->standardIcon(QStyle::SP_DialogOpenButton),
                            u"Add new file to comparison"_s, 750);
    m_command6 = toolButton(this, u"Command6"_s, st->standardIcon(QStyle::SP_DialogDiscardButton),
                            u"Remove selected file from the table"_s, 1350);
    m_command8 = toolButton(this, u"Command8"_s, st->standardIcon(QStyle::SP_TrashIcon),
                            u"Remove all files from the table"_s, 1950);
    m_command9 = toolButton(this, u"Command9"_s, st->standardIcon(QStyle::SP_FileDialogDetailedView),
                            u"Rename selected line name"_s, 2550);
    m_command15 = toolButton(this, u"Command15"_s, helpIcon(), u"Help"_s, 3150);
    connect(m_command11, &QToolButton::clicked, this, [this] { Command11_Click(); });
    connect(m_command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(m_command6, &QToolButton::clicked, this, [this] { Command6_Click(); });
    connect(m_command8, &QToolButton::clicked, this, [this] { Command8_Click(); });
    connect(m_command9, &QToolButton::clicked, this, [this] { Command9_Click(); });
    connect(m_command15, &QToolButton::clicked, this, [this] { Command15_Click(); });

    m_label2 = make<QLabel>(this, u"Label2"_s, 150, 675, 1215, 240);
    m_label2->setText(u"Abbreviation"_s);
    m_combo1 = make<QComboBox>(this, u"Combo1"_s, 1425, 675, 765, 315);
    // Editable without insertion: a typed abbreviation is used as the current text but never added
    // to the six preset items.
    m_combo1->setEditable(true);
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->addItems({u"LD"_s, u"LC"_s, u"LT"_s, u"RD"_s, u"RC"_s, u"RT"_s});
    m_combo1->setEditText(u"LD"_s);
    m_label1 = make<QLabel>(this, u"Label1"_s, 2250, 675, 1665, 240);
    m_label1->setText(u"Sort according LD"_s);
    m_text1 = make<QLineEdit>(this, u"Text1"_s, 3900, 900, 465, 285);
    m_text1->setText(u"50"_s);

    m_frame6 = make<QGroupBox>(this, u"Frame6"_s, 5100, 600, 2490, 840);
    m_frame6->setTitle(u"Llines limits"_s);
    // Each label stands above and left of its box and reaches no further
    // than the box's left edge.
    m_label6 = make<QLabel>(m_frame6, u"Label6"_s, 75, 300, 690, 240);
    m_label6->setText(u"From LD"_s);
    m_text4 = make<QLineEdit>(m_frame6, u"Text4"_s, 765, 420, 380, 285);
    // Two characters for typing; the textChanged handler below lets a longer program-written text
    // stand.
    m_text4->setMaxLength(2);
    m_text4->setText(u"20"_s);
    m_label5 = make<QLabel>(m_frame6, u"Label5"_s, 1275, 300, 690, 240);
    m_label5->setText(u"To LD"_s);
    for (QLabel* l : {m_label6, m_label5})
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text3 = make<QLineEdit>(m_frame6, u"Text3"_s, 1965, 420, 380, 285);
    m_text3->setMaxLength(2);
    m_text3->setText(u"80"_s);

    m_grid1 = make<Grid>(this, u"Grid1"_s, 75, 1500, 7740, 5490);
    // One line of text a row: a long name or path is cut at its cell's edge.
    m_grid1->setWordWrap(false);
    // One fixed header row and one fixed number column; row 1 is the single data row of an empty
    // table.
    m_grid1->setCols(3);
    m_grid1->setRows(2);
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(1);
    m_grid1->verticalHeader()->setDefaultSectionSize(twipsToPixels(285));
    // Cells are never edited in place; names change only through Command9_Click.
    m_grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_command4 = make<QPushButton>(this, u"Command4"_s, 75, 7125, 7815, 550);
    m_command4->setText(u"Calculate"_s);

    m_frame3 = make<QGroupBox>(this, u"Frame3"_s, 7950, 150, 3510, 7560);
    m_frame3->setTitle(u"Output options"_s);
    m_frame4 = make<QGroupBox>(m_frame3, u"Frame4"_s, 150, 300, 3200, 3840);
    m_frame4->setTitle(u"Sorted LD (50)"_s);
    m_check3 = make<QCheckBox>(m_frame4, u"Check3"_s, 225, 300, 2800, 285);
    // "&&" shows a literal ampersand, since a single & marks a mnemonic.
    m_check3->setText(u"Lower && upper limits"_s);
    m_check3->setChecked(true);
    m_label3 = make<QLabel>(m_frame4, u"Label3"_s, 225, 645, 800, 240);
    m_label3->setText(u"Alpha"_s);
    m_combo2 = make<QComboBox>(m_frame4, u"Combo2"_s, 1125, 600, 900, 315);
    m_combo2->addItems({u"0.10"_s, u"0.05"_s, u"0.01"_s});
    m_combo2->setCurrentIndex(1);
    m_check1 = make<QCheckBox>(m_frame4, u"Check1"_s, 225, 975, 2800, 285);
    m_check1->setText(u"Significant differences"_s);
    m_check1->setChecked(true);
    auto* indexFrame = make<QGroupBox>(m_frame4, u"Frame7"_s, 150, 1500, 2900, 1050);
    m_check4 = make<QCheckBox>(indexFrame, u"Check4"_s, 150, 150, 2600, 285);
    m_check4->setText(u"Toxicity index"_s);
    m_check4->setChecked(true);
    m_label7 = make<QLabel>(indexFrame, u"Label7"_s, 150, 600, 1300, 285);
    m_label7->setText(u"Compared with"_s);
    m_combo3 = make<QComboBox>(indexFrame, u"Combo3"_s, 1450, 570, 1350, 315);
    placeBesideLabel(m_label7, m_combo3);
    auto* ratioFrame = make<QGroupBox>(m_frame4, u"Frame8"_s, 150, 2700, 2900, 1050);
    m_check5 = make<QCheckBox>(ratioFrame, u"Check5"_s, 150, 150, 2600, 285);
    m_check5->setText(u"Resistance Ratio (RR)"_s);
    m_check5->setChecked(true);
    m_label8 = make<QLabel>(ratioFrame, u"Label8"_s, 150, 600, 1300, 285);
    m_label8->setText(u"Compared with"_s);
    m_label8->setToolTip(u"Resistance ratio"_s);
    m_combo4 = make<QComboBox>(ratioFrame, u"Combo4"_s, 1450, 570, 1350, 315);
    placeBesideLabel(m_label8, m_combo4);

    m_frame5 = make<QGroupBox>(m_frame3, u"Frame5"_s, 150, 4275, 3200, 840);
    m_frame5->setTitle(u"SLop"_s);
    m_check2 = make<QCheckBox>(m_frame5, u"Check2"_s, 150, 375, 1200, 285);
    m_check2->setText(u"Slope"_s);
    m_check2->setChecked(true);
    m_check7 = make<QCheckBox>(m_frame5, u"Check7"_s, 1425, 375, 1000, 285);
    m_check7->setText(u"+/-"_s);

    m_frame2 = make<QGroupBox>(m_frame3, u"Frame2"_s, 150, 5250, 3200, 2115);
    m_frame2->setTitle(u"Add LD values"_s);
    m_label4 = make<QLabel>(m_frame2, u"Label4"_s, 75, 400, 225, 285);
    m_label4->setText(u"LD"_s);
    m_text2 = make<QLineEdit>(m_frame2, u"Text2"_s, 300, 375, 615, 315);
    m_command2 = make<QPushButton>(m_frame2, u"Command2"_s, 1050, 375, 615, 315);
    m_command2->setText(u"Add"_s);
    // Add stays disabled until Text2 holds text, and Delete until List1 has a selection (the
    // connects below).
    m_command2->setEnabled(false);
    m_list1 = make<QListWidget>(m_frame2, u"List1"_s, 225, 750, 690, 1035);
    // Sorted as text; 90 is present from the start.
    m_list1->setSortingEnabled(true);
    m_list1->addItem(u"90"_s);
    m_command3 = make<QPushButton>(m_frame2, u"Command3"_s, 1050, 750, 615, 315);
    m_command3->setText(u"delete"_s);
    m_command3->setEnabled(false);

    // Hidden boxed panel with a full-size button and a progress bar; Form_Resize keeps it centred
    // in the window.
    m_picture1 = make<QFrame>(this, u"Picture1"_s, 3740, 2880, 4215, 2640);
    m_picture1->setFrameShape(QFrame::Box);
    m_picture1->setAutoFillBackground(true);
    m_command7 = make<QPushButton>(m_picture1, u"Command7"_s, 0, 0, 4220, 2640);
    m_command7->setFocusPolicy(Qt::NoFocus);
    m_bar1 = make<QProgressBar>(m_picture1, u"Bar1"_s, 225, 2025, 3765, 315);
    m_bar1->setRange(0, 100);
    m_bar1->setValue(0);
    m_picture1->hide();

    // Never shown: it only carries command-channel codes into TextMsg_Change.
    m_textMsg = make<QLineEdit>(this, u"TextMsg"_s, 0, 0, 100, 100);
    m_textMsg->hide();
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(u"Timer1"_s);
    // Two seconds: how long the To box stays red after Text1_LostFocus raises it.
    m_timer1->setInterval(2000);

    // Calculate, Remove, Remove all and Rename need at least one line, so they start disabled.
    setLineButtonsEnabled(false);

    connect(m_textMsg, &QLineEdit::textChanged, this, [this] { TextMsg_Change(); });
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(m_command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(m_command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(m_check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    connect(m_check4, &QCheckBox::clicked, this, [this] { Check4_Click(); });
    connect(m_check5, &QCheckBox::clicked, this, [this] { Check5_Click(); });
    connect(m_text2, &QLineEdit::textChanged, this,
            [this] { m_command2->setEnabled(!m_text2->text().isEmpty()); });
    connect(m_list1, &QListWidget::itemSelectionChanged, this,
            [this] { m_command3->setEnabled(!m_list1->selectedItems().isEmpty()); });
    connect(m_grid1, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        // Clicking any column selects the line's name cell; setCurrentCell emits the signal again
        // with column 1. With no current cell (row -1) only the tooltips are refreshed.
        if (col != 1 && row >= 0) {
            m_grid1->setCurrentCell(row, 1);
            return; // the move to column 1 comes back here
        }
        Grid1_EnterCell();
    });
    // The filter handles Enter in Text2, key filtering, select-all on focus in, and the lost-focus
    // checks.
    for (QWidget* box : {static_cast<QWidget*>(m_text1), static_cast<QWidget*>(m_text3),
                         static_cast<QWidget*>(m_text4), static_cast<QWidget*>(m_text2),
                         static_cast<QWidget*>(m_combo1->lineEdit())})
        box->installEventFilter(this);
    // The number boxes' key filter: only the digits, Backspace and these
    // characters reach a box, by its keys or any other way.
    for (QLineEdit* box : {m_text1, m_text2})
        installNumberKeyFilter(box, u",.\b");
    for (QLineEdit* box : {m_text3, m_text4})
        installNumberKeyFilter(box, u"\b");
    // The combo box holds the focus for its line edit (it passes the focus
    // events on to it directly), so leaving it is seen on the combo box.
    m_combo1->installEventFilter(this);
    // Typing stops at two characters; a longer text written by the program
    // (the sorted percentage) stands whole and only shrinks.
    for (QLineEdit* box : {m_text4, m_text3}) {
        // Example: setLimitedText writes "12.5" into Text3, raising maxLength to 4; the limit here
        // stays 4, and as the user deletes to "12" it shrinks back to 2. The cursor is saved and
        // put back around setMaxLength so the edit point stays where it was.
        connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
            const int limit = std::max<int>(2, static_cast<int>(text.size()));
            if (box->maxLength() == limit)
                return;
            const int cursor = box->cursorPosition();
            box->setMaxLength(limit);
            box->setCursorPosition(cursor);
        });
    }
}

// maxLength is raised before setText because QLineEdit truncates a text longer than its maxLength.
void RtvinWindow::setLimitedText(QLineEdit* box, const QString& text)
{
    if (text.size() > box->maxLength())
        box->setMaxLength(static_cast<int>(text.size()));
    box->setText(text);
}

void RtvinWindow::setLineButtonsEnabled(bool enabled)
{
    // The buttons that act on lines in the table.
    for (QWidget* w : {static_cast<QWidget*>(m_command4), static_cast<QWidget*>(m_command6),
                       static_cast<QWidget*>(m_command8), static_cast<QWidget*>(m_command9)})
        w->setEnabled(enabled);
}

void RtvinWindow::focusIfVisible(QWidget* w)
{
    // Focus goes only to a shown, enabled box in a shown window, so a refusal during hiding or
    // closing moves no focus.
    if (isVisible() && w->isVisible() && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

QString RtvinWindow::abbreviation() const { return m_combo1->currentText(); }

// A snapshot of the current controls; extraTexts follow List1's sorted order.
ComparisonOptions RtvinWindow::comparisonOptions() const
{
    ComparisonOptions o;
    o.abbreviation = abbreviation();
    o.sortedText = m_text1->text();
    for (int i = 0; i < m_list1->count(); ++i)
        o.extraTexts << m_list1->item(i)->text();
    o.limits = m_check3->isChecked();
    o.significance = m_check1->isChecked();
    o.index = m_check4->isChecked();
    o.resistanceRatio = m_check5->isChecked();
    o.slope = m_check2->isChecked();
    o.slopeSE = m_check7->isChecked();
    return o;
}

// ---------------------------------------------------------------------------
// Command channel

void RtvinWindow::TextMsg_Change()
{
    // Each later step checks m_unloaded again before it runs.
    if (m_unloaded)
        return;
    // "1" refills both comparison combos; "2" opens the file prompt, the same as the Add-file
    // button.
    if (m_textMsg->text() == u"1"_s)
        RefillCompareCombos();
    if (!m_unloaded && m_textMsg->text() == u"2"_s)
        Command1_Click();
    // Resetting to empty lets the same code fire textChanged again next time; the reset itself
    // arrives here with empty text and does nothing.
    if (!m_unloaded && !m_textMsg->text().isEmpty())
        m_textMsg->setText(QString());
}

// ---------------------------------------------------------------------------
// The line list

void RtvinWindow::SetLineGridHeaders()
{
    m_grid1->setTextMatrix(0, 0, u"no."_s);
    m_grid1->setTextMatrix(0, 1, u"Line name"_s);
    m_grid1->setTextMatrix(0, 2, u"File path"_s);
}

// Prompts for files again and again until cancelled. Cancelling sends "1" on this window's own
// channel, which refills the comparison combos through TextMsg_Change.
void RtvinWindow::Command1_Click()
{
    FileDialogRequest request;
    request.title = u"Open Zem Line file"_s;
    request.filter = u"Zem Line files (*.zem)|*.zem"_s;
    for (;;) {
        request.fileName.clear();
        if (!prompts().openFile(this, request)) {
            commandChannel(kChannel).send(u"1"_s);
            return;
        }
        const QString path = request.fileName;
        const QString title = QFileInfo(path).fileName();
        // Example: an empty table has 2 rows and row 1 has no number, so row 1 is reused; once it
        // holds "1", rows becomes 3 and the new file goes in row 2.
        int last = m_grid1->rows() - 1;
        if (!m_grid1->textMatrix(last, 0).isEmpty()) {
            m_grid1->setRows(m_grid1->rows() + 1);
            last = m_grid1->rows() - 1;
        }
        m_grid1->setTextMatrix(last, 0, QString::number(last));
        // The line name is the file name less its last four characters ("a.zem" gives "a"). A
        // shorter name shows an error and ends the loop, and the row keeps the number just
        // written.
        if (title.size() < 4) {
            showMessage(this, u"An error was occurred while opening this file.\n"_s
                                  u"Invalid procedure call or argument"_s);
            return;
        }
        m_grid1->setTextMatrix(last, 1, title.left(title.size() - 4));
        m_grid1->setTextMatrix(last, 2, path);
        // Selecting the new row updates the button tooltips through Grid1_EnterCell.
        m_grid1->setCurrentCell(last, 1);
        setLineButtonsEnabled(true);
    }
}

void RtvinWindow::Command6_Click()
{
    const int rows = m_grid1->rows();
    // A header row or no current cell (row -1) counts as row 1.
    const int s = std::max(1, m_grid1->row());
    // With a single data row, its cells are emptied instead, since the grid always keeps one data
    // row.
    if (rows <= 2) {
        for (int c = 0; c < 3; ++c)
            m_grid1->setTextMatrix(1, c, QString());
        setLineButtonsEnabled(false);
        RefillCompareCombos();
        Grid1_EnterCell();
        return;
    }
    // Example: rows 4 (three lines) and s 2: row 3's name and path move into row 2, then rows
    // becomes 3. Numbers stay put because they belong to row positions.
    for (int r = s + 1; r <= rows - 1; ++r) {
        m_grid1->setTextMatrix(r - 1, 1, m_grid1->textMatrix(r, 1));
        m_grid1->setTextMatrix(r - 1, 2, m_grid1->textMatrix(r, 2));
    }
    m_grid1->setRows(rows - 1);
    RefillCompareCombos();
    // The row above the removed one becomes current, or row 1 if the first line was removed.
    m_grid1->setCurrentCell(s == 1 ? 1 : s - 1, 1);
    Grid1_EnterCell();
}

void RtvinWindow::Command8_Click()
{
    // Cancel leaves the table as it is.
    const Answer a = prompts().messageWithDefault(this, u"That will delete all lines in the table"_s,
                                                  Buttons::OkCancel, Icon::None, QString(), Answer::Ok);
    if (a != Answer::Ok)
        return;
    m_grid1->setRows(2);
    for (int c = 0; c < 3; ++c)
        m_grid1->setTextMatrix(1, c, QString());
    m_combo3->clear();
    m_combo4->clear();
    // The two combos get only the two fixed entries, in opposite order, with index 0 selected.
    m_combo3->addItems({u"1 st one"_s, u"Last one"_s});
    m_combo4->addItems({u"Last one"_s, u"1 st one"_s});
    m_combo3->setCurrentIndex(0);
    m_combo4->setCurrentIndex(0);
    setLineButtonsEnabled(false);
}

void RtvinWindow::Command9_Click()
{
    // With no data row current, row 1 is renamed.
    const int row = std::max(1, m_grid1->row());
    m_grid1->setCurrentCell(row, 1);
    const std::optional<QString> name =
        prompts().input(this, u"Set the new line name "_s, u"New line name"_s, m_grid1->textMatrix(row, 1));
    // Cancelling or entering an empty name leaves the line name unchanged.
    if (!name || name->isEmpty())
        return;
    m_grid1->setTextMatrix(row, 1, *name);
    RefillCompareCombos();
}

// Example: lines named A and B give "1st one", "A", "B", "Last one" in both combos, with "1st one"
// selected; rows with empty names are skipped.
void RtvinWindow::RefillCompareCombos()
{
    for (QComboBox* combo : {m_combo3, m_combo4}) {
        combo->clear();
        combo->addItem(u"1st one"_s);
    }
    const int current = m_grid1->row();
    for (int r = 1; r < m_grid1->rows(); ++r) {
        const QString name = m_grid1->textMatrix(r, 1);
        if (name.isEmpty())
            continue;
        m_combo3->addItem(name);
        m_combo4->addItem(name);
    }
    for (QComboBox* combo : {m_combo3, m_combo4}) {
        combo->addItem(u"Last one"_s);
        combo->setCurrentIndex(0);
    }
    // Puts the current cell back on column 1 of the row that was current before the refill.
    if (current >= 0)
        m_grid1->setCurrentCell(current, 1);
}

void RtvinWindow::Grid1_EnterCell()
{
    const int row = m_grid1->row();
    // On the header row or with no current cell the tooltips end after the verb.
    const QString name = row >= 1 ? m_grid1->textMatrix(row, 1) : QString();
    m_command6->setToolTip(u"Remove "_s + name);
    m_command9->setToolTip(u"Rename "_s + name);
}

void RtvinWindow::Command15_Click() { ShowHelpPage(u"Hrtvin.htm"_s); }

// ---------------------------------------------------------------------------
// Options

void RtvinWindow::relabelResultsOptions(const QString& valuesWord)
{
    // The relative results window's options follow the measure; each run
    // gives them again to its own window.
    auto* out = qobject_cast<RtvoutWindow*>(existingWindow(u"Rtvout"_s));
    // Example: "LD" and "50" give "LD 50" and "LD 50 values". The captions are stored so a results
    // window opened later gets them through applyResultsCaptions.
    const QString a = abbreviation();
    const QString t = m_text1->text();
    m_resultsCheck1Caption = a + u" "_s + t;
    m_resultsCheck2Caption = a + u" "_s + t + valuesWord;
    if (out)
        applyResultsCaptions(out);
}

void RtvinWindow::applyResultsCaptions(RtvoutWindow* out) const
{
    // Until a caption has been built, the results window keeps its own texts.
    if (m_resultsCheck1Caption.isEmpty())
        return;
    out->check1()->setText(m_resultsCheck1Caption);
    out->check2()->setText(m_resultsCheck2Caption);
}

void RtvinWindow::Combo1_LostFocus()
{
    // An emptied abbreviation reverts to "LD"; then every caption that names the measure is
    // rewritten with it.
    if (m_combo1->currentText().isEmpty())
        m_combo1->setEditText(u"LD"_s);
    const QString a = abbreviation();
    const QString t = m_text1->text();
    m_label1->setText(u"Sort according "_s + a);
    m_frame2->setTitle(u"Add "_s + a + u" to table"_s);
    m_label4->setText(a);
    m_frame4->setTitle(u"Sorted "_s + a + u" ("_s + t + u")"_s);
    m_label6->setText(u"From "_s + a);
    m_label5->setText(u"To "_s + a);
    relabelResultsOptions(u" values"_s);
}

bool RtvinWindow::refuseNotANumber(QLineEdit* box)
{
    // readNumber yields no value for an unreadable text. True means the text was refused, a
    // message shown and focus sent back to the box.
    if (readNumber(box->text()))
        return false;
    showMessage(this, invalidValue());
    focusIfVisible(box);
    return true;
}

bool RtvinWindow::Text1_LostFocus()
{
    if (refuseNotANumber(m_text1))
        return false;
    const double v = *readNumber(m_text1->text());
    const QString a = abbreviation();
    const QString t = m_text1->text();
    // Refusal sets InputErrorFlag and rewrites the box with the number in plain form, e.g. "150.0"
    // becomes whatever plainText gives for 150.
    if (v < 1 || v > 99) {
        showMessage(this, u"Sorted "_s + a + u" value msut be between 1 and 99"_s);
        InputErrorFlag = 1;
        m_text1->setText(plainText(v));
        focusIfVisible(m_text1);
        return false;
    }
    // A valid percentage takes back an earlier refusal, so the next
    // Calculate runs.
    InputErrorFlag = 0;
    m_frame4->setTitle(u"Sorted "_s + a + u" ("_s + t + u")"_s);
    // An unreadable To limit counts as 0. Example: sorted 90 with To 80 copies "90" into Text3,
    // turns it red, and starts the two-second timer.
    if (readNumber(m_text3->text()).value_or(0) < v) {
        setLimitedText(m_text3, t);
        QPalette pal = m_text3->palette();
        pal.setColor(QPalette::Text, QColor(255, 0, 0));
        m_text3->setPalette(pal);
        m_timer1->start();
    }
    relabelResultsOptions(u" value"_s);
    m_text1->setText(plainText(v));
    return true;
}

void RtvinWindow::Timer1_Timer()
{
    QPalette pal = m_text3->palette();
    // Gives Text3 back Text1's text colour, ending the red mark, and stops the one-shot use of the
    // timer.
    pal.setColor(QPalette::Text, m_text1->palette().color(QPalette::Text));
    m_text3->setPalette(pal);
    m_timer1->stop();
}

bool RtvinWindow::Text4_LostFocus() { return checkLineLimit(m_text4, false); }

bool RtvinWindow::Text3_LostFocus() { return checkLineLimit(m_text3, true); }

bool RtvinWindow::checkLineLimit(QLineEdit* box, bool whole)
{
    if (refuseNotANumber(box))
        return false;
    const double read = *readNumber(box->text());
    // The To box is rounded with nearbyint, which in the default rounding mode takes ties to even
    // (12.5 gives 12). The From box keeps fractions.
    const double v = whole ? std::nearbyint(read) : read;
    // The box is rewritten before the range check, so a refused value is shown in its normalised
    // form.
    setLimitedText(box, plainText(v));
    if (v < 1 || v > 99) {
        showMessage(this, abbreviation() + u" value of Line limits msut be between 1 and 99"_s);
        focusIfVisible(box);
        return false;
    }
    return true;
}

void RtvinWindow::Text2_LostFocus()
{
    if (m_text2->text().isEmpty())
        return;
    // An unreadable text is left as typed; Command2_Click refuses it.
    if (const auto v = readNumber(m_text2->text()))
        m_text2->setText(plainText(*v));
}

void RtvinWindow::Command2_Click()
{
    const auto v = readNumber(m_text2->text());
    // A text that is no number is refused like an out-of-scale one.
    if (!v || *v < 0.1 || *v > 99.9) {
        showMessage(this, u"This value is out of scale"_s);
        focusIfVisible(m_text2);
        return;
    }
    // The value is added in plain form and the box emptied, which disables Add again.
    m_list1->addItem(plainText(*v));
    m_text2->clear();
}

void RtvinWindow::Command3_Click()
{
    // The selection is copied first; row(item) is looked up afresh for each item because removals
    // shift rows. takeItem hands the item over, and delete frees it.
    const QList<QListWidgetItem*> selected = m_list1->selectedItems();
    for (QListWidgetItem* item : selected)
        delete m_list1->takeItem(m_list1->row(item));
    m_command3->setEnabled(false);
}

void RtvinWindow::Check3_Click()
{
    // Unchecking limits disables and clears the significance option and the alpha combo; checking
    // re-enables both and ticks significance again.
    const bool on = m_check3->isChecked();
    m_check1->setEnabled(on);
    m_check1->setChecked(on);
    m_combo2->setEnabled(on);
}

void RtvinWindow::Check4_Click() { m_combo3->setEnabled(m_check4->isChecked()); }

void RtvinWindow::Check5_Click() { m_combo4->setEnabled(m_check5->isChecked()); }

bool RtvinWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus lost to a popup or to another window is ignored. m_leaving stops the nested focus
    // events that a message or focus move inside a check would start. The event still goes on to
    // the combo box.
    if (watched == m_combo1 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !m_unloaded && !m_leaving) {
            m_leaving = true;
            Combo1_LostFocus();
            m_leaving = false;
        }
        return QWidget::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in Text2 acts as Add when Add is enabled and is consumed either way.
        if (box == m_text2 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (m_command2->isEnabled())
                Command2_Click();
            return true;
        }
        if (box == m_text1 || box == m_text2 || box == m_text3 || box == m_text4)
            return numberKeyDropped(box, key);
        break;
    }
    case QEvent::FocusIn:
        // Select-all is deferred until the event that gave focus has been handled, so a mouse
        // click's cursor placement does not undo it; the QPointer covers a box deleted meanwhile.
        // The abbreviation's line edit is left alone.
        if (box != m_combo1->lineEdit()) {
            QPointer<QLineEdit> target(box);
            QTimer::singleShot(0, this, [target] {
                if (target && target->hasFocus())
                    target->selectAll();
            });
        }
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Same skip rules as the combo box: no check on popup or window switch, after close, or
        // while a check is already running.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || m_unloaded || m_leaving)
            break;
        m_leaving = true;
        if (box == m_text1)
            Text1_LostFocus();
        else if (box == m_text4)
            Text4_LostFocus();
        else if (box == m_text3)
            Text3_LostFocus();
        else if (box == m_text2)
            Text2_LostFocus();
        m_leaving = false;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Layout, showing, closing

void RtvinWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The frame watch is refreshed before layout so Form_Resize works on the current outer size.
    m_frameWatch.check(*this);
    Form_Resize();
}

void RtvinWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window manager's frame, once known, changes the outer size the
    // layout and the least size work on.
    if (m_frameWatch.check(*this) != FrameWatch::None)
        Form_Resize();
}

void RtvinWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (m_frameWatch.check(*this) != FrameWatch::None)
        Form_Resize();
    // Form_Resize does nothing while minimised, so the layout is redone when the window is
    // restored.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Form_Resize();
    // Reactivation refreshes the Remove/Rename tooltips.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Grid1_EnterCell();
}

void RtvinWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frameWatch.check(*this);
    Form_Resize();
    Grid1_EnterCell();
}

void RtvinWindow::Form_Resize()
{
    // m_arranging stops reentry, since the resize below raises resizeEvent, which calls back here.
    if (isMinimized() || m_arranging || m_unloaded)
        return;
    m_arranging = true;
    const AppSettings& s = shared().appSettings;
    const QSize frameExtra = windowFrame(*this);
    double w = pixelsToTwips(outerSize(*this).width());
    double h = pixelsToTwips(outerSize(*this).height());
    bool raised = false;
    // Outer sizes at or below the least size from the settings are raised to it, and the window is
    // resized to match unless maximised or full screen.
    if (h <= s.MinFormHeight) {
        h = s.MinFormHeight;
        raised = true;
    }
    if (w <= s.MinFormWidth) {
        w = s.MinFormWidth;
        raised = true;
    }
    setLeastOuterSize(*this, twipsSize(s.MinFormWidth, s.MinFormHeight));
    if (raised && !isMaximized() && !isFullScreen()) {
        const QSize want = twipsSize(w, h) - frameExtra;
        if (want != size())
            resize(want);
    }
    // Example: outer size 11580 x 7890 twips gives a 7580 x 4990 grid, Calculate at top 6640, and
    // the options frame at left 7805, 150 twips right of the grid.
    m_grid1->setGeometry(twipsRect(75, 1500, w - 4000, h - 2900));
    m_command4->setGeometry(twipsRect(75, 1500 + h - 2900 + 150, w - 4000, 550));
    m_frame3->setGeometry(twipsRect(75 + w - 4000 + 150, 150, 3510, 7560));
    m_picture1->setGeometry(twipsRect(w / 2 - 4215 / 2.0, h / 2 - 2640 / 2.0, 4215, 2640));
    m_arranging = false;
}

void RtvinWindow::Command11_Click()
{
    // closeEvent reads this flag to tell Back from any other close.
    BackRequested = 1;
    close();
}

void RtvinWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The flag is reset at once so a later close counts as not Back.
    const bool back = BackRequested == 1;
    BackRequested = 0;
    if (back) {
        // Back to an emptied main window in this window's place.
        if (QWidget* main = existingWindow(u"main"_s)) {
            // The main window takes this window's place and is sent "1" on its own channel; the
            // shared upper and lower limits are zeroed.
            showInPlaceOf(*this, *main);
            commandChannel(u"MainCommand"_s).send(u"1"_s);
        }
        CalcRegisters& r = shared().calcRegisters;
        r.UpperLimit = 0;
        r.LowerLimit = 0;
    }
    // The window is gone with its list and options; the next opening starts
    // afresh.
    m_unloaded = true;
    m_timer1->stop();
    // Clearing here means the destructor skips it, because m_unloaded is now set.
    commandChannel(kChannel).clear();
    if (existingWindow(u"rtvin"_s) == this)
        forgetWindow(u"rtvin"_s);
    hide();
    deleteLater();
    // Any close other than Back runs the end-program handler, which quits by default.
    if (!back)
        endProgramHandler()();
}

// Registers factories for the results window, this window, the custom line dialog and the print
// dialog, keyed by the names that existingWindow looks up.
void registerComparisonWindows()
{
    registerWindowFactory(u"Rtvout"_s, [] { return new RtvoutWindow(); });
    registerWindowFactory(u"rtvin"_s, [] { return new RtvinWindow(); });
    registerCustomLineDialog();
    registerComparisonPrintDialog();
}

} // namespace zem

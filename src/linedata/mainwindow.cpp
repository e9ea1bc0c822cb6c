#include "mainwindow.h"

#include "linedata/calcsheet.h"
#include "linedata/fileoptions.h"
#include "linedata/helpwindow.h"
#include "linedata/infosheet.h"
#include "linedata/linedatafile.h"
#include "linedata/toolbaricons.h"
#include "platform/grid.h"
#include "platform/keyfilter.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "shared/commandchannel.h"
#include "shared/handover.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/criticalvalues.h"
#include "statistics/formatting.h"
#include "statistics/probitwindow.h"
#include "tools/toolwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace zem {

// One of the three boxes of the entry row: selects its whole text (caret at
// the start) when it gets the focus, drops the keys its filter refuses,
// hands arrow and Enter keys to the window before they act, and reports
// when the focus leaves it for another control of the program.
class DataEntryBox : public QLineEdit {
public:
    DataEntryBox(QStringView allowed, QWidget* parent)
        : QLineEdit(parent)
    {
        installNumberKeyFilter(this, allowed);
    }

    std::function<bool(QKeyEvent*)> onKeyDown;
    std::function<void()> onLeft;

    bool caretAtStart() const { return selectionStartOrCaret() == 0; }
    bool caretAtEnd() const { return selectionStartOrCaret() == text().size(); }


protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        const int length = static_cast<int>(text().size());
        setSelection(length, -length); // caret at 0, whole text selected
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // Only a move to another control counts: not a popup opening, not
        // the program losing the focus.
        if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
            return;
        if (onLeft)
            onLeft();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (onKeyDown && onKeyDown(event))
            return;
        // The number boxes' key filter, with this box's characters.
        if (numberKeyDropped(this, event))
            return;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return; // Enter does nothing to the text
        QLineEdit::keyPressEvent(event);
    }

private:
    int selectionStartOrCaret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
};

namespace {

const QString kTitle = u"Zem Line"_s;

QToolButton* pictureButton(QWidget* parent, const char* name, ButtonPicture picture, const QString& tip,
                           double left, double top, double width, double height)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(buttonIcon(picture));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setGeometry(twipsRect(left, top, width, height));
    const int side = std::max(12, std::min(b->width(), b->height()) - 8);
    b->setIconSize(QSize(side, side));
    return b;
}

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A cell's number in its general text; a text that is no number as it stands.
QString generalText(const QString& cell)
{
    const std::optional<double> value = readNumber(cell);
    return value ? plainText(*value) : cell;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"main"_s);
    setWindowTitle(kTitle);
    setWindowIcon(buttonIcon(ButtonPicture::Probit));
    // The place the window returns to from maximised, also after another
    // window stood in its place.
    keepNormalPlace(*this);
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);
    endProgram = [] {
        // Every window disappears and the program ends; no other window's
        // closing handler runs.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(0);
    };

    buildToolbar();
    buildDataArea();
    buildHiddenControls();
    // Created at its minimum size.
    resize(twipsSize(shared().appSettings.MinFormWidth, shared().appSettings.MinFormHeight));
    Form_Load();
    registerCommands();
    setUpImport(); // the Import button, Timer1, MainCommand "3" and "4"
    setUpFileCommands(); // Open, Save and what Save runs again
    ArrangeMainControls();
}

MainWindow::~MainWindow() { commandChannel(u"MainCommand"_s).clear(); }

void MainWindow::buildToolbar()
{
    CommandNew = pictureButton(this, "CommandNew", ButtonPicture::New, u"New file"_s, 225, 0, 550, 550);
    CommandOpen = pictureButton(this, "CommandOpen", ButtonPicture::Open, u"Open Zem Line file"_s, 825, 0, 550, 550);
    CommandSave = pictureButton(this, "CommandSave", ButtonPicture::Save, u"Save Zem Line file"_s, 1425, 0, 550, 550);
    CommandImport = pictureButton(this, "CommandImport", ButtonPicture::Import,
                                  u"Import data from Text or Excel file"_s, 2025, 0, 550, 550);
    CommandChgangeOptions = pictureButton(this, "CommandChgangeOptions", ButtonPicture::Options, u"File option"_s,
                                          2625, 0, 550, 550);
    CommandInf_form = pictureButton(this, "CommandInf_form", ButtonPicture::Notes, u"Notes sheet"_s, 3225, 0, 550, 550);

    Label1 = new QLabel(u"Treatment name"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(twipsRect(3900, 0, 2505, 240));
    TextName = new QLineEdit(this);
    TextName->setObjectName(u"TextName"_s);
    TextName->setGeometry(twipsRect(3900, 225, 2500, 315));

    CommandRelative = pictureButton(this, "CommandRelative", ButtonPicture::Relative, u"Open Zem Line files"_s, 6525,
                                    0, 550, 550);
    CommandControl = pictureButton(this, "CommandControl", ButtonPicture::Reduction, u"Reduction %"_s, 7200, 0, 550,
                                   550);
    CommandProbit = pictureButton(this, "CommandProbit", ButtonPicture::Probit, u"Probit"_s, 7800, 0, 550, 550);
    Command1 = pictureButton(this, "Command1", ButtonPicture::FitLine, u"Fit line"_s, 8400, 0, 550, 550);
    Command15 = pictureButton(this, "Command15", ButtonPicture::Help, u"Help"_s, 9000, 0, 550, 550);

    // The picture buttons of the toolbar take no keyboard focus, as on every
    // desktop: a focus left on one of them would be pressed by the next Enter
    // or Space meant for the entry boxes. (The entry row's buttons keep it.)
    for (QToolButton* b : {CommandNew, CommandOpen, CommandSave, CommandImport, CommandChgangeOptions,
                           CommandInf_form, CommandRelative, CommandControl, CommandProbit, Command1, Command15})
        b->setFocusPolicy(Qt::NoFocus);

    CommandSave->setEnabled(false);
    CommandChgangeOptions->setEnabled(false);
    CommandInf_form->setEnabled(false);
    TextName->setEnabled(false);

    connect(CommandNew, &QToolButton::clicked, this, &MainWindow::CommandNew_Click);
    connect(CommandSave, &QToolButton::clicked, this, [this] {
        if (saveCommand)
            saveCommand();
    });
    connect(CommandChgangeOptions, &QToolButton::clicked, this, &MainWindow::CommandChgangeOptions_Click);
    connect(CommandInf_form, &QToolButton::clicked, this, &MainWindow::CommandInf_form_Click);
    connect(CommandControl, &QToolButton::clicked, this, &MainWindow::CommandControl_Click);
    connect(CommandProbit, &QToolButton::clicked, this, &MainWindow::CommandProbit_Click);
    connect(Command1, &QToolButton::clicked, this, &MainWindow::Command1_Click);
    connect(Command15, &QToolButton::clicked, this, &MainWindow::Command15_Click);
    connect(TextName, &QLineEdit::textChanged, this, &MainWindow::TextName_Change);
}

void MainWindow::buildDataArea()
{
    Picture1 = new QFrame(this);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setGeometry(twipsRect(225, 675, 11275, 7000));
    Picture1->setEnabled(false);

    CheckCo = new QCheckBox(u"C"_s, Picture1);
    CheckCo->setObjectName(u"CheckCo"_s);
    // As wide as the room left of the dose box: the "C" is drawn whole.
    CheckCo->setGeometry(twipsRect(0, 0, 350, 430));
    CheckCo->setToolTip(u"Control replicate"_s);
    CheckCo->setStyleSheet(u"QCheckBox { spacing: 0px; }"_s);
    CheckCo->hide();
    connect(CheckCo, &QCheckBox::toggled, this, [this] { CheckCo_Click(); });

    const QString doseKeys = u"\b\r,.Ee-"_s; // and the digits
    const QString valueKeys = u"\b\r."_s;
    TextDose = new DataEntryBox(doseKeys, Picture1);
    TextDose->setObjectName(u"TextDose"_s);
    TextDose->setGeometry(twipsRect(350, 50, 900, 350));
    Text1input = new DataEntryBox(valueKeys, Picture1);
    Text1input->setObjectName(u"Text1input"_s);
    Text1input->setGeometry(twipsRect(1350, 50, 900, 350));
    Text2input = new DataEntryBox(valueKeys, Picture1);
    Text2input->setObjectName(u"Text2input"_s);
    Text2input->setGeometry(twipsRect(2350, 50, 900, 350));
    TextDose->onKeyDown = [this](QKeyEvent* e) { return TextDose_KeyDown(e); };
    Text1input->onKeyDown = [this](QKeyEvent* e) { return Text1input_KeyDown(e); };
    Text2input->onKeyDown = [this](QKeyEvent* e) { return Text2input_KeyDown(e); };
    for (DataEntryBox* box : {TextDose, Text1input, Text2input})
        box->onLeft = [this, box] { EntryBox_LostFocus(box); };

    CommandAccept = pictureButton(Picture1, "CommandAccept", ButtonPicture::Accept, u"Accept"_s, 3350, 0, 900, 430);
    CommandEdit = pictureButton(Picture1, "CommandEdit", ButtonPicture::Edit, u"Edit"_s, 4350, 0, 900, 430);
    CommandDel = pictureButton(Picture1, "CommandDel", ButtonPicture::Delete, u"Delete Row"_s, 5325, 0, 405, 430);
    for (QToolButton* b : {CommandAccept, CommandEdit, CommandDel})
        b->setAutoRaise(false);
    connect(CommandAccept, &QToolButton::clicked, this, &MainWindow::CommandAccept_Click);
    connect(CommandEdit, &QToolButton::clicked, this, &MainWindow::CommandEdit_Click);
    connect(CommandDel, &QToolButton::clicked, this, &MainWindow::CommandDel_Click);

    Grid1 = new Grid(Picture1);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setGeometry(twipsRect(0, 450, 5725, 6500));
    Grid1->setRows(2);
    Grid1->setCols(3);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(2);
    // A row is edited or deleted as a whole: the current row is highlighted,
    // softly while the sheet does not have the focus.
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette sheet = Grid1->palette();
    sheet.setColor(QPalette::Inactive, QPalette::Highlight, QColor(205, 222, 245));
    sheet.setColor(QPalette::Inactive, QPalette::HighlightedText, sheet.color(QPalette::Active, QPalette::Text));
    Grid1->setPalette(sheet);
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this] { CommandEdit_Click(); });

    Grid2 = new Grid(Picture1);
    Grid2->setObjectName(u"Grid2"_s);
    Grid2->setGeometry(twipsRect(5925, 450, 5265, 5900));
    Grid2->setRows(2);
    Grid2->setCols(4);
    Grid2->setFixedRows(1);
    Grid2->setFixedCols(1);
    // Rows as high as one line of the sheets' text.
    for (Grid* g : {Grid1, Grid2}) {
        QFont cells = g->font();
        cells.setPointSizeF(8);
        cells.setStretch(QFont::SemiCondensed);
        g->setFont(cells);
        g->verticalHeader()->setMinimumSectionSize(1);
        g->verticalHeader()->setDefaultSectionSize(twipsToPixels(240));
    }

    CommandCalc = new QPushButton(u"Calculate"_s, Picture1);
    CommandCalc->setObjectName(u"CommandCalc"_s);
    CommandCalc->setGeometry(twipsRect(5925, 6400, 5340, 540));
    CommandCalc->setEnabled(false);
    QFont calcFont = CommandCalc->font();
    calcFont.setBold(true);
    CommandCalc->setFont(calcFont);
    connect(CommandCalc, &QPushButton::clicked, this, &MainWindow::CommandCalc_Click);
}

void MainWindow::buildHiddenControls()
{
    // The MainCommand box: a code written into it runs at once.
    TextMsg = new QLineEdit(this);
    TextMsg->setObjectName(u"TextMsg"_s);
    TextMsg->hide();
    connect(TextMsg, &QLineEdit::textChanged, this, &MainWindow::TextMsg_Change);

    auto hiddenBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->hide();
    };
    hiddenBox("TextFileName");
    hiddenBox("TextBring");
    for (const char* name : {"GridOldV", "GridOldVt"}) {
        auto* g = new Grid(this);
        g->setObjectName(QString::fromLatin1(name));
        g->hide();
    }
    auto* importTimer = new QTimer(this);
    importTimer->setObjectName(u"Timer1"_s);
    importTimer->setInterval(10);
}

void MainWindow::Form_Load()
{
    for (int c = 0; c < Grid1->cols(); ++c)
        Grid1->setColWidthTwips(c, 1000);
    Grid1->setColWidthTwips(0, 300);
    for (int c = 0; c < Grid2->cols(); ++c)
        Grid2->setColWidthTwips(c, 1000);
    Grid1->setCurrentCell(1, 2);
    DefaultCellBackColor = Grid1->cellBackColor(1, 2);
    if (!DefaultCellBackColor.isValid())
        DefaultCellBackColor = Grid1->palette().color(QPalette::Active, QPalette::Base);
    AppSettings& settings = shared().appSettings;
    settings.QuoteChar = u"\""_s;
    settings.MinFormHeight = 8400;
    settings.MinFormWidth = 11700;
    CriticalRTable(); // the table of critical correlation coefficients
}

void MainWindow::registerCommands()
{
    CommandChannel& channel = commandChannel(u"MainCommand"_s);
    channel.clear();
    channel.on(u"1"_s, [this] { ClearDataSheet(); });
    channel.on(u"2"_s, [this] { MarkNewFile(); });
    channel.on(u"5"_s, [this] { rebuildCalcSheet(); });
    channel.on(u"6"_s, [this] { CalculateLineSilently(); });
    channel.on(u"7"_s, [] { FormatByMagnitude(); });
    channel.on(u"8"_s, [this] { ValidateAndAddEntry(); });
    channel.on(u"9"_s, [] { FormatByMagnitudeWide(); });
    channel.on(u"17"_s, [this] { CloseMainWindow(); });
}

void MainWindow::TextMsg_Change(const QString& text)
{
    if (text.isEmpty())
        return;
    // The box is empty again afterwards, also when the operation raised an
    // error that passes on to the writer (a code written twice runs twice).
    struct EmptyAfterwards {
        QLineEdit* box;
        ~EmptyAfterwards()
        {
            const QSignalBlocker quiet(box);
            box->clear();
        }
    } emptyAfterwards{TextMsg};
    commandChannel(u"MainCommand"_s).send(text);
}

// --- Layout ------------------------------------------------------------------

QSize MainWindow::frameExtra() const { return windowFrame(*this); }

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepOuterSizeWithItsFrame();
    ArrangeMainControls();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    keepOuterSizeWithItsFrame();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    keepOuterSizeWithItsFrame();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    keepOuterSizeWithItsFrame();
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        ArrangeMainControls();
}

// Created at its least size before it has a frame: the frame the window
// manager adds once the window is shown takes its room from the inner area.
// So the outer size stays, the first layout is the one every later resize,
// minimise or restore shows, and the window centred at start-up by its
// outer size stays centred.
void MainWindow::keepOuterSizeWithItsFrame()
{
    const FrameWatch::Change change = m_frameWatch.check(*this);
    if (change == FrameWatch::None)
        return;
    if (change == FrameWatch::Came && !isMaximized() && !isFullScreen()) {
        const AppSettings& settings = shared().appSettings;
        setLeastOuterSize(*this, twipsSize(settings.MinFormWidth, settings.MinFormHeight));
        resize(size() - m_frameWatch.frame()); // lays the window out again
    }
    ArrangeMainControls();
}

void MainWindow::ArrangeMainControls()
{
    if (isMinimized())
        return;
    const AppSettings& settings = shared().appSettings;
    const QSize extra = frameExtra();
    setLeastOuterSize(*this, twipsSize(settings.MinFormWidth, settings.MinFormHeight));

    // Outer size in twips; a dimension at or below its minimum is set to it.
    double h = pixelsToTwips(height() + extra.height());
    double w = pixelsToTwips(width() + extra.width());
    if (h <= settings.MinFormHeight)
        h = settings.MinFormHeight;
    if (w <= settings.MinFormWidth)
        w = settings.MinFormWidth;
    const QSize wanted = twipsSize(w, h) - extra;
    if (!isMaximized() && !isFullScreen() && wanted != size()) {
        resize(wanted); // lays the window out again
        if (size() != wanted)
            return;
    }

    // The controls move without repainting in between.
    Picture1->setUpdatesEnabled(false);
    const double pictureHeight = h - 1400;
    const double pictureWidth = w - 425;
    const double grid1Width = pictureWidth / 2 + 90;
    const double grid2Left = grid1Width + 200;
    const double grid2Width = pictureWidth / 2 - 375;
    const double grid2Top = 450;
    const double grid2Height = pictureHeight - 1100;
    Picture1->setGeometry(twipsRect(225, 675, pictureWidth, pictureHeight));
    Grid1->setGeometry(twipsRect(0, 450, grid1Width, pictureHeight - 500));
    Grid2->setGeometry(twipsRect(grid2Left, grid2Top, grid2Width, grid2Height));
    CommandCalc->setGeometry(twipsRect(grid2Left, grid2Top + grid2Height + 50, grid2Width, 540));
    Picture1->setUpdatesEnabled(true);
}

// --- Closing -------------------------------------------------------------------

void MainWindow::CloseMainWindow() { close(); }

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!AskSaveChanges(Closing)) {
        event->ignore();
        return;
    }
    event->accept();
    if (endProgram)
        endProgram();
}

bool MainWindow::AskSaveChanges(PendingCommand command)
{
    if (!shared().DataChanged)
        return true;
    QString question = u"Do you want to save changes to \n"_s + FileTitle + u"?"_s;
    if (OldVersionFile == 1)
        question = OlderVersionNotice(FileTitle) + u"\n"_s + question;
    const Answer answer =
        prompts().messageWithDefault(this, question, Buttons::YesNoCancel, Icon::Question, u"save changes"_s,
                                     Answer::Yes);
    if (answer == Answer::Yes) {
        if (command == Closing)
            EndAfterSave = 1;
        else
            PendingAction = command;
        if (saveCommand) {
            saveCommand();
        } else {
            PendingAction = 0;
            EndAfterSave = 0;
        }
        return false;
    }
    if (answer == Answer::No)
        return true;
    // Cancel.
    if (command == PendingNew)
        shared().importState.ImportPending = false;
    if (command != Closing)
        TextDose->setFocus();
    return false;
}

// --- Launchers -----------------------------------------------------------------

void MainWindow::showTool(QWidget* tool)
{
    if (!tool)
        return;
    openToolWindow(tool, this);
}

void MainWindow::Command1_Click() { showExtrapolationWindow(this); }

void MainWindow::CommandControl_Click() { showReductionWindow(this); }

void MainWindow::CommandProbit_Click() { showProbitConverter(this); }

void MainWindow::CommandInf_form_Click() { showInfoSheet(this); }

void MainWindow::CommandChgangeOptions_Click()
{
    // The lock greys the main window as the dialog opens (greyed here
    // already, it would lose the control that has the keyboard).
    QWidget* dialog = zem::window(u"ChangeOptions"_s);
    if (!dialog)
        return;
    const LineLabels& labels = shared().lineLabels;
    auto setComboText = [dialog](const char* name, const QString& text) {
        if (auto* combo = dialog->findChild<QComboBox*>(QString::fromLatin1(name))) {
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(combo->findText(text));
        }
    };
    setComboText("Combo5", labels.FactorName);
    if (auto* unit = dialog->findChild<QLineEdit*>(u"Text5"_s))
        unit->setText(labels.FactorUnit);
    setComboText("Combo6", labels.LineAbbreviation);
    QString alpha;
    if (QWidget* options = existingWindow(u"FileOptions"_s))
        if (auto* combo = options->findChild<QComboBox*>(u"Combo7"_s))
            alpha = combo->currentText();
    setComboText("Combo7", alpha);
    showTool(dialog);
}

void MainWindow::Command15_Click() { ShowHelpPage(u"Hmain.htm"_s); }

void MainWindow::CommandNew_Click()
{
    if (!AskSaveChanges(PendingNew))
        return;
    showNewLineDialog(this);
}

// --- The data sheet ------------------------------------------------------------

int MainWindow::inputDataType() const
{
    if (QWidget* options = existingWindow(u"FileOptions"_s))
        if (auto* combo = options->findChild<QComboBox*>(u"ComboDataType"_s))
            return combo->currentIndex();
    return 0;
}

EntryBoxes MainWindow::currentBoxes() const
{
    EntryBoxes boxes;
    boxes.dose = TextDose->text();
    boxes.value1 = Text1input->text();
    boxes.value2 = Text2input->text();
    boxes.controlBoxShown = !CheckCo->isHidden();
    boxes.controlTicked = CheckCo->isChecked();
    boxes.inputDataType = inputDataType();
    boxes.factorName = shared().lineLabels.FactorName;
    return boxes;
}

void MainWindow::focusField(EntryField field)
{
    switch (field) {
    case EntryField::Dose:
        TextDose->setFocus();
        break;
    case EntryField::Value1:
        Text1input->setFocus();
        break;
    case EntryField::Value2:
        Text2input->setFocus();
        break;
    }
}

void MainWindow::markLineChanged()
{
    shared().DataChanged = true;
    CommandSave->setEnabled(true);
}

bool MainWindow::isEntryRow(int row) const { return row >= 1 && row < Grid1->rows() - 1; }

void MainWindow::appendEntry(const EntryVerdict& verdict)
{
    const int row = Grid1->rows() - 1; // the input row
    const int last = Grid1->cols() - 1;
    for (int i = 0; i < verdict.cells.size(); ++i)
        Grid1->setTextMatrix(row, i + 1, verdict.cells.at(i));
    Grid1->setTextMatrix(row, 0, verdict.marker);
    if (verdict.marker == u"C"_s)
        for (int c = 2; c <= last; ++c)
            Grid1->setCellBackColor(row, c, controlCellColor());
    Grid1->setTextMatrix(row, last, verdict.sortKey);
    if (m_entryBatch) {
        // Sorted once when the batch ends (finishEntryBatch): a stable sort
        // of the entries in their order of arrival puts each one where its
        // own insertion would have.
        if (row > 1 && sortKeyLess(verdict.sortKey, Grid1->textMatrix(row - 1, last)))
            m_entriesInOrder = false;
    } else if (m_entriesInOrder) {
        // After the entries of equal key, as a stable sort puts it.
        int lo = 1, hi = row;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (sortKeyLess(verdict.sortKey, Grid1->textMatrix(mid, last)))
                hi = mid;
            else
                lo = mid + 1;
        }
        Grid1->moveLastRowTo(lo);
    } else {
        Grid1->sortRows(1, [this, last](int a, int b) {
            return sortKeyLess(Grid1->textMatrix(a, last), Grid1->textMatrix(b, last));
        });
        m_entriesInOrder = true;
    }
    Grid1->setRows(Grid1->rows() + 1); // the new, empty input row
}

void MainWindow::startEntryBatch() { m_entryBatch = true; }

void MainWindow::finishEntryBatch()
{
    m_entryBatch = false;
    if (m_entriesInOrder)
        return;
    const int last = Grid1->cols() - 1;
    const int inputRow = Grid1->rows() - 1;
    // Each key read once, not at every comparison.
    QStringList keys;
    keys.reserve(inputRow);
    for (int r = 0; r < inputRow; ++r)
        keys.append(r >= 1 ? Grid1->textMatrix(r, last) : QString());
    Grid1->sortRows(1, [&keys, inputRow](int a, int b) {
        // The input row stays last.
        if (a == inputRow || b == inputRow)
            return b == inputRow && a != b;
        return sortKeyLess(keys.at(a), keys.at(b));
    });
    m_entriesInOrder = true;
}

bool MainWindow::entriesInSortOrder() const
{
    const int last = Grid1->cols() - 1;
    for (int r = 2; r < Grid1->rows() - 1; ++r)
        if (sortKeyLess(Grid1->textMatrix(r, last), Grid1->textMatrix(r - 1, last)))
            return false;
    return true;
}

void MainWindow::emptyBoxes(const EntryVerdict& verdict)
{
    if (verdict.emptyDose)
        TextDose->clear();
    if (verdict.emptyValue1)
        Text1input->clear();
    if (verdict.emptyValue2)
        Text2input->clear();
}

void MainWindow::rebuildCalcSheet()
{
    bool weighting = true;
    if (QWidget* options = existingWindow(u"FileOptions"_s))
        if (auto* box = options->findChild<QCheckBox*>(u"Check2"_s))
            weighting = box->isChecked() && box->isEnabled();
    CalcSheetOptions options = currentCalcSheetOptions(inputDataType(), weighting, DefaultCellBackColor);
    // A running worksheet import keeps the data sheet hidden until it ends;
    // only the calculation sheet is drawn between its ticks.
    options.dataSheetStaysHidden = excelImportRunning();
    // The current cell stays, and so does its row's highlight: Edit and
    // Delete act on the row the user sees.
    CommandCalc->setEnabled(RebuildCalcSheet(*Grid1, *Grid2, options));
}

void MainWindow::CommandAccept_Click()
{
    const EntryVerdict verdict = checkTypedEntry(currentBoxes());
    if (!verdict.accepted) {
        showMessage(this, verdict.message);
        focusField(verdict.focus);
        return;
    }
    Grid1->setUpdatesEnabled(false);
    emptyBoxes(verdict);
    // A typed entry goes straight to its place, also while a worksheet
    // import appends its rows.
    catchUpImportCalcSheet();
    const bool importBatch = m_entryBatch;
    finishEntryBatch();
    appendEntry(verdict);
    if (importBatch)
        startEntryBatch();
    if (RowsChanged == 1) {
        RowsChanged = 0;
        for (int r = 1; r < Grid1->rows(); ++r)
            Grid1->setRowHeightTwips(r, 240);
    }
    Grid1->setCol(2);
    rebuildCalcSheet();
    Grid1->setUpdatesEnabled(true);
    markLineChanged();
    TextDose->setFocus();
}

void MainWindow::ValidateAndAddEntry()
{
    const EntryVerdict verdict = checkBulkEntry(currentBoxes()); // may throw
    if (!verdict.accepted) {
        // The sheet is in order before anyone sees it.
        if (m_entryBatch) {
            finishEntryBatch();
            startEntryBatch();
        }
        if (verdict.showSheetFirst) {
            // A bulk import hides the sheet while it works.
            catchUpImportCalcSheet();
            Grid1->show();
            repaint();
        }
        // A worksheet import's timer waits while the message is open.
        if (QTimer* timer = importTimer(); timer && excelImportRunning())
            timer->stop();
        showMessage(this, verdict.message);
        focusField(verdict.focus);
        RowRejected = 1;
        return;
    }
    emptyBoxes(verdict);
    appendEntry(verdict);
    markLineChanged();
}

void MainWindow::ClearDataSheet()
{
    emit lineCleared();
    CommandInf_form->setEnabled(false);
    CommandChgangeOptions->setEnabled(false);
    LineLabels& labels = shared().lineLabels;
    labels.FactorUnit.clear();
    labels.FactorName.clear();
    labels.LineAbbreviation.clear();
    FileTitle.clear();
    FilePath.clear();
    setWindowTitle(kTitle);
    TextDose->clear();
    Text1input->clear();
    Text2input->clear();
    // The next line's entries start as treated ones.
    {
        const QSignalBlocker quiet(CheckCo);
        CheckCo->setChecked(false);
    }

    Grid1->setRows(2);
    Grid1->setCols(3);
    m_entriesInOrder = true;
    m_entryBatch = false;
    ImportPath.clear();
    RowRejected = 0;
    Grid1->clearTexts();
    for (int r = 1; r < Grid1->rows(); ++r)
        for (int c = 2; c < Grid1->cols(); ++c)
            Grid1->setCellBackColor(r, c, DefaultCellBackColor);

    InfoSheet& info = shared().infoSheet;
    info.TreatmentName.clear();
    info.TreatedTarget.clear();
    info.ExperimentDate.clear();
    info.MoreInformation.clear();
    TextName->clear(); // its change handler runs when it held a name
    OldVersionFile = 0;

    Grid2->setCols(4);
    Grid2->setRows(2);
    Grid2->clearTexts();
    for (int r = 1; r < Grid2->rows(); ++r)
        for (int c = 1; c < Grid2->cols(); ++c)
            Grid2->setCellBackColor(r, c, DefaultCellBackColor);

    shared().DataChanged = false;
    CommandSave->setEnabled(false);
    CommandCalc->setEnabled(false);
    // No entry can be made until a line is laid out again (New Line OK or
    // a successful open).
    Picture1->setEnabled(false);
}

void closeWithTheLine(QWidget* tool)
{
    if (!tool)
        return;
    if (auto* main = qobject_cast<MainWindow*>(existingWindow(u"main"_s)))
        QObject::connect(main, &MainWindow::lineCleared, tool, &QWidget::close, Qt::UniqueConnection);
}

void MainWindow::MarkNewFile()
{
    FileTitle = u"New file"_s;
    setWindowTitle(u"Zem Line, New file"_s);
}

// --- Entry boxes ---------------------------------------------------------------

bool MainWindow::TextDose_KeyDown(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Right && TextDose->caretAtEnd()) || isEnter(e)) {
        Text1input->setFocus();
        return true;
    }
    return false;
}

bool MainWindow::Text1input_KeyDown(QKeyEvent* e)
{
    const bool secondShown = !Text2input->isHidden();
    if (e->key() == Qt::Key_Right && Text1input->caretAtEnd()) {
        if (secondShown)
            Text2input->setFocus();
        else
            CommandAccept->setFocus();
        return true;
    }
    if (isEnter(e)) {
        if (secondShown)
            Text2input->setFocus();
        else
            CommandAccept_Click();
        return true;
    }
    if (e->key() == Qt::Key_Left && Text1input->caretAtStart()) {
        TextDose->setFocus();
        return true;
    }
    return false;
}

bool MainWindow::Text2input_KeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Left && Text2input->caretAtStart()) {
        Text1input->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_Right && Text2input->caretAtEnd()) {
        CommandAccept->setFocus();
        return true;
    }
    if (isEnter(e)) {
        CommandAccept_Click();
        return true;
    }
    return false;
}

void MainWindow::EntryBox_LostFocus(DataEntryBox* box)
{
    if (m_checkingLeave || box->text().isEmpty())
        return;
    const std::optional<double> value = readNumber(box->text());
    if (!value) {
        m_checkingLeave = true;
        showMessage(this, invalidValueMessage());
        box->setFocus();
        m_checkingLeave = false;
        return;
    }
    if (box == TextDose && *value < 0)
        box->clear();
    else
        box->setText(plainText(*value));
}

void MainWindow::CheckCo_Click() { TextDose->setFocus(); }

void MainWindow::TextName_Change(const QString& text)
{
    markLineChanged();
    shared().infoSheet.TreatmentName = text;
}

void MainWindow::CommandEdit_Click()
{
    const int row = Grid1->row();
    if (!isEntryRow(row))
        return;
    TextDose->setText(generalText(Grid1->textMatrix(row, 1)));
    Text1input->setText(generalText(Grid1->textMatrix(row, 2)));
    if (!Text2input->isHidden())
        Text2input->setText(Grid1->textMatrix(row, 3));
    if (!CheckCo->isHidden())
        CheckCo->setChecked(Grid1->textMatrix(row, 0) == u"C"_s);
    Grid1->removeGridRow(row);
    rebuildCalcSheet();
    Text1input->setFocus();
    RowsChanged = 1;
    markLineChanged();
}

void MainWindow::CommandDel_Click()
{
    const int row = Grid1->row();
    if (!isEntryRow(row))
        return;
    const QString response = Grid1->textMatrix(row, shared().dataSheetLayout.ResponseColumn);
    const Answer answer = prompts().messageWithDefault(
        this, u"Do you want to delete the selected row with the response value "_s + response + u"?"_s,
        Buttons::OkCancel, Icon::Question, QString(), Answer::Cancel);
    if (answer == Answer::Ok) {
        Grid1->removeGridRow(row);
        rebuildCalcSheet();
        RowsChanged = 1;
        markLineChanged();
    }
    TextDose->setFocus();
}

} // namespace zem

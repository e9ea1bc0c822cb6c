// The main window's import: the Import button with its two phases, the text
// import and the row-by-row worksheet import.

#include "linedata/mainwindow.h"

#include "linedata/datasheet.h"
#include "linedata/exceloptions.h"
#include "linedata/readerlimits.h"
#include "linedata/textimport.h"
#include "linedata/worksheetrow.h"
#include "platform/grid.h"
#include "platform/prompts.h"
#include "platform/workbook.h"
#include "shared/commandchannel.h"
#include "shared/records.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace zem {

// The workbook of a running worksheet import and the path it was started
// for: when the line is cleared or replaced meanwhile, the path no longer
// matches and the import stops.
struct ExcelImportRun {
    Workbook workbook;
    QString path;
    int rowsSinceRebuild = 0; // entries added since the calculation sheet was last rebuilt
};

namespace {

const QString kImportTitle = QStringLiteral("Import data from Text or Excel file");
const QString kImportFilter =
    QStringLiteral("Excel Files (*.xls;*.xlsx;*.ods)|*.xls;*.xlsx;*.ods|Text Files (*.txt)|*.txt");

enum class ImportKind { Text, Workbook, Unknown };

// Only the end of the name decides, letter case included.
ImportKind importKindOf(const QString& path)
{
    if (path.endsWith(QStringLiteral("txt")))
        return ImportKind::Text;
    if (path.endsWith(QStringLiteral("xls")) || path.endsWith(QStringLiteral("xlsx"))
        || path.endsWith(QStringLiteral("ods")))
        return ImportKind::Workbook;
    return ImportKind::Unknown;
}

bool hasTwoValues(int inputDataType) { return inputDataType != 2; }

// The entries of the data sheet: its rows without the header and input row.
int entryRows(const Grid& sheet) { return std::max(0, sheet.rows() - 2); }

// The entry boxes as plain line edits.
struct EntryBoxWidgets {
    QLineEdit* dose = nullptr;
    QLineEdit* value1 = nullptr;
    QLineEdit* value2 = nullptr;

    explicit EntryBoxWidgets(const QWidget* window)
        : dose(window->findChild<QLineEdit*>(QStringLiteral("TextDose")))
        , value1(window->findChild<QLineEdit*>(QStringLiteral("Text1input")))
        , value2(window->findChild<QLineEdit*>(QStringLiteral("Text2input")))
    {
    }
};

// An error that ends a worksheet import: its text and number.
struct ImportTickError {
    QString text;
    int number = 0;
};

// The number the conversion error of the entry check is reported with.
constexpr int kTypeMismatch = 13;

// A rebuild of the calculation sheet reads every entry of the line. While a
// worksheet import runs, the sheet is rebuilt after each row as long as the
// line is small, and then once the rows added since the last rebuild make up
// this share of the line's entries (1 in 32): each row's part of the work
// stays the same however long the line grows, and only the timer's tick
// sets the pace. The end of the import rebuilds it in any case.
constexpr int kImportRebuildShare = 32;

} // namespace

void MainWindow::setUpImport()
{
    connect(CommandImport, &QToolButton::clicked, this, [this] { CommandImport_Click(); });
    if (QTimer* timer = importTimer()) {
        timer->setInterval(10);
        // A row every 10 ms as the import promises, not up to a
        // millisecond or two later as a coarse timer may fire.
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    }
    CommandChannel& channel = commandChannel(QStringLiteral("MainCommand"));
    channel.on(QStringLiteral("3"), [this] { StartExcelImport(); });
    channel.on(QStringLiteral("4"), [this] { ResumeImport(); });
}

QTimer* MainWindow::importTimer() const
{
    return findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
}

bool MainWindow::excelImportRunning() const { return m_excelImport != nullptr; }

// --- The Import button -----------------------------------------------------------

void MainWindow::ResumeImport()
{
    PendingAction = 1;
    CommandImport_Click();
}

void MainWindow::CommandImport_Click()
{
    if (PendingAction == 0) {
        // First phase: a new line, whose New Line dialog resumes the import.
        shared().importState.ImportPending = true;
        CommandNew_Click();
        return;
    }
    PendingAction = 0;

    FileDialogRequest request;
    request.title = kImportTitle;
    request.filter = kImportFilter;
    request.filterIndex = ImportFilterIndex;
    if (!prompts().openFile(this, request))
        return; // the new, empty line stays
    ImportPath = request.fileName;
    ImportFilterIndex = request.filterIndex;

    switch (importKindOf(ImportPath)) {
    case ImportKind::Text:
        ImportTextFile();
        break;
    case ImportKind::Workbook:
        showExcelOptions(this);
        break;
    case ImportKind::Unknown:
        showMessage(this, QStringLiteral("Can not open this type of files"));
        break;
    }
}

// --- Text import -------------------------------------------------------------------

void MainWindow::ImportTextFile()
{
    const bool perTreatment = !CheckCo->isHidden();
    const bool twoValues = hasTwoValues(inputDataType());
    const TextImportResult read = readTextImportFile(ImportPath, perTreatment, twoValues);
    // A file the reader refuses (missing, not a regular file such as a
    // folder, a pipe or a device, too large, not readable): its reason is
    // shown and nothing is imported.
    if (read.fileMissing || read.openError) {
        showMessage(this, read.openError.value_or(QStringLiteral("File not found")));
        return;
    }

    const EntryBoxWidgets boxes(this);
    bool refused = false;
    bool full = read.stop == TextImportResult::Stop::EntryLimit;
    startEntryBatch();
    for (const TextImportRecord& record : read.records) {
        if (entryRows(*Grid1) >= MaxLineEntries) {
            full = true;
            break;
        }
        CheckCo->setChecked(false);
        boxes.dose->setText(record.dose);
        boxes.value1->setText(record.value1);
        if (twoValues)
            boxes.value2->setText(record.value2);
        if (perTreatment && record.control)
            CheckCo->setChecked(true);
        try {
            ValidateAndAddEntry();
        } catch (const EntryConversionError&) {
            refused = true;
            break;
        }
        if (RowRejected == 1) {
            refused = true;
            break;
        }
    }
    finishEntryBatch();

    boxes.dose->clear();
    boxes.value1->clear();
    if (!boxes.value2->isHidden())
        boxes.value2->clear();
    CheckCo->setChecked(false);
    CommandInf_form->setEnabled(true);
    CommandChgangeOptions->setEnabled(true);
    RowRejected = 0;
    rebuildCalcSheet();

    // A record that could not be read is reported once the records before
    // it are in the sheet.
    if (!refused && full)
        showMessage(this, entryLimitMessage());
    else if (!refused && read.stopped())
        showMessage(this, textImportStoppedMessage(read.stoppedAtRecord));
}

// --- Worksheet import ----------------------------------------------------------

void MainWindow::StartExcelImport()
{
    const ImportState& state = shared().importState;
    ExcelRow = worksheetFirstRow(state.ExcelHeaderRow);
    Grid1->hide();
    auto run = std::make_shared<ExcelImportRun>();
    run->path = ImportPath;
    run->workbook.open(ImportPath); // a failure shows at the first tick
    m_excelImport = run;
    // The sheet is hidden while the rows come in: each goes to the end and
    // the rows are put in order when the calculation sheet is rebuilt, not
    // moved one by one through a growing sheet.
    startEntryBatch();
    if (QTimer* timer = importTimer())
        timer->start(10);
}

void MainWindow::catchUpImportCalcSheet()
{
    if (!m_excelImport || m_excelImport->rowsSinceRebuild == 0)
        return;
    m_excelImport->rowsSinceRebuild = 0;
    if (m_entryBatch) {
        finishEntryBatch();
        startEntryBatch();
    }
    rebuildCalcSheet();
}

void MainWindow::endExcelImport()
{
    if (QTimer* timer = importTimer())
        timer->stop();
    // The sheets are whole before they are shown.
    catchUpImportCalcSheet();
    finishEntryBatch();
    m_excelImport.reset();
    CheckCo->setChecked(false);
    Grid1->show();
    CommandInf_form->setEnabled(true);
    CommandChgangeOptions->setEnabled(true);
    repaint();
}

void MainWindow::Timer1_Timer()
{
    // The timer keeps its 10 ms beat while the rows are read (a row's work
    // does not push the next row back). It is stopped when the import ends
    // and before any message a tick shows, so that no tick runs while a
    // box is open.
    QTimer* timer = importTimer();
    if (!m_excelImport) {
        if (timer)
            timer->stop();
        return;
    }
    if (ImportPath != m_excelImport->path) {
        if (timer)
            timer->stop();
        // The line was cleared or replaced while the import ran.
        m_excelImport.reset();
        Grid1->show();
        return;
    }

    const bool perTreatment = !CheckCo->isHidden();
    const bool twoValues = hasTwoValues(inputDataType());
    const QString sheet = shared().importState.ExcelSheetName;
    try {
        const EntryBoxWidgets boxes(this);
        const WorksheetRow row = readWorksheetRow(m_excelImport->workbook, sheet, ExcelRow, perTreatment, twoValues);
        if (row.error)
            throw ImportTickError{row.error->text, row.error->number};

        CheckCo->setChecked(false);
        if (perTreatment && row.control)
            CheckCo->setChecked(true);

        if (row.complete() && entryRows(*Grid1) >= MaxLineEntries) {
            // The line is full: the rows so far stay, this one and the rest
            // are not read.
            endExcelImport();
            showMessage(this, entryLimitMessage());
            rebuildCalcSheet();
            return;
        }
        if (row.complete()) {
            boxes.dose->setText(row.dose);
            boxes.value1->setText(row.value1);
            if (twoValues)
                boxes.value2->setText(row.value2);
            try {
                ValidateAndAddEntry();
            } catch (const EntryConversionError& e) {
                throw ImportTickError{QString::fromLatin1(e.what()), kTypeMismatch};
            }
            const bool refused = RowRejected == 1;
            if (refused) {
                endExcelImport(); // the validation's message has been shown
                rebuildCalcSheet();
            } else if (++m_excelImport->rowsSinceRebuild * kImportRebuildShare >= entryRows(*Grid1)) {
                catchUpImportCalcSheet();
            }
            RowRejected = 0;
            ++ExcelRow;
            return;
        }

        // The data ends here: quietly at an empty row, with a message at a
        // row with an empty cell among filled ones.
        endExcelImport();
        if (row.filledCells > 0)
            showMessage(this, QStringLiteral("Zem Line can't continue importing data\nthere is an empty cell in row no. ")
                                  + QString::number(ExcelRow));
        rebuildCalcSheet();
    } catch (const ImportTickError& error) {
        if (timer)
            timer->stop();
        m_excelImport.reset();
        ClearDataSheet();
        Grid1->show();
        repaint();
        showMessage(this, QStringLiteral("An error occurred when opening this file.\n") + error.text
                              + QStringLiteral("\n") + QString::number(error.number));
    }
}

} // namespace zem

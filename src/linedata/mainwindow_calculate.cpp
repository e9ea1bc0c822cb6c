// Calculate and the comparison run's silent fit: the main window's side of
// the probit line fit. The computation itself is statistics/linefit.h; here
// the window reads the sheet and the options, keeps its own state right on
// every way out, and hands the line over to the results window.

#include "linedata/calculateline.h"
#include "linedata/mainwindow.h"
#include "platform/grid.h"
#include "platform/prompts.h"
#include "shared/handover.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QComboBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

ResultsWindowWriter& writerSlot()
{
    static ResultsWindowWriter writer;
    return writer;
}

const QString kResultsWindow = u"OutPut"_s;

// What the fit reads of the line's options: the layout from the shared
// DataSheetLayout, the alpha level from the New Line dialog's list position
// (0 "0.10", 1 "0.05", 2 "0.01"; the dialog's own default, 0.05, while it
// does not exist) and the file title for the results window's caption.
LineFitOptions fitOptions(const MainWindow& main)
{
    LineFitOptions options;
    options.controlPerTreatment = shared().dataSheetLayout.ControlPerTreatmentMode;
    options.alphaIndex = 1;
    if (QWidget* dialog = existingWindow(u"FileOptions"_s))
        if (auto* alpha = dialog->findChild<QComboBox*>(u"Combo7"_s))
            if (alpha->currentIndex() >= 0)
                options.alphaIndex = alpha->currentIndex();
    options.fileTitle = main.FileTitle;
    options.acceptReverseSlope = false;
    return options;
}

// The results window, created hidden on first use, with the caption of the
// line being fitted. Null where the program has no results window.
QWidget* loadResultsWindow(const LineFitResult& result)
{
    QWidget* results = window(kResultsWindow);
    if (results)
        results->setWindowTitle(result.caption);
    return results;
}

// The calculation sheet is hidden while the fit reads it and shown again on
// every way out.
class SheetHiddenDuringFit {
public:
    explicit SheetHiddenDuringFit(QWidget* sheet)
        : m_sheet(sheet)
    {
        m_sheet->hide();
    }
    ~SheetHiddenDuringFit() { m_sheet->show(); }
    SheetHiddenDuringFit(const SheetHiddenDuringFit&) = delete;
    SheetHiddenDuringFit& operator=(const SheetHiddenDuringFit&) = delete;

private:
    QWidget* m_sheet;
};

} // namespace

void setResultsWindowWriter(ResultsWindowWriter writer) { writerSlot() = std::move(writer); }

const ResultsWindowWriter& resultsWindowWriter() { return writerSlot(); }

std::vector<FitDoseRow> fitRowsOfCalcSheet(const Grid& calcSheet, bool perTreatment)
{
    std::vector<FitDoseRow> rows;
    const int last = calcSheet.cols() - 1;
    const int first = perTreatment ? 1 : 2;
    if (last < 1)
        return rows;
    const QColor red(255, 0, 0);
    for (int r = first; r < calcSheet.rows(); ++r) {
        FitDoseRow row;
        row.dose = calcSheet.textMatrix(r, 0);
        row.total = calcSheet.textMatrix(r, 1);
        if (last >= 2)
            row.response = calcSheet.textMatrix(r, 2);
        if (perTreatment && last >= 4)
            row.control = calcSheet.textMatrix(r, 3);
        row.corrected = calcSheet.textMatrix(r, last);
        row.rejected = calcSheet.cellForeColor(r, last) == red;
        rows.push_back(row);
    }
    return rows;
}

void MainWindow::CommandCalc_Click()
{
    catchUpImportCalcSheet();
    SheetHiddenDuringFit sheetHidden(Grid2);
    const std::vector<FitDoseRow> rows =
        fitRowsOfCalcSheet(*Grid2, shared().dataSheetLayout.ControlPerTreatmentMode);
    LineFitOptions options = fitOptions(*this);
    LineFitResult result = CalculateLine(rows, options);

    // Refused for its sheet (rejected values, a dose with controls only):
    // nothing is loaded or disabled.
    if (!result.lineStarted) {
        Grid2->show();
        prompts().message(this, result.message, Buttons::Ok);
        return;
    }

    // From here to the end the main window is disabled, so no second
    // Calculate can start; its message boxes have no parent, since a box
    // owned by a disabled window could not be answered.
    setEnabled(false);
    QWidget* results = loadResultsWindow(result);
    if (result.status == LineFitStatus::ReverseSlopeQuestion) {
        if (prompts().messageWithDefault(nullptr, result.message, Buttons::YesNo, Icon::None, QString(),
                                         Answer::Yes) != Answer::Yes) {
            Grid2->show();
            setEnabled(true);
            return;
        }
        options.acceptReverseSlope = true;
        result = CalculateLine(rows, options);
    }
    if (!result.fitted()) {
        prompts().message(nullptr, result.message, Buttons::Ok);
        Grid2->show();
        setEnabled(true);
        return;
    }

    // Hand-over: the results window fills its tables while hidden, then
    // takes this window's place.
    if (const ResultsWindowWriter& write = resultsWindowWriter(); write && results)
        write(result);
    Grid2->show();
    setEnabled(true);
    if (results)
        showInPlaceOf(*this, *results);
}

void MainWindow::CalculateLineSilently()
{
    // Fewer than three dose groups: Calculate is disabled and the line is
    // refused before anything is read.
    if (!CommandCalc->isEnabled()) {
        BatchStatus& batch = shared().batchStatus;
        batch.BatchFailed = 1;
        batch.BatchMessage = u"Can't calculate "_s + batch.BatchLineName;
        return;
    }
    const std::vector<FitDoseRow> rows =
        fitRowsOfCalcSheet(*Grid2, shared().dataSheetLayout.ControlPerTreatmentMode);
    const LineFitResult result = zem::CalculateLineSilently(rows, fitOptions(*this));
    if (!result.lineStarted)
        return;
    QWidget* results = loadResultsWindow(result);
    if (!result.fitted())
        return;
    // The results window builds its tables while hidden and stays so.
    if (const ResultsWindowWriter& write = resultsWindowWriter(); write && results)
        write(result);
}

} // namespace zem

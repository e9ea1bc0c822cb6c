// The main window's file commands: Open, Save and the readers that make a
// data file the current line (the current layout and the older version-1
// layout). New, the save-changes question and closing live with the window
// itself; Save is what they run on a Yes.

#include "linedata/mainwindow.h"

#include "linedata/datasheet.h"
#include "linedata/defaultsfile.h"
#include "linedata/fileoptions.h"
#include "linedata/linedatafile.h"
#include "linedata/readerlimits.h"
#include "linedata/savename.h"
#include "linedata/savequestions.h"
#include "linedata/version1file.h"
#include "platform/grid.h"
#include "platform/prompts.h"
#include "shared/commandchannel.h"
#include "shared/handover.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <exception>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace zem {

namespace {

const QString kFileFilter = u"Zem Line files (*.zem)|*.zem"_s;

QString openErrorMessage(const QString& error) { return u"An error occurred while opening this file.\n"_s + error; }
QString saveErrorMessage(const QString& error) { return u"An error occurred while saving this file.\n"_s + error; }
QString invalidPropertyValue() { return u"Invalid property value"_s; }

template <typename W>
W* optionsControl(FileOptions* dialog, const char* name)
{
    return dialog ? dialog->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

// The entry boxes as plain line edits (their own class belongs to the
// window's entry row).
QLineEdit* entryBox(const QWidget* window, const char* name)
{
    return window->findChild<QLineEdit*>(QString::fromLatin1(name));
}

} // namespace

// Writes the options of a version-1 file into the New Line dialog's
// controls, in the order of that layout: data type, the two units, the
// level of t, the weighting, the factor, then the customised factor's
// fields. Each control's own behaviour runs as if the user had set it.
// "Always use last state" is not in that layout and keeps its value.
// Returns the error's text, changing nothing, when a control cannot take
// a value.
std::optional<QString> putVersion1Options(FileOptions* dialog, const Version1Options& o)
{
    auto* dataType = optionsControl<QComboBox>(dialog, "ComboDataType");
    auto* unit1 = optionsControl<QComboBox>(dialog, "ComboUnit1");
    auto* unit2 = optionsControl<QComboBox>(dialog, "ComboUnit2");
    auto* alpha = optionsControl<QComboBox>(dialog, "Combo7");
    auto* weighting = optionsControl<QCheckBox>(dialog, "Check2");
    auto* tabs = optionsControl<QTabWidget>(dialog, "Tab1");
    auto* factorType = optionsControl<QComboBox>(dialog, "Combo5");
    auto* abbreviation = optionsControl<QComboBox>(dialog, "Combo6");
    auto* customUnit = optionsControl<QLineEdit>(dialog, "Text5");
    auto* controlEach = optionsControl<QCheckBox>(dialog, "Check3");
    if (!dataType || !unit1 || !unit2 || !alpha || !weighting || !tabs || !factorType || !abbreviation
        || !customUnit || !controlEach)
        return u"The line options dialog is not available."_s;

    // Whether the dialog can take them is a question of the options alone.
    const QString problem = lineOptionsProblem(version1LineOptions(o, dialog->options()));
    if (!problem.isEmpty())
        return problem;
    if (o.InputDataType >= dataType->count())
        return invalidPropertyValue();
    const int alphaIndex = alpha->findText(o.Alpha);
    if (alphaIndex < 0)
        return invalidPropertyValue();

    dataType->setCurrentIndex(o.InputDataType);
    unit1->setEditText(o.Unit1);
    unit2->setEditText(o.Unit2);
    alpha->setCurrentIndex(alphaIndex);
    FileOptions::setCheckValue(weighting, o.ReplicatesWeighting);
    if (o.FactorCode >= 1 && o.FactorCode <= 3) {
        tabs->setCurrentIndex(0);
        const char* names[] = {"Option1", "Option2", "Option3"};
        if (auto* option = optionsControl<QRadioButton>(dialog, names[o.FactorCode - 1]))
            option->click(); // chosen as the user would, caption flash included
    } else if (o.FactorCode == 4) {
        tabs->setCurrentIndex(1);
    }
    factorType->setEditText(o.FactorType);
    abbreviation->setEditText(o.Abbreviation);
    customUnit->setText(o.CustomUnit);
    FileOptions::setCheckValue(controlEach, o.ControlEachTreatment);
    return std::nullopt;
}

void MainWindow::setUpFileCommands()
{
    connect(CommandOpen, &QToolButton::clicked, this, &MainWindow::CommandOpen_Click);
    saveCommand = [this] { CommandSave_Click(); };
    connect(CommandRelative, &QToolButton::clicked, this, &MainWindow::CommandRelative_Click);
}

// --- The comparison of saved lines -----------------------------------------------

void MainWindow::CommandRelative_Click()
{
    if (!AskSaveChanges(PendingRelative))
        return;
    QWidget* rtvin = zem::window(u"rtvin"_s);
    if (!rtvin)
        return;
    // The relative toxicity window takes this window's place and at once
    // asks for the files to compare; the current line stays here, hidden.
    showInPlaceOf(*this, *rtvin);
    commandChannel(u"RtvinCommand"_s).send(u"2"_s);
}

// --- Open ------------------------------------------------------------------------

namespace {

void releaseFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

void MainWindow::CommandOpen_Click()
{
    if (!AskSaveChanges(PendingOpen))
        return;
    FileDialogRequest request;
    request.title = u"Open Zem Line file"_s;
    request.filter = kFileFilter;
    if (!prompts().openFile(this, request))
        return;
    const QString path = request.fileName;
    const QString title = QFileInfo(path).fileName();
    QString error;
    if (ReadLineDataFile(path, title, &error)) {
        // The file's text and its parsed rows are gone now that the sheet
        // holds the line: the room they took goes back to the system.
        releaseFreeMemory();
        return;
    }
    Grid1->show();
    showMessage(this, openErrorMessage(error));
    ClearDataSheet();
}

bool MainWindow::ReadLineDataFile(const QString& path, const QString& title, QString* error)
{
    auto fail = [&](const QString& text) {
        Grid1->show();
        if (error)
            *error = text;
        return false;
    };

    ClearDataSheet();
    EntriesRefusedOnReading = 0;
    Grid1->hide();
    LineDataReadResult read = readLineDataFile(path);
    if (read.status == LineDataReadResult::OlderVersion) {
        Grid1->show();
        showMessage(this, OlderVersionNotice(title));
        ReadVersion1File(path, title);
        return true;
    }
    if (!read.ok())
        return fail(read.error);

    const LineDataFile& file = read.file;
    FileOptions* options = FileOptions::instance();
    if (!options)
        return fail(u"The line options dialog is not available."_s);
    if (!options->setOptions(file.options))
        return fail(lineOptionsProblem(file.options));
    // Applied as the New Line dialog's OK applies them: the sheet is laid
    // out for the data type and the line is marked as a new file.
    commandChannel(u"FileOptionsCommand"_s).send(u"1"_s);

    fillDataSheet(*Grid1, std::move(read.file.sheet), DefaultCellBackColor);
    m_entriesInOrder = entriesInSortOrder();
    shared().infoSheet = file.info;

    FileTitle = title;
    setWindowTitle(u"Zem Line, "_s + title);
    FilePath = path;

    CommandInf_form->setEnabled(true);
    CommandChgangeOptions->setEnabled(true);
    TextName->setEnabled(true);
    TextName->setText(file.info.TreatmentName);
    rebuildCalcSheet();

    Grid1->show();
    CommandSave->setEnabled(false);
    shared().DataChanged = false;
    return true;
}

void MainWindow::ReadVersion1File(const QString& path, const QString& title)
{
    auto fail = [this](const QString& text) {
        ClearDataSheet();
        Grid1->show();
        showMessage(this, openErrorMessage(text));
    };

    const Version1ReadResult read = readVersion1File(path);
    if (!read.ok()) {
        fail(read.error);
        return;
    }
    const Version1File& file = *read.file;

    if (const auto problem = putVersion1Options(FileOptions::instance(), file.options)) {
        fail(*problem);
        return;
    }
    commandChannel(u"FileOptionsCommand"_s).send(u"1"_s);
    shared().infoSheet = file.info;

    QLineEdit* dose = entryBox(this, "TextDose");
    QLineEdit* value1 = entryBox(this, "Text1input");
    QLineEdit* value2 = entryBox(this, "Text2input");
    const bool twoValues = inputDataType() != 2;
    // One block, pair by pair, entry by entry, through the validation of
    // the bulk entry. A refused entry has shown its message and is left
    // out; an entry that cannot be converted at all stops the reading.
    // A line holds no more entries than a data file can store: a file whose
    // kept entries go beyond that stops there, keeping the entries before.
    const bool overLimit = version1KeptEntries(file, currentBoxes(), MaxLineEntries) > MaxLineEntries;
    bool full = false;
    auto convert = [&](const TextBlock& block, int firstRow, bool control) -> std::optional<QString> {
        if (full)
            return std::nullopt;
        std::optional<QString> raised;
        const Version1Conversion conversion =
            version1Entries(block, firstRow, twoValues, [&](const Version1Entry& entry) {
                if (overLimit && Grid1->rows() - 2 >= MaxLineEntries) {
                    full = true;
                    return false;
                }
                CheckCo->setChecked(control);
                dose->setText(entry.dose);
                value1->setText(entry.value1);
                value2->setText(entry.value2);
                try {
                    ValidateAndAddEntry();
                } catch (const std::exception& e) {
                    raised = QString::fromUtf8(e.what());
                    return false;
                }
                return true;
            });
        return raised ? raised : conversion.error;
    };

    CheckCo->setChecked(false);
    startEntryBatch();
    std::optional<QString> problem = convert(file.treated, Version1TreatedFirstRow, false);
    // The control block counts only where each dose has its own control;
    // with a common control its entries are the treated block's "control"
    // pairs.
    if (!problem && shared().dataSheetLayout.ControlPerTreatmentMode)
        problem = convert(file.control, Version1ControlFirstRow, true);
    finishEntryBatch();
    CheckCo->setChecked(false);
    if (problem) {
        fail(*problem);
        return;
    }
    // A refused entry leaves its values in the boxes, and percentages leave
    // the unused second box filled out of sight. The line holds what was
    // accepted; nothing of the file stays behind to be taken for typing.
    dose->clear();
    value1->clear();
    value2->clear();

    FileTitle = title;
    setWindowTitle(u"Zem Line, "_s + title);
    FilePath = path;

    TextName->setEnabled(true);
    TextName->setText(file.info.TreatmentName);
    CommandInf_form->setEnabled(true);
    CommandChgangeOptions->setEnabled(true);
    rebuildCalcSheet();
    Grid1->show();

    OldVersionFile = 1;
    shared().DataChanged = false;
    // The Save button stays as the entries and the name left it, so the
    // converted line can be saved at once. A line that lost entries on the
    // way is not written over its original without a name being chosen.
    EntriesRefusedOnReading = RowRejected == 1 || full ? 1 : 0;
    if (full)
        showMessage(this, entryLimitMessage());
}

// --- Save ------------------------------------------------------------------------

void MainWindow::abandonSave()
{
    PendingAction = 0;
    shared().importState.ImportPending = false;
    EndAfterSave = 0;
}

void MainWindow::CommandSave_Click()
{
    QLineEdit* dose = entryBox(this, "TextDose");
    if (!entryBox(this, "Text1input")->text().isEmpty() || !entryBox(this, "Text2input")->text().isEmpty()) {
        const Answer answer = prompts().messageWithDefault(
            this,
            u"You still have a data in input cells\n"_s
            u"Data in input cells will not be included in the file.\n"_s
            u"Do you want to continue and ignore these data?"_s,
            Buttons::OkCancel, Icon::None, QString(), Answer::Cancel);
        if (answer != Answer::Ok) {
            abandonSave();
            dose->setFocus();
            return;
        }
    }

    // What a save that fails while writing gives back: the line keeps its
    // name, caption and changed state, so a name chosen for the failed write
    // is asked for again at the next Save.
    const QString earlierPath = FilePath;
    const QString earlierTitle = FileTitle;
    const QString earlierCaption = windowTitle();
    const int earlierRefused = EntriesRefusedOnReading;

    if (FilePath.isEmpty() || EntriesRefusedOnReading == 1) {
        FileDialogRequest request;
        request.title = u"Save Zem Line file"_s;
        request.filter = kFileFilter;
        request.fileName = proposedFileName(shared().infoSheet.TreatmentName);
        for (;;) {
            if (!prompts().saveFile(this, request)) {
                abandonSave();
                return;
            }
            // The saved name ends with the data file's extension.
            request.fileName = withTypeExtension(request.fileName, kFileFilter, request.filterIndex);
            // A name its folder cannot hold changes nothing: the dialog
            // shows it again, to be shortened.
            if (refuseTooLongName(this, request.fileName))
                continue;
            FilePath = request.fileName;
            FileTitle = QFileInfo(FilePath).fileName();
            EntriesRefusedOnReading = 0;
            if (!ConfirmOverwrite(this, FilePath)) {
                FilePath.clear();
                FileTitle = u"New file"_s;
                EndAfterSave = 0;
                dose->setFocus();
                continue; // the dialog again, showing the name just chosen
            }
            setWindowTitle(u"Zem Line, "_s + FileTitle);
            break;
        }
    }

    catchUpImportCalcSheet(); // the rows of a running worksheet import in their order
    const LineOptions options = FileOptions::instance()->options();
    if (const auto error = WriteLineDataFile(FilePath, options, *Grid1, shared().infoSheet)) {
        FilePath = earlierPath;
        FileTitle = earlierTitle;
        setWindowTitle(earlierCaption);
        EntriesRefusedOnReading = earlierRefused;
        abandonSave();
        Grid1->show();
        showMessage(this, saveErrorMessage(*error));
        return;
    }

    shared().DataChanged = false;
    CommandSave->setEnabled(false);
    OldVersionFile = 0;
    EntriesRefusedOnReading = 0;
    if (PendingAction == PendingNew) {
        PendingAction = 0;
        CommandNew_Click();
    } else if (PendingAction == PendingOpen) {
        PendingAction = 0;
        CommandOpen_Click();
    } else if (PendingAction == PendingRelative) {
        PendingAction = 0;
        CommandRelative_Click();
    }
    if (EndAfterSave == 1) {
        EndAfterSave = 0;
        if (endProgram)
            endProgram();
    }
}

} // namespace zem

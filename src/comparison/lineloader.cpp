/*
 * Loads a saved line file into the main window's controls for a comparison run, and reports a
 * failure only through the shared BatchStatus, which the caller checks afterwards. LoadLineFile
 * reads the file and applies its options through FileOptions, then sends FileOptionsCommand "1",
 * fills the data sheet and information sheet, and sends MainCommand "5". A file reported as an
 * older version goes to LoadVersion1LineFile instead. That function pushes each entry through the
 * main window's own text boxes and MainCommand "8", so the window's validation decides what is
 * kept.
 */
#include "lineloader.h"

#include "linedata/defaultsfile.h"
#include "linedata/fileoptions.h"
#include "linedata/linedatafile.h"
#include "linedata/mainwindow.h"
#include "linedata/readerlimits.h"
#include "linedata/version1file.h"
#include "platform/grid.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <exception>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

void mainCommand(const QString& code) { commandChannel(u"MainCommand"_s).send(code); }

// The message starts from BatchLineName, so the caller must set it before loading. The message
// replaces any earlier one rather than adding to it.
void fail(const QString& error)
{
    BatchStatus& batch = shared().batchStatus;
    batch.BatchMessage = u"An error occurred while opening "_s + batch.BatchLineName + u"\n"_s + error;
    batch.BatchFailed = 1;
}

// Gives null when either window "main" or its named child is missing; callers turn that into the
// unavailable() message.
template <typename W>
W* mainControl(const char* name)
{
    QWidget* main = window(u"main"_s);
    return main ? main->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

QString unavailable() { return u"The line options dialog is not available."_s; }

} // namespace

void LoadLineFile(const QString& path)
{
    // Sent before the file is read, whichever version it turns out to be, so the version-1 path
    // also gets it first.
    mainCommand(u"1"_s);
    LineDataReadResult read = readLineDataFile(path);
    // The older file is read a second time, from `path`, by the version-1 reader.
    if (read.status == LineDataReadResult::OlderVersion) {
        LoadVersion1LineFile(path);
        return;
    }
    if (!read.ok()) {
        fail(read.error);
        return;
    }
    const LineDataFile& file = read.file;
    FileOptions* options = FileOptions::instance();
    Grid* sheet = mainControl<Grid>("Grid1");
    // Both lookups are checked before any option is applied, so a missing control changes no
    // options.
    if (!options || !sheet) {
        fail(unavailable());
        return;
    }
    if (!options->setOptions(file.options)) {
        fail(lineOptionsProblem(file.options));
        return;
    }
    commandChannel(u"FileOptionsCommand"_s).send(u"1"_s);
    // The sheet is moved out of read.file. `file` refers to that same object and is used
    // afterwards only for its info member.
    fillDataSheet(*sheet, std::move(read.file.sheet));
    shared().infoSheet = file.info;
    mainCommand(u"5"_s);
}

void LoadVersion1LineFile(const QString& path)
{
    // MainCommand "1" is sent again before every version-1 failure is recorded.
    auto failAndClear = [](const QString& error) {
        mainCommand(u"1"_s);
        fail(error);
    };
    const Version1ReadResult read = readVersion1File(path);
    if (!read.ok()) {
        failAndClear(read.error);
        return;
    }
    const Version1File& file = *read.file;
    if (const auto problem = putVersion1Options(FileOptions::instance(), file.options)) {
        failAndClear(*problem);
        return;
    }
    commandChannel(u"FileOptionsCommand"_s).send(u"1"_s);

    auto* dose = mainControl<QLineEdit>("TextDose");
    auto* value1 = mainControl<QLineEdit>("Text1input");
    auto* value2 = mainControl<QLineEdit>("Text2input");
    auto* control = mainControl<QCheckBox>("CheckCo");
    if (!dose || !value1 || !value2 || !control) {
        failAndClear(unavailable());
        return;
    }
    // Only InputDataType 2 takes one value per entry; every other type fills both value boxes.
    const bool twoValues = file.options.InputDataType != 2;
    // A line past the most entries a line holds is refused whole rather
    // than compared on part of its data; the entries it would keep are
    // counted before any goes into the sheet.
    EntryBoxes layout;
    layout.inputDataType = file.options.InputDataType;
    layout.controlBoxShown = shared().dataSheetLayout.ControlPerTreatmentMode;
    layout.factorName = shared().lineLabels.FactorName;
    if (version1KeptEntries(file, layout, MaxLineEntries) > MaxLineEntries) {
        failAndClear(QStringLiteral("The file holds more than 32,765 entries, the most a line can hold."));
        return;
    }
    // Each replicate through the main window's own validation; a refused
    // entry is left out and the reading goes on.
    std::optional<QString> stop;
    // For each entry, the three boxes are filled and then MainCommand "8" is sent. An exception
    // from it is kept in `stop` and ends the block by returning false. `stop` is shared by both
    // blocks and wins over the conversion's own error.
    auto add = [&](const TextBlock& block, int firstRow) -> std::optional<QString> {
        const Version1Conversion conversion =
            version1Entries(block, firstRow, twoValues, [&](const Version1Entry& entry) {
                dose->setText(entry.dose);
                value1->setText(entry.value1);
                value2->setText(entry.value2);
                try {
                    mainCommand(u"8"_s);
                } catch (const std::exception& e) {
                    stop = QString::fromUtf8(e.what());
                    return false;
                }
                return true;
            });
        return stop ? stop : conversion.error;
    };
    // CheckCo is false while the treated block goes in, true only during the control block, and
    // false again afterwards.
    control->setChecked(false);
    std::optional<QString> problem = add(file.treated, Version1TreatedFirstRow);
    // The control block is read only when the treated block raised no problem and the layout has
    // ControlPerTreatmentMode set.
    if (!problem && shared().dataSheetLayout.ControlPerTreatmentMode) {
        control->setChecked(true);
        problem = add(file.control, Version1ControlFirstRow);
        control->setChecked(false);
    }
    // The boxes are emptied before any failure is reported, so no entry's text is left behind.
    dose->clear();
    value1->clear();
    value2->clear();
    if (problem) {
        failAndClear(*problem);
        return;
    }
    mainCommand(u"5"_s);
}

} // namespace zem

/*
 * Builds the "Excel options" dialog in twips and fills its column hint from the New Line dialog's
 * current data type and the shared line labels. On OK it writes the sheet name and the header flag
 * to the shared import state and then sends "3" on MainCommand. showExcelOptions is the entry
 * point: it creates the dialog, writes the hint, and opens it over the opener. WA_DeleteOnClose
 * makes each close destroy the dialog object.
 */
#include "linedata/exceloptions.h"
#include "platform/desktop.h"

#include "linedata/fileoptions.h"
#include "platform/prompts.h"
#include "platform/controls.h"
#include "platform/twips.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace zem {

namespace {

} // namespace

QString importColumnsHint(int inputDataType, const QString& factorName, const QString& dataTypeCaption,
                          bool controlPerTreatment)
{
    // With a control for each dose the rows start with their T/C mark, one
    // column more.
    const int columns = (inputDataType == 2 ? 2 : 3) + (controlPerTreatment ? 1 : 0);
    // Worked example: data type 0 with a control for each dose gives 3 + 1 = 4 columns, and the
    // hint lists "T/C mark, ", the factor name and the data type caption. Data type 2 without that
    // mode gives 2.
    return QStringLiteral("Target file must contains ") + QString::number(columns) + QStringLiteral(" columns, i.e.\n") +
           (controlPerTreatment ? QStringLiteral("T/C mark, ") : QString()) + factorName + QStringLiteral(", ") +
           dataTypeCaption;
}

FormExcelOptions::FormExcelOptions(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormExcelOptions"));
    setWindowTitle(QStringLiteral("Excel options"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window size and every placed() rectangle are given in twips and converted to pixels; the
    // 8.25-point font is the one that layout is sized for.
    setFixedSize(twipsSize(4560, 2730));
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);

    Label1 = placed<QLabel>(this, "Label1", 180, 225, 1035, 255);
    Label1->setText(QStringLiteral("Use sheet:"));
    Combo2 = placed<QComboBox>(this, "Combo2", 1260, 165, 3135, 330);
    // The combo is editable, so a sheet name that is not in the list can be typed. NoInsert keeps
    // typed names from being added to the list.
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->addItems({QStringLiteral("Sheet1"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3")});
    Combo2->setEditText(QStringLiteral("Sheet1"));
    Combo2->setToolTip(QStringLiteral("Select or type the name of the sheet that contains the data"));

    Check1 = placed<QCheckBox>(this, "Check1", 180, 660, 4215, 285);
    Check1->setText(QStringLiteral("First row contains header"));
    Check1->setChecked(false);
    Check1->setToolTip(QStringLiteral("Ignore first row when it contains headers"));

    Label2 = placed<QLabel>(this, "Label2", 180, 1080, 4215, 675);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Command1 = placed<QPushButton>(this, "Command1", 855, 1980, 1335, 435);
    Command1->setText(QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = placed<QPushButton>(this, "Command2", 2370, 1980, 1335, 435);
    Command2->setText(QStringLiteral("Cancel"));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    installDialogKeys(this, Command1, Command2);
}

void FormExcelOptions::ShowImportColumnsHint()
{
    // When there is no FileOptions window or no ComboDataType in it, the type stays 0 and the
    // caption stays empty. The hint then asks for three columns and ends with ", ".
    int dataType = 0;
    QString caption;
    if (QWidget* options = existingWindow(QStringLiteral("FileOptions")))
        if (auto* combo = options->findChild<QComboBox*>(QStringLiteral("ComboDataType"))) {
            dataType = combo->currentIndex();
            caption = combo->currentText();
        }
    Label2->setText(importColumnsHint(dataType, shared().lineLabels.FactorName, caption,
                                      shared().dataSheetLayout.ControlPerTreatmentMode));
}

void FormExcelOptions::Command1_Click()
{
    // For an editable combo, currentText is the typed text. An empty text is refused and the
    // dialog stays open for another try.
    const QString sheet = Combo2->currentText();
    if (sheet.isEmpty()) {
        prompts().message(this, QStringLiteral("Please select or type sheet name."), Buttons::Ok);
        return;
    }
    ImportState& state = shared().importState;
    // The name and the header flag are stored before "3" is sent, so whatever runs on that command
    // finds them already set.
    state.ExcelSheetName = sheet;
    state.ExcelHeaderRow = Check1->isChecked();
    commandChannel(QStringLiteral("MainCommand")).send(QStringLiteral("3"));
    // Closing destroys the dialog because WA_DeleteOnClose is set; each later import makes a fresh
    // one through showExcelOptions.
    close();
}

void FormExcelOptions::Command2_Click() { close(); }

FormExcelOptions* showExcelOptions(QWidget* opener)
{
    // The dialog is created without a parent; openToolWindow places it over the opener. The hint
    // is written before the dialog is shown.
    auto* dialog = new FormExcelOptions;
    dialog->ShowImportColumnsHint();
    openToolWindow(dialog, opener);
    return dialog;
}

} // namespace zem

/*
 * Builds a fixed-size dialog whose combos and unit box edit the current line's labels. OK copies
 * the values into the shared LineLabels and into the like-named controls of the FileOptions
 * window. It then rewrites the factor header of the main window's Grid1 (row 0, column 1) and
 * Grid2 (row 0, column 0) and marks the line changed. Each lookup of another window's child goes
 * by object name and is skipped when that window or child is absent.
 */
#include "linedata/changeoptions.h"
#include "platform/desktop.h"

#include "linedata/fileoptions.h"
#include "linedata/mainwindow.h"
#include "platform/grid.h"
#include "platform/controls.h"
#include "platform/twips.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zem {

namespace {

// One name serves as the dialog's object name and as its factory's key, so the registry finds a
// made window under the role it was registered with.
const char* const kRole = "ChangeOptions";

// Looks a child up by object name; a null window gives null, so callers only need to test the
// result.
template <typename W>
W* childOf(QWidget* window, const char* name)
{
    return window ? window->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

// Writes a combo's text: typed into a list with free typing, picked from a
// fixed list.
void setComboText(QComboBox* combo, const QString& text)
{
    if (!combo)
        return;
    // findText gives -1 for a text that is not in the list, which leaves a fixed list with no
    // current item instead of keeping the old one.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
}

} // namespace

ChangeOptions::ChangeOptions(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QString::fromLatin1(kRole));
    setWindowTitle(QStringLiteral("Change options"));
    // Destroyed however it is closed; a fresh one is made the next time.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsSize(3690, 3150));
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);

    const QString alphaTip = QStringLiteral("Probability of T value");

    Label1 = placed<QLabel>(this, "Label1", 150, 255, 1215, 255);
    Label1->setText(QStringLiteral("Factor type:"));
    Combo5 = placed<QComboBox>(this, "Combo5", 1440, 195, 2055, 330);
    fillCombo(Combo5,
              {QStringLiteral("Dose"), QStringLiteral("Con."), QStringLiteral("Time"), QStringLiteral("Temp.")}, true);

    Label2 = placed<QLabel>(this, "Label2", 150, 735, 1215, 255);
    Label2->setText(QStringLiteral("Abbreviation :"));
    Combo6 = placed<QComboBox>(this, "Combo6", 1440, 675, 2055, 330);
    fillCombo(Combo6,
              {QStringLiteral("LD"), QStringLiteral("LC"), QStringLiteral("LT"), QStringLiteral("RD"),
               QStringLiteral("RC"), QStringLiteral("RT")},
              true);

    Label3 = placed<QLabel>(this, "Label3", 150, 1215, 1215, 255);
    Label3->setText(QStringLiteral("Unit :"));
    Text5 = placed<QLineEdit>(this, "Text5", 1440, 1155, 2055, 330);

    Label5 = placed<QLabel>(this, "Label5", 150, 1695, 1215, 255);
    Label5->setText(QStringLiteral("Alpha:"));
    Combo7 = placed<QComboBox>(this, "Combo7", 1440, 1635, 1095, 330);
    fillCombo(Combo7, {QStringLiteral("0.10"), QStringLiteral("0.05"), QStringLiteral("0.01")}, false);
    Combo7->setCurrentIndex(1);
    Label5->setToolTip(alphaTip);
    Combo7->setToolTip(alphaTip);

    Command1 = placed<QPushButton>(this, "Command1", 270, 2460, 1455, 450);
    Command1->setText(QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = placed<QPushButton>(this, "Command2", 1965, 2460, 1455, 450);
    Command2->setText(QStringLiteral("Cancel"));

    // The unit box comes first.
    setTabOrder(Text5, Combo5);
    setTabOrder(Combo5, Combo6);
    setTabOrder(Combo6, Combo7);
    setTabOrder(Combo7, Command1);
    setTabOrder(Command1, Command2);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    installDialogKeys(this, Command1, Command2);
    // The labels belong to the line the dialog was opened on: when that line
    // is cleared or replaced while it is open, the dialog closes without
    // changing anything.
    closeWithTheLine(this);
}

void ChangeOptions::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is set after the base show event, so each showing starts in the unit box, matching the
    // tab order set in the constructor.
    Text5->setFocus();
}

void ChangeOptions::Command1_Click()
{
    SharedState& s = shared();
    LineLabels& labels = s.lineLabels;
    FileOptions* options = FileOptions::instance();

    // The line keeps its control mode and now takes its labels from the
    // "Customize units" tab.
    if (auto* check3 = childOf<QCheckBox>(options, "Check3"))
        check3->setChecked(s.dataSheetLayout.ControlPerTreatmentMode);
    if (auto* tab1 = childOf<QTabWidget>(options, "Tab1"))
        tab1->setCurrentIndex(1);

    // Each value goes to the line's labels first and is then mirrored into the FileOptions control
    // of the same name, so that window shows what was set here; a control that is not found is
    // skipped.
    labels.FactorName = Combo5->currentText();
    setComboText(childOf<QComboBox>(options, "Combo5"), labels.FactorName);
    labels.FactorUnit = Text5->text();
    if (auto* unit = childOf<QLineEdit>(options, "Text5"))
        unit->setText(labels.FactorUnit);
    labels.LineAbbreviation = Combo6->currentText();
    setComboText(childOf<QComboBox>(options, "Combo6"), labels.LineAbbreviation);
    // The probability level of t has no field in the labels; only the FileOptions combo receives
    // it.
    setComboText(childOf<QComboBox>(options, "Combo7"), Combo7->currentText());

    QWidget* main = existingWindow(QStringLiteral("main"));
    // The header is the factor name over its unit in brackets: name Dose and unit mg give "Dose"
    // on one line and "(mg)" on the next, and an empty unit still gives "()".
    const QString factorHeader = labels.FactorName + QStringLiteral("\n(") + labels.FactorUnit + QStringLiteral(")");
    // A header cell is written only when the grid exists and has that column, so a sheet without
    // it is left alone.
    if (auto* grid1 = childOf<Grid>(main, "Grid1"); grid1 && grid1->cols() > 1)
        grid1->setTextMatrix(0, 1, factorHeader);
    if (auto* grid2 = childOf<Grid>(main, "Grid2"); grid2 && grid2->cols() > 0)
        grid2->setTextMatrix(0, 0, factorHeader);

    // The change goes through MainWindow when the main window is one; otherwise the flag and the
    // Save button are set here directly, and with no main window only the flag is set.
    if (auto* mainWindow = qobject_cast<MainWindow*>(main)) {
        mainWindow->markLineChanged();
    } else {
        s.DataChanged = true;
        if (auto* save = childOf<QWidget>(main, "CommandSave"))
            save->setEnabled(true);
    }
    close();
}

void ChangeOptions::Command2_Click() { close(); }

void registerChangeOptionsWindow()
{
    registerWindowFactory(QString::fromLatin1(kRole), [] { return new ChangeOptions; });
}

} // namespace zem

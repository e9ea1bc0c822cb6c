#pragma once
// The New Line dialog (role "FileOptions", caption "New Line"). Its controls
// are the only store of the current line's options: the data entry, the
// calculation sheet, the fit and the file writers read them, and every file
// reader writes them and applies them through the "FileOptionsCommand"
// channel ("1" OK, "2" Cancel, "3" load the defaults). The dialog is
// created on first use and never destroyed; OK and Cancel hide it.
//
// OK lays the main window out for the options: it clears the current line
// (MainCommand "1"), derives the line's labels and the data sheet's layout,
// writes the headers, columns and widths of both sheets, sets the entry
// boxes and buttons, marks a new file (MainCommand "2") and resumes an
// import that waited for it (MainCommand "4").

#include "linedata/lineoptions.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace zem {

class FileOptions : public QWidget {
    Q_OBJECT
public:
    explicit FileOptions(QWidget* parent = nullptr);
    ~FileOptions() override;

    // The program's one dialog: the window of role "FileOptions", created
    // (hidden) on first use.
    static FileOptions* instance();

    // The options as the controls hold them.
    LineOptions options() const;
    // Writes the controls in field order as a file reader does; each
    // control's own behaviour runs (the data type enables "Replicates
    // weighting", the first unit picks a factor option, the chosen option
    // flashes). A FactorChoice other than 1, 2 or 3 leaves the option
    // buttons as the units left them. Returns false, changing nothing, when
    // a control cannot take a value (see lineOptionsProblem).
    bool setOptions(const LineOptions& options);

    // --- Operations -------------------------------------------------------
    void Command1_Click();  // OK: apply the options to the main window
    void Command2_Click();  // Cancel
    void SaveDefaults();    // "Save as default"
    void LoadDefaults();    // "Load default"
    void Command4_Click();  // Help

    // Opens the dialog for a new line over `mainWindow` (New): remembers
    // what the controls hold, so that Cancel can give it back, disables the
    // main window until the dialog is hidden, loads the defaults
    // (FileOptionsCommand "3") and shows the dialog.
    void openForNewLine(QWidget* mainWindow);

    // A check box of the dialog takes 0, 1 and 2 (grey) as its value.
    static void setCheckValue(QCheckBox* box, int value);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void placeTabChildren(QWidget* page);
    void registerCommands();

    // Control behaviour
    void ComboDataType_Click();
    void ComboUnit1_Change();
    void ComboUnit2_Change();
    void UpdateUnitsLabel();
    void selectOption(int choice);  // 1 Dose, 2 Con., 3 Time
    void flashOption(int choice);
    void Timer1_Timer();
    int factorChoice() const;
    QRadioButton* optionButton(int choice) const;

    // Puts the controls back exactly as a record says, without running
    // their behaviour (Cancel).
    void restoreControls(const LineOptions& options);
    static int checkValue(const QCheckBox* box);

    // OK's parts
    void layOutMainWindow();
    void flashReset();

    QGroupBox* Frame1 = nullptr;
    QComboBox* ComboDataType = nullptr;
    QCheckBox* Check2 = nullptr;
    QTabWidget* Tab1 = nullptr;
    QComboBox* ComboUnit1 = nullptr;
    QComboBox* ComboUnit2 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* LabelUnits = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo5 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo6 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text5 = nullptr;
    QCheckBox* Check3 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* Combo7 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command4 = nullptr;
    QCheckBox* Check4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QTimer* Timer1 = nullptr;

    // What the controls held when the dialog was opened; Cancel gives it back.
    std::optional<LineOptions> m_openedWith;
    // Whether the next activation comes back from another window of the
    // program (then the focus goes to OK) rather than from a message box or
    // another program.
    bool m_focusOkOnActivate = true;
};

// New: opens the New Line dialog over the main window (see
// FileOptions::openForNewLine).
void showNewLineDialog(QWidget* mainWindow);

} // namespace zem

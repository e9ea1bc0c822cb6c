#pragma once
// The Change options dialog (role "ChangeOptions", caption "Change options"):
// changes the factor type, unit, abbreviation and probability level of t of
// the current line without clearing its data. The main window's "File
// option" button fills it from the line's labels and the New Line dialog's
// level of t and shows it over the disabled main window.
//
// OK writes the values into the line's labels and into the New Line
// dialog's controls (on its "Customize units" tab, keeping the line's
// control mode), rewrites the factor header of both sheets and marks the
// line changed. Cancel changes nothing. However it is closed, the dialog is
// destroyed and the main window enabled again.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zem {

class ChangeOptions : public QWidget {
    Q_OBJECT
public:
    explicit ChangeOptions(QWidget* parent = nullptr);

    void Command1_Click(); // OK
    void Command2_Click(); // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label1 = nullptr;
    QComboBox* Combo5 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo6 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* Combo7 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// Registers the factory of the window "ChangeOptions" (a fresh dialog each
// time it is opened).
void registerChangeOptionsWindow();

} // namespace zem

#pragma once
// The information sheet window (role "Inf_form", caption "Information
// sheet"): edits the four texts that describe the current line. OK stores
// them in the shared InfoSheet, shows the treatment name in the main
// window's treatment-name box and marks the line changed once any box of
// the sheet has been edited during this run of the program; Cancel stores
// nothing. Closing the window in any way destroys it.

#include <QLineEdit>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zem {

// A line edit whose limit holds for typing and pasting only: a longer text
// written by the program stays whole, and the user can shorten it but not
// make it longer.
class LimitedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    LimitedLineEdit(int limit, QWidget* parent = nullptr);
    int limit() const { return m_limit; }
    // Writes a text from the program: it is kept whole, even beyond the
    // limit. (setText() applies the limit like typing does.)
    void setWholeText(const QString& text);

private:
    class Validator;
    int m_limit;
    Validator* m_validator = nullptr;
};

class InfoSheetWindow : public QWidget {
    Q_OBJECT
public:
    explicit InfoSheetWindow(QWidget* parent = nullptr);

    void Command1_Click(); // OK
    void Command2_Click(); // Cancel
    void Command3_Click(); // "OK >>": the date so many days ago

    // The date `daysAgo` days before today as the sheet writes it.
    static QString dateDaysAgo(int daysAgo);

    LimitedLineEdit* Text1 = nullptr; // treatment name (30)
    LimitedLineEdit* Text2 = nullptr; // treated target (100)
    LimitedLineEdit* Text3 = nullptr; // experiment date (100)
    QPlainTextEdit* Text4 = nullptr;  // more information
    QLineEdit* Text5 = nullptr;       // days ago (2 digits)
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    QLabel* m_daysLabel = nullptr;
    QString m_text4; // last text of Text4, to tell a real change
};

// Set when any box of the sheet changes, typed or filled when the sheet
// opens; never reset during a run of the program.
bool infoEdited();
void resetInfoEditedForTesting();

// Opens the sheet: creates it (which fills the boxes from the InfoSheet),
// disables the opener while it is open and shows it centred.
void showInfoSheet(QWidget* opener);

// Registers the factory of "Inf_form" with the window registry.
void registerInfoSheetWindow();

} // namespace zem

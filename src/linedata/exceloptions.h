#pragma once
// The "Excel options" dialog of the worksheet import: the name of the
// worksheet to read ("Sheet1" at first), whether its first row holds
// headers, and a hint of the columns the worksheet must have. A fresh
// dialog is made for every import; however it is closed, it is destroyed
// and the main window enabled again.
//
// OK refuses an empty sheet name; otherwise it stores the name and the
// header box in the import state, starts the row-by-row import
// (MainCommand "3") and closes. Cancel imports nothing.

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace zem {

// The column hint: "Target file must contains 2 columns, i.e." (3 for the
// data types with two values), a line feed, the factor name, ", " and the
// data type as the New Line dialog lists it.
QString importColumnsHint(int inputDataType, const QString& factorName, const QString& dataTypeCaption,
                          bool controlPerTreatment = false);

class FormExcelOptions : public QWidget {
    Q_OBJECT
public:
    explicit FormExcelOptions(QWidget* parent = nullptr);

    // Writes the column hint for the current line (its factor name and the
    // New Line dialog's data type) into Label2.
    void ShowImportColumnsHint();

    void Command1_Click(); // OK
    void Command2_Click(); // Cancel

private:
    QLabel* Label1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// Makes a fresh dialog, writes its column hint, and shows it over the
// opener, which stays disabled until the dialog closes.
FormExcelOptions* showExcelOptions(QWidget* opener);

} // namespace zem

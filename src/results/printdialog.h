#pragma once
// The results window's print dialog ("print1", caption "print"): what to
// print (tables, graph or both), how many copies of each and in which page
// orientation. Its Print button sends OutPutCommand "3" once per copy of the
// tables, then "4" once per copy of the graph, and hides the dialog. The
// dialog is only ever hidden, never closed, so its settings last for the
// rest of the run; the table and graph printing read its orientation
// options (Option1 "Portrait" of the tables, Option4 "Portrait" of the
// graph).

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace zem {

class PrintDialog : public QWidget {
    Q_OBJECT
public:
    explicit PrintDialog(QWidget* parent = nullptr);

    // Opens the dialog for the results window `results`, which stays
    // disabled until the dialog hides itself.
    static void openFor(QWidget* results);

    void Check1_Click();
    void Check2_Click();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Command1_Click(); // Print
    void Command2_Click(); // Cancel

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copiesLeft(QLineEdit* box);
    void finish();

    QGroupBox* m_frame1 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QLabel* m_picture1 = nullptr;
    QLabel* m_picture2 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QRadioButton* m_option3 = nullptr;
    QRadioButton* m_option4 = nullptr;
    QLabel* m_picture3 = nullptr;
    QLabel* m_picture4 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
};

// The whole number a copies box holds when it is left: an empty box counts
// 0; anything else that is not a number counts 0 too; at most 99.
int copiesCount(const QString& text);

// The orientation chosen in the dialog: the tables print in portrait when
// its "Tables" frame has "Portrait" (Option1) selected, the graph when its
// "Graphic" frame has "Portrait" (Option4) selected. Before the dialog is
// first opened these are its first state: tables portrait, graph landscape.
bool tablesPrintPortrait();
bool graphPrintPortrait();

// Registers the dialog as window "print1".
void registerPrintDialog();

} // namespace zem

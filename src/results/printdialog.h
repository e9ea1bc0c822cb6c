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

// What sets one print dialog apart from the other: the results window's
// "print1" and the relative results window's "print2" are the same dialog
// with their own names, owner, command channel and codes, first orientation
// of the tables and layout.
struct PrintDialogSetup {
    QString name;            // window name and objectName
    QString ownerName;       // the window it prints for, enabled again when it ends
    QString channel;         // that window's command channel
    QString tablesCode;      // one copy of the tables
    QString graphCode;       // one copy of the graph
    bool tablesPortrait = true; // the first orientation of the tables
    QString tablesCopiesLabel = QStringLiteral("no. of copies:");
    QString graphCopiesLabel = QStringLiteral("no. of copies:");
    bool sideBySide = false;    // the two frames beside each other (else one above the other)
};
// The results window's dialog: "print1", OutPutCommand "3" and "4", tables
// in portrait at first.
PrintDialogSetup resultsPrintSetup();
// The relative results window's dialog: "print2", RtvoutCommand "5" and
// "6", both in landscape at first.
PrintDialogSetup comparisonPrintSetup();

class PrintDialog : public QWidget {
    Q_OBJECT
public:
    explicit PrintDialog(QWidget* parent = nullptr);
    explicit PrintDialog(const PrintDialogSetup& setup, QWidget* parent = nullptr);

    // Opens the dialog for the results window `results`, which stays
    // disabled until the dialog hides itself.
    static void openFor(QWidget* results);
    // Opens the dialog named `name` over `owner` in the same way.
    static void openFor(const QString& name, QWidget* owner);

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

    PrintDialogSetup m_setup;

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
// The same for the relative results window's dialog "print2" (landscape for
// both before it is first opened).
bool comparisonTablesPrintPortrait();
bool comparisonGraphPrintPortrait();

// Registers the dialog as window "print1".
void registerPrintDialog();
// Registers the relative results window's dialog as window "print2".
void registerComparisonPrintDialog();

} // namespace zem

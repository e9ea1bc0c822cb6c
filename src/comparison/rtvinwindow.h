#pragma once
// The relative toxicity window ("rtvin"): the list of saved lines to
// compare, with their names, and the options of the comparison. Its
// Calculate button runs the comparison (rtvinrun.cpp): every listed file is
// read again into the hidden main window, fitted silently and measured, and
// the relative results window shows the table and graph in this window's
// place. Its back button returns to the main window and clears its line.
//
// RtvinCommand: "1" refills the two reference lists, "2" runs the add-files
// loop (sent by the main window's comparison button right after showing
// this window).

#include "shared/handover.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace zem {

class Grid;
class RtvoutWindow;
struct ComparisonOptions;

class RtvinWindow : public QWidget {
    Q_OBJECT
public:
    explicit RtvinWindow(QWidget* parent = nullptr);
    ~RtvinWindow() override;

    // What ends the program when the window is closed other than by its back
    // button (tests replace it). The default quits the application.
    static void setEndProgramHandler(std::function<void()> handler);

    // The add-files loop: the open dialog again and again, one listed line
    // per accepted file, until it is cancelled.
    void Command1_Click();
    void Command6_Click(); // remove the selected line
    void Command8_Click(); // remove all lines
    void Command9_Click(); // rename the selected line
    void Command11_Click(); // back to the main window
    void Command15_Click(); // help
    // Calculate: the comparison run.
    void Command4_Click();

    void RefillCompareCombos();
    void SetLineGridHeaders();
    void Grid1_EnterCell();
    void Combo1_LostFocus();
    // The checks of the option boxes when they are left; false when the
    // box was refused (its message shown, the focus sent back).
    bool Text1_LostFocus();
    bool Text4_LostFocus();
    bool Text3_LostFocus();
    void Text2_LostFocus();
    void Command2_Click(); // add an extra percentage
    void Command3_Click(); // delete the selected extra percentage
    void Check3_Click();
    void Check4_Click();
    void Check5_Click();
    void Timer1_Timer();

    // Window state the run reads and writes.
    int InputErrorFlag = 0;
    int BackRequested = 0;

    // The options of the comparison as the controls hold them.
    ComparisonOptions comparisonOptions() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Resize();
    void TextMsg_Change();
    void setLineButtonsEnabled(bool enabled);
    void focusIfVisible(QWidget* w);
    bool refuseNotANumber(QLineEdit* box);
    // A line-limit box (From or To) left: a number from 1 to 99, the To box
    // taken as a whole number.
    bool checkLineLimit(QLineEdit* box, bool whole);
    void relabelResultsOptions(const QString& valuesWord);
    // Gives the relative results window's LD options the captions this
    // window gave them last (none yet: their own).
    void applyResultsCaptions(RtvoutWindow* out) const;
    // Writes a text into the From or To box: the boxes' two-character
    // limit holds for typing only.
    static void setLimitedText(QLineEdit* box, const QString& text);
    QString abbreviation() const;

    // The run (rtvinrun.cpp).
    void CheckLineLimitsOrder();
    bool runLines(RtvoutWindow* out, int lineCount, QStringList* mismatches, bool* unitsDiffer);
    void finishRun(RtvoutWindow* out, int lineCount, const QStringList& mismatches, bool unitsDiffer);
    void stopRun(RtvoutWindow* out);
    void showProgress(bool shown);

    QToolButton* m_command11 = nullptr;
    QToolButton* m_command1 = nullptr;
    QToolButton* m_command6 = nullptr;
    QToolButton* m_command8 = nullptr;
    QToolButton* m_command9 = nullptr;
    QToolButton* m_command15 = nullptr;
    QLabel* m_label2 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QGroupBox* m_frame6 = nullptr;
    QLabel* m_label6 = nullptr;
    QLineEdit* m_text4 = nullptr;
    QLabel* m_label5 = nullptr;
    QLineEdit* m_text3 = nullptr;
    Grid* m_grid1 = nullptr;
    QPushButton* m_command4 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QGroupBox* m_frame4 = nullptr;
    QCheckBox* m_check3 = nullptr;
    QLabel* m_label3 = nullptr;
    QComboBox* m_combo2 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_check4 = nullptr;
    QLabel* m_label7 = nullptr;
    QComboBox* m_combo3 = nullptr;
    QCheckBox* m_check5 = nullptr;
    QLabel* m_label8 = nullptr;
    QComboBox* m_combo4 = nullptr;
    QGroupBox* m_frame5 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QCheckBox* m_check7 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QLabel* m_label4 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QPushButton* m_command2 = nullptr;
    QListWidget* m_list1 = nullptr;
    QPushButton* m_command3 = nullptr;
    QFrame* m_picture1 = nullptr;
    QPushButton* m_command7 = nullptr;
    QProgressBar* m_bar1 = nullptr;
    QLineEdit* m_textMsg = nullptr;
    QTimer* m_timer1 = nullptr;

    QString m_resultsCheck1Caption;
    QString m_resultsCheck2Caption;

    FrameWatch m_frameWatch;
    bool m_arranging = false;
    bool m_unloaded = false;
    bool m_leaving = false; // a leave check is showing its message
};

} // namespace zem

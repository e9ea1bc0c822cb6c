#pragma once
// The Extrapolation & Interpolation window: a log dose-probit line through
// two points, or through one point with a given slope, and the response %
// of any dose or the dose of any response % on it.

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace zem::tools {

class EntryBox;

class PredicWindow : public QWidget {
    Q_OBJECT
public:
    explicit PredicWindow(QWidget* parent = nullptr);

    EntryBox* box(int number) const; // Text1 .. Text11
    QPushButton* command(int number) const; // Command1 .. Command6
    QLabel* slopeDisplay() const { return m_label6; }
    QLabel* twoPointIntercept() const { return m_label9; }
    QLabel* onePointIntercept() const { return m_label16; }
    double twoPointSlope() const { return m_twoPointSlope; }

    // The window's operations.
    void computeTwoPointLine();   // Command1_Click
    void predictTwoPointResponse(); // Command2_Click: Text5 -> Text6
    void predictTwoPointDose();   // Command3_Click: Text6 -> Text5
    void computeOnePointLine();   // Command4_Click
    void predictOnePointResponse(); // Command6_Click: Text11 -> Text10
    void predictOnePointDose();   // Command5_Click: Text10 -> Text11

protected:
    void showEvent(QShowEvent* event) override;

private:
    EntryBox* addBox(QWidget* container, int number, double left, double top, double width, double height);
    QLabel* addLabel(QWidget* container, const QString& name, const QString& text, double left, double top,
                     double width, double height);
    QPushButton* addButton(QWidget* container, int number, const QString& text, double left, double top,
                           double width, double height);
    QGroupBox* addFrame(QWidget* container, const QString& name, const QString& title, double left, double top,
                        double width, double height);
    void twoPointRule();
    void onePointRule();
    bool answerRefusedKey(bool refused); // false: refused with "only numbers"
    bool normalise(EntryBox* box); // false: the box holds no number
    void checkPointResponse(EntryBox* box, const QString& which);
    void wireBoxes();

    EntryBox* m_boxes[12] = {};
    QPushButton* m_commands[7] = {};
    QLabel* m_label6 = nullptr;
    QLabel* m_label9 = nullptr;
    QLabel* m_label16 = nullptr;
    double m_twoPointSlope = 0;
    bool m_inLeaveCheck = false;
    bool m_shownOnce = false;
};

} // namespace zem::tools

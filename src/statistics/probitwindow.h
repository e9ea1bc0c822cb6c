#pragma once
// The percentage-probit converter ("probit"): percentages to probits and
// back on its first tab, working probit and weighting coefficient on its
// second. Every change of a box runs its calculator at once. While hidden the
// same window answers as a calculator (percentages outside 0.1..99.9 then
// give "1" or "9" instead of "out of scale").

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class QWindow;

namespace zem {

class ProbitWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProbitWindow(QWidget* parent = nullptr);
    ~ProbitWindow() override;

    // Empties Text1, Text2, Text3 and Text4 in this order (and with them
    // the results), as the launcher does before showing the window.
    void clearBoxes();

    // Top of the falling arrow of result 0 (Picture3) or 1 (Picture4) in
    // twips within its frame; -500 when parked.
    double arrowTopTwips(int which) const { return m_arrowTop[which]; }

    QTabWidget* Tab1 = nullptr;
    QLineEdit* Text1 = nullptr; // percentage
    QLineEdit* Text2 = nullptr; // probit
    QLineEdit* Text3 = nullptr; // expected probit Y
    QLineEdit* Text4 = nullptr; // response percentage
    QLabel* Label1 = nullptr;   // probit of Text1
    QLabel* Label2 = nullptr;   // percentage of Text2
    QLabel* Label12 = nullptr;  // working probit
    QLabel* Label13 = nullptr;  // weighting coefficient
    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QLabel* Picture3 = nullptr;
    QLabel* Picture4 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // The pictures the window draws for itself.
    static QPixmap downArrowPixmap();
    static QIcon windowIconImage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Placed {
        QWidget* widget;
        double left, top, width, height; // twips within Tab1
    };

    QLabel* addLabel(QWidget* page, const char* name, const QString& text, double left, double top,
                     double width, double height);
    QLabel* addResult(QWidget* page, const char* name, double left, double top, double width, double height);
    QLineEdit* addBox(QWidget* page, const char* name, QStringView keys, double left, double top, double width,
                      double height);
    void placeOnTab(QWidget* widget, double left, double top, double width, double height);
    void layoutTabPages();

    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Text4_Change();
    void ComputeWorkingProbit();
    void Tab1_Click(int tab);
    void Form_Activate();
    void setResult(QLabel* label, const QString& text);
    void moveArrow(int which);
    void placeArrow(int which);
    void boxLeft(QLineEdit* box, QWidget* now);
    void refuseLeftBox();
    bool isNumberBox(QObject* object) const;

    QList<Placed> m_placed;
    double m_arrowTop[2] = {-500, -500};
    bool m_closing = false;
    bool m_checkingBox = false;
    QPointer<QLineEdit> m_refusedBox;
    QPointer<QWindow> m_lastFocusWindow;
};

// Opens the converter for the user: creates the window if needed, empties
// its four boxes, disables the opener until the window closes, and shows it.
void showProbitConverter(QWidget* opener);

} // namespace zem

#pragma once
// The graph tab of the results window: the plot with its axis labels, the
// three option frames and their handlers, and the hidden coordinate grids
// Grid3, Grid4 and Grid5 from which the figure can be replayed elsewhere.

#include "results/figureaxes.h"
#include "shared/records.h"

#include <QColor>
#include <QFrame>
#include <QObject>
#include <QPointF>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zem {

class Grid;

// What is drawn on the plot, in plot twips (x from the left edge, y from
// the top edge), kept so the plot can be painted again at any time.
struct PlotPrimitive {
    enum Kind { Line, Point, Text };
    PlotPrimitive() = default;
    PlotPrimitive(Kind kind_, QPointF a_, QPointF b_, QString text_, int width_ = 1, QColor color_ = QColor(),
                  Qt::PenStyle style_ = Qt::SolidLine)
        : kind(kind_), a(a_), b(b_), text(std::move(text_)), width(width_), color(color_), style(style_)
    {
    }
    Kind kind = Line;
    QPointF a;
    QPointF b;
    QString text;
    int width = 1; // pen width in pixels
    QColor color;  // none: the plot's drawing colour
    Qt::PenStyle style = Qt::SolidLine;
};

// The plot picture: a white box that paints its list of primitives.
class PlotPicture : public QFrame {
    Q_OBJECT
public:
    explicit PlotPicture(QWidget* parent = nullptr);
    void clear();
    void add(const PlotPrimitive& p);
    const std::vector<PlotPrimitive>& primitives() const { return m_primitives; }
    // Paints the primitives with the plot's font and colours on any painter
    // whose unit is one twip.
    void replay(class QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PlotPrimitive> m_primitives;
};

struct GraphPageControls {
    QWidget* pictureFig = nullptr;
    PlotPicture* picture1 = nullptr;
    QWidget* picture2 = nullptr;
    QWidget* picture3 = nullptr;
    QWidget* picture4 = nullptr;
    QGroupBox* frame1 = nullptr;
    QGroupBox* frame5 = nullptr;
    QGroupBox* frame6 = nullptr;
    Grid* grid1 = nullptr;
    Grid* grid3 = nullptr;
    Grid* grid4 = nullptr;
    Grid* grid5 = nullptr;
    QLineEdit* text7 = nullptr; // the axis caption box under the figure
};

class GraphPage : public QObject {
    Q_OBJECT
public:
    GraphPage(QWidget* window, const GraphPageControls& controls);

    // The full redraw: axes, coordinate grids, line, points, drop lines.
    void RedrawGraph();
    // Clears the plot and draws it again from the grids as they are.
    void DrawLineAndMarks();
    void PlotObservedPoints();
    void DrawLdDropLines();

    // Option handlers.
    void CheckAutoCycles_Click();
    void ComboCycles_Click();
    void Option1_Click();
    void Option2_Click();
    void Command6_Click() { Option2_Click(); }
    void Command7_Click();
    void Command8_Click();
    void Check2_Click() { DrawLineAndMarks(); }
    void Check3_Click() { DrawLineAndMarks(); }

    // State left by the last redraw.
    const FigureAxes& axes() const { return m_axes; }
    double AxisLogOrigin() const { return m_axisLogOrigin; }
    double DecadeShift() const { return m_axes.decadeShift; }
    double TwipsPerDecade() const { return m_axes.twipsPerDecade; }
    double PlotHeight() const { return m_axes.plotHeight; }
    double PlotWidth() const { return m_axes.plotWidth; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLabels();
    void buildOptions();
    void placeOptions();
    void applyAxes();
    void selectActualRange();
    bool leavePercentBox(QLineEdit* box);
    const FittedLine& line() const;

    QWidget* m_window;
    GraphPageControls c;
    FigureAxes m_axes;
    double m_axisLogOrigin = 0;

    std::array<QLabel*, 14> m_label7{};
    std::array<QLabel*, 14> m_label8{};
    QLabel* m_label10 = nullptr;
    QLabel* m_label11 = nullptr;
    std::array<QLabel*, 11> m_label12{};
    std::array<QLabel*, 9> m_label13{};

    // "(X) axis scale"
    QCheckBox* m_checkAutoCycles = nullptr;
    QLabel* m_labelCycles = nullptr;
    QComboBox* m_comboCycles = nullptr;
    // "Line limits"
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QLabel* m_label15 = nullptr;
    QLabel* m_label16 = nullptr;
    QLineEdit* m_text4 = nullptr;
    QLineEdit* m_text5 = nullptr;
    QPushButton* m_command6 = nullptr;
    // "Show on the graph"
    QCheckBox* m_check2 = nullptr;
    QLineEdit* m_text6 = nullptr;
    QPushButton* m_command7 = nullptr;
    QLabel* m_label17 = nullptr;
    QListWidget* m_list1 = nullptr;
    QPushButton* m_command8 = nullptr;
    QCheckBox* m_check3 = nullptr;
    bool m_settingRange = false;
};

} // namespace zem

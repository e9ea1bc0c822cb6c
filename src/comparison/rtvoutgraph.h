#pragma once
// The state the relative results window keeps for its graph and exports:
// the axis fields of the last layout and the axis label controls around the
// plot. The window owns one instance (RtvoutWindow::graphState()).

#include "results/figureaxes.h"

#include <QLabel>
#include <array>

namespace zem {

struct RtvoutGraphState {
    // The axis fields of the last layout.
    double DecadeShift = 0;
    double TwipsPerDecade = 0;
    double AxisLogOrigin = 0;
    bool ScaleWarningShown = false;
    // The captions and positions of the last layout, which the label
    // controls show and the figure replays read.
    FigureAxes axes;

    // The axis label controls: ticks (Label7) on the plot, decade values
    // (Label8) and end values (Label10, Label11) in the strip under it,
    // percent labels (Label12) left of it, probit labels (Label13) right.
    std::array<QLabel*, 14> label7{};
    std::array<QLabel*, 14> label8{};
    QLabel* label10 = nullptr;
    QLabel* label11 = nullptr;
    std::array<QLabel*, 11> label12{};
    std::array<QLabel*, 9> label13{};
};

} // namespace zem

#pragma once
// The pictures of the main window's buttons, drawn by the program itself.

#include <QIcon>
#include <QPixmap>

namespace zem {

enum class ButtonPicture {
    New,
    Open,
    Save,
    Import,
    Options,
    Notes,
    Relative,
    Reduction,
    Probit,
    FitLine,
    Help,
    Accept,
    Edit,
    Delete,
};

// The picture at one size (square, in device-independent pixels).
QPixmap buttonPixmap(ButtonPicture picture, int size, qreal devicePixelRatio = 1.0);
// The picture at the sizes the buttons use.
QIcon buttonIcon(ButtonPicture picture);

} // namespace zem

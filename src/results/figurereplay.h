#pragma once
// The replay of the results window's figure on another drawing surface (the
// printer, the off-screen canvas): it lays nothing out again but reads back
// the axis labels' positions and captions and the plot coordinates kept in
// the hidden grids, recomputes only the drop lines from the fitted line, and
// maps every plot coordinate into a frame of its own at a scale of its own.
//
// The painter handed to FigureReplay works in twips (one unit = one twip).
// Pens are sized in screen pixels of the figure at the surface's scale, so
// that line widths, dashes and gaps and the observed points keep on paper
// and on the canvas the proportions they have on screen.

#include "shared/records.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QPainter;

namespace zem {

// The axes of a figure as a replay reads them from the label controls
// around the plot (lengths in twips). Both figures, the results window's and
// the comparison's, are replayed from these.
struct FigureAxesInput {
    double plotWidth = 0;  // W: Picture1
    double plotHeight = 0; // H: Picture1
    std::array<double, 14> tickLeft{};    // Label7(i).Left; parked ticks are at or left of 0
    std::array<QString, 14> decadeValue;  // Label8(i) captions
    QString leftEndValue;                 // Label10
    QString rightEndValue;                // Label11
    std::array<double, 11> percentTop{};  // Label12(i).Top in its strip
    std::array<QString, 11> percentCaption;
    std::array<double, 9> probitTop{};    // Label13(i).Top in its strip
    std::array<QString, 9> probitCaption;
};

struct FigureAxes;
// The captions and positions an axis layout left on the label controls.
FigureAxesInput figureAxesInput(const FigureAxes& axes, double plotWidth, double plotHeight);

// What the replay reads of the results window (lengths in twips).
struct FigureInput : FigureAxesInput {
    QString axisCaption;                  // Text7
    // The fitted line's cells, rows 1 to Rows - 1 of Grid3 ("Actual range")
    // or Grid4 ("Adjust range"): column 0, column 1.
    std::vector<std::array<QString, 2>> lineRows;
    bool actualPoints = false; // Check2
    std::vector<std::array<QString, 2>> pointRows; // Grid5
    QStringList dropLines;     // List1 entries, in list order
    bool dropLineValues = false; // Check3
    QPixmap leftTitle;         // Pictprcent
    QSizeF leftTitleSize;      // its control's Width, Height
    QPixmap rightTitle;        // Pictprob
    QSizeF rightTitleSize;
    // The dose-axis mapping left by the last graph redraw.
    double axisLogOrigin = 0;
    double decadeShift = 0;
    double twipsPerDecade = 0;
    double plotHeightAxis = 0; // PlotHeight
    FittedLine line;
};

// The surface parameters of a replay.
struct FigureSurface {
    double scale = 1;        // s
    double left = 0;         // L
    double top = 0;          // T
    // One screen pixel of the figure on this surface, in twips: the screen's
    // twips per pixel times the scale. Pens are whole screen pixels of it.
    double pixel = 15;
    QFont font;              // text font, its size in twips (pixel size)
    double tickLength = 100;
    double percentLeftOffset = -450; // percent labels' left edge: L + this
    double percentTopOffset = 0;     // percent labels' top: s * Top + T - 75 + this
    double probitLeftOffset = 150;   // probit labels' left edge: L + Ws + this
    bool wholeTextWidths = false;    // text widths rounded to whole twips (halves to even)
    double captionWidth = 0;         // the caption is centred on 0 .. this
    double captionTopOffset = 700;   // caption top: B + this
    double valueTopOffset = 350;     // drop-line value top: B - this
    double imageScale = 1.5;         // axis-title images: control size times this
    double leftImageOffset = -1000;  // left image's left edge: L + this
    double rightImageOffset = 650;   // right image's left edge: L + Ws + this
};

// The printer's parameters for a page of pageWidth x pageHeight twips (whole
// numbers) and a plot of W x H twips: the scale is the smaller of
// (Pw - 3000) / W and (Ph - 3000) / H and the frame is centred across the page,
// 1000 twips below its top; text at 9 points.
FigureSurface printerSurface(double plotWidth, double plotHeight, double pageWidth, double pageHeight);
// The off-screen canvas's parameters (scale 1.5, frame at 1000, 200) for a
// canvas `canvasWidth` twips wide.
FigureSurface canvasSurface(double canvasWidth);

// A font whose size is given in points, for painters that draw in twips.
QFont figureFont(double points);

// Pen widths of the figure on screen, in pixels: the lines (frame, ticks,
// fitted line, drop lines, compared lines and their legend samples) and the
// observed points.
constexpr int kScreenLinePixels = 1;
constexpr int kScreenPointPixels = 3;

// A pen `pixels` screen pixels wide on a surface whose screen pixel is
// `pixel` twips. Dashed and dotted styles end their dashes flat, so dashes
// and gaps are as long, in pen widths, as on screen.
QPen figurePen(const QColor& color, int pixels, double pixel, Qt::PenStyle style = Qt::SolidLine);

// Keeps what a painter draws inside a plot frame of Ws x Hs at (L, T), as
// the plot on screen keeps its contents inside its frame.
void clipToFrame(QPainter& painter, double left, double top, double Ws, double Hs);

// The axes of a figure on a surface whose plot frame is Ws x Hs at (L, T):
// the frame (nine nested outlines one twip apart), the values at the two ends
// of the dose axis, the ticks in use with their decade values, the percent
// labels and the probit labels; lines with the painter's pen, text in black
// in the surface's font.
void drawFigureAxes(QPainter& painter, const FigureAxesInput& in, const FigureSurface& surface, double Ws,
                    double Hs);

// Called with the index of each drop line as the replay reaches it (the
// window selects that entry of its list, as a click would).
using DropLineVisit = std::function<void(int index)>;

// Draws the whole figure on `painter` (units of twips): frame, end values,
// ticks and decade values, percent and probit labels, caption, fitted line,
// drop lines with their dose values, observed points and the axis-title
// images. Leaves WorkValue and WorkText of the last drop line in the shared
// calculation registers.
void FigureReplay(QPainter& painter, const FigureInput& in, const FigureSurface& surface,
                  const DropLineVisit& visit = {});

// The hidden picture the figures are replayed on for the clipboard and for
// bitmap files; shared by the results window and the comparison window.
// Each render sizes and clears it first.
class OffscreenCanvas {
public:
    // Gives the canvas a size in twips and clears it to white.
    void prepare(double widthTwips, double heightTwips);
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    double widthTwips() const { return m_widthTwips; }
    double heightTwips() const { return m_heightTwips; }
    // Sets up a painter on the canvas that draws in twips, black on white,
    // in the canvas font.
    void beginPainting(QPainter& painter);
    // The canvas font: a fixed face and size whatever the desktop theme.
    static QFont font();

private:
    QImage m_image;
    double m_widthTwips = 0;
    double m_heightTwips = 0;
};
OffscreenCanvas& offscreenCanvas();

// The canvas scale of every figure copied or saved as a bitmap.
constexpr double kCanvasScale = 1.5;

// Writes an image as a Windows bitmap, whatever the name's extension.
QByteArray bitmapFileBytes(const QImage& image);

} // namespace zem

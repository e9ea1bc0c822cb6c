/*
 * Holds the fixed 16-entry RGB palette and the five pen styles, and from them derives the default
 * colour and style of comparison row k.
 */
#include "palette.h"

#include <array>

namespace zem {

QColor PaletteColor(int i)
{
    static constexpr std::array<std::array<int, 3>, 16> rgb{{
        {0, 0, 0},       {0, 0, 128},     {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
        {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
    }};
    // Any index outside the table gives black rather than reading past it.
    if (i < 0 || i >= 16)
        return QColor(0, 0, 0);
    const auto& c = rgb[static_cast<std::size_t>(i)];
    return QColor(c[0], c[1], c[2]);
}

Qt::PenStyle lineStylePen(int style)
{
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QColor defaultLineColor(int k)
{
    // The cycle has only fourteen entries, so palette entries 14 and 15 never become default
    // colours. Row 7 gets entry 0, and row 15 starts again at entry 8.
    static constexpr std::array<int, 14> cycle{8, 9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 5, 6, 7};
    if (k < 1)
        return PaletteColor(0);
    return PaletteColor(cycle[static_cast<std::size_t>((k - 1) % 14)]);
}

int defaultLineStyle(int k)
{
    // Styles repeat every five rows, so row 6 is solid again; a k below 1 is solid.
    return k < 1 ? 0 : (k - 1) % kLineStyleCount;
}

} // namespace zem

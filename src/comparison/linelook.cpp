/*
 * Turns a compared line's colour and style into a pen, and keeps both in the shared
 * ComparisonGraphData, where line k is at index k - 1.
 */
#include "comparison/linelook.h"

#include "comparison/palette.h"
#include "shared/records.h"

namespace zem {

QPen linePen(const QColor& color, int lineStyle)
{
    QPen pen(color);
    // A cosmetic pen stays one pixel wide whatever transform the painter uses.
    pen.setCosmetic(true);
    pen.setWidth(1);
    pen.setStyle(lineStylePen(lineStyle));
    return pen;
}

QColor storedLineColor(int k)
{
    const auto& colors = shared().comparisonGraphData.LineColors;
    return k >= 1 && k <= colors.size() ? colors[k - 1] : QColor(Qt::black);
}

int storedLineStyle(int k)
{
    const auto& styles = shared().comparisonGraphData.LineStyles;
    return k >= 1 && k <= styles.size() ? styles[k - 1] : 0;
}

void storeLineLook(int k, const QColor& color, int style)
{
    ComparisonGraphData& g = shared().comparisonGraphData;
    if (k < 1)
        return;
    // Both vectors are padded to k with black and solid; for example, k = 5 with three entries
    // leaves entry 4 black and solid. A k below 1 is ignored.
    if (g.LineColors.size() < k)
        g.LineColors.resize(k, QColor(Qt::black));
    if (g.LineStyles.size() < k)
        g.LineStyles.resize(k, 0);
    g.LineColors[k - 1] = color;
    g.LineStyles[k - 1] = style;
}

} // namespace zem

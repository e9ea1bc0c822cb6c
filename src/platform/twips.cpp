/*
 * Converts twips to pixels and back at a DPI taken from a test override, else the primary screen,
 * else 96.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace zem {

namespace {
// Zero or less means no override.
double g_fixedDpi = 0;
}

double logicalDpi()
{
    if (g_fixedDpi > 0)
        return g_fixedDpi;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen())
            return screen->logicalDotsPerInch();
    }
    return 96.0;
}

void setLogicalDpiForTesting(double dpi) { g_fixedDpi = dpi; }

// Rounds to the nearest pixel: 1440 twips at 96 dpi give 96 px, and 15 twips give 1.
int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips * logicalDpi() / 1440.0)); }

double pixelsToTwips(double pixels) { return pixels * 1440.0 / logicalDpi(); }

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QSize twipsSize(double width, double height) { return QSize(twipsToPixels(width), twipsToPixels(height)); }

QPoint twipsPoint(double left, double top) { return QPoint(twipsToPixels(left), twipsToPixels(top)); }

} // namespace zem

#pragma once
// Printed pages at a printer's resolution: a PDF page rasterised by
// poppler's pdftoppm (poppler-utils). The page is smoothed, so a dot's
// colour tells how much of it the drawing covers: a dot at least half
// covered is inked, which measures lengths as drawn to within half a dot.

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zem::test {

// Page 1 of `pdf` at `dpi` dots per inch; a null image when pdftoppm is
// missing or fails.
inline QImage rasterisePdf(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                          QStringLiteral("-singlefile"), pdf, base});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("pdftoppm: %s", p.readAllStandardError().constData());
        return {};
    }
    // A whole page at a printer's resolution is larger than the image
    // reader's default limit.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1024);
    QImage page = QImageReader(base + QStringLiteral(".ppm")).read();
    QImageReader::setAllocationLimit(limit);
    if (page.isNull())
        qWarning("pdftoppm wrote no page");
    return page;
}

// Millimetres of `dots` printer dots at `dpi`.
inline double dotsToMm(double dots, int dpi) { return dots * 25.4 / dpi; }

} // namespace zem::test

// The results window's figure away from the screen: the canvas render, the
// copy to the clipboard, the bitmap file and the printed graph.
//
// The line: doses 2.5 to 40 with 10 to 90 % response (as in the graph tab's
// tests), one drop line at 50 % and the observed points shown.

#include "platform/printer.h"
#include "platform/twips.h"
#include "results/figurereplay.h"
#include "results/graphpage.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/linefit.h"
#include "resultswindow_support.h"
#include "support/pdfraster.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QString kOverwrite =
    u"File with the same name \"%1\" already exist.\nDo you want to replace the existing file?"_s;

class GraphExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::startResultsWindowTest();
        w = test::fittedResultsWindow(test::standardLine());
        ASSERT_NE(w, nullptr);
        w->resize(1000, 700);
        w->show();
        w->findChild<QTabWidget*>(u"Tab1"_s)->setCurrentIndex(1);
        QApplication::processEvents();
        w->findChild<QLineEdit*>(u"Text6"_s)->setText(u"50"_s);
        w->findChild<QPushButton*>(u"Command7"_s)->click();
        QTest::mouseClick(w->findChild<QCheckBox*>(u"Check2"_s), Qt::LeftButton);
        ASSERT_TRUE(w->findChild<QCheckBox*>(u"Check2"_s)->isChecked());
        pane = w->findChild<QWidget*>(u"PictureFig"_s);
        ASSERT_NE(pane, nullptr);
    }

    void TearDown() override { test::endResultsWindowTest(); }

    // The canvas size a render of the pane must give.
    QSize expectedCanvasSize() const
    {
        // The pane is the window less 2700 x 2000 twips (the tab control is
        // the window less 200 x 1200, the pane the tab control less
        // 2500 x 800); the canvas is 1.5 times that in twips, turned into
        // pixels once.
        const double paneW = pixelsToTwips(w->frameGeometry().width()) - 2700;
        const double paneH = pixelsToTwips(w->frameGeometry().height()) - 2000;
        return {twipsToPixels(1.5 * paneW), twipsToPixels(1.5 * paneH)};
    }

    test::PromptsScope prompts;
    OutPutWindow* w = nullptr;
    QWidget* pane = nullptr;
};

int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST_F(GraphExportTest, CanvasHoldsTheFigureAtOneAndAHalfTimesBlackOnWhite)
{
    // A larger figure left on the canvas by another window changes nothing.
    offscreenCanvas().prepare(30000, 20000);
    w->RenderFigureOnCanvas();
    const QImage image = offscreenCanvas().image();
    ASSERT_EQ(image.size(), expectedCanvasSize());

    // Only black and white (the title images keep their grey edges aside).
    const QRgb corner = image.pixel(image.width() - 1, image.height() - 1);
    EXPECT_EQ(corner, qRgb(255, 255, 255));
    // The frame starts at x = 1000 twips and y = 200 twips.
    const int left = twipsToPixels(1000);
    const int top = twipsToPixels(200);
    const int right = twipsToPixels(1000 + 1.5 * pixelsToTwips(w->findChild<QWidget*>(u"Picture1"_s)->width()));
    EXPECT_LT(qGray(image.pixel((left + right) / 2, top)), 64);
    EXPECT_LT(qGray(image.pixel(left, top + 20)), 64);
    EXPECT_GT(darkPixels(image, QRect(right - 2, top + 20, 4, 1)), 0);
    EXPECT_EQ(image.pixel(left - 3, top + 20), qRgb(255, 255, 255));
    // Something is drawn inside the frame (line, drop line, points) and in
    // the left title image's place.
    EXPECT_GT(darkPixels(image, QRect(left + 5, top + 5, right - left - 10, 200)), 20);
    EXPECT_GT(darkPixels(image, QRect(0, 0, left - twipsToPixels(450), image.height())), 10);

    // The replay selected the drop line's entry, as a click would.
    auto* list = w->findChild<QListWidget*>(u"List1"_s);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(w->findChild<QPushButton*>(u"Command8"_s)->isEnabled());
}

TEST_F(GraphExportTest, CopyButtonOnTheGraphTabPutsTheCanvasOnTheClipboard)
{
    QGuiApplication::clipboard()->setText(u"earlier"_s);
    auto* copy = w->findChild<QToolButton*>(u"Command10"_s);
    ASSERT_TRUE(copy->isEnabled());
    EXPECT_EQ(copy->toolTip(), u"Copy graphic"_s);
    copy->click();
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), expectedCanvasSize());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(GraphExportTest, BitmapFileUnderTheTypedNameWithTheTypesExtensionAndTheOverwriteQuestion)
{
    QTemporaryDir dir;
    const QString typed = dir.filePath(u"chart"_s); // ".bmp" is added
    const QString path = typed + u".bmp"_s;
    prompts->push(test::Reply::file(typed));
    w->SaveChartAsBitmap();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].kind, test::Shown::SaveFile);
    EXPECT_EQ(prompts->shown()[0].text, u"Save chart as bmp file"_s);
    EXPECT_EQ(prompts->shown()[0].filter, u"Bitmap files (*.bmp)|*.bmp"_s);
    EXPECT_EQ(prompts->shown()[0].fileName, QString());
    EXPECT_TRUE(prompts->messages().isEmpty());
    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.startsWith("BM"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"chart.bmp"_s});
    const QImage back = QImage::fromData(bytes, "BMP");
    EXPECT_EQ(back.size(), expectedCanvasSize());

    // The name is taken: No shows the dialog again, Cancel there ends it.
    writeFile(path, "old");
    prompts->clear();
    prompts->push(test::Reply::file(path));
    prompts->pushAnswer(Answer::No);
    prompts->push(test::Reply::cancel());
    w->SaveChartAsBitmap();
    ASSERT_EQ(prompts->shown().size(), 3u);
    EXPECT_EQ(prompts->messages(), QStringList{kOverwrite.arg(u"chart.bmp"_s)});
    EXPECT_EQ(prompts->shown()[2].kind, test::Shown::SaveFile);
    EXPECT_EQ(readAll(path), "old");

    // Yes replaces it.
    prompts->clear();
    prompts->push(test::Reply::file(path));
    prompts->pushAnswer(Answer::Yes);
    w->SaveChartAsBitmap();
    EXPECT_TRUE(readAll(path).startsWith("BM"));

    // A failed write shows the save error.
    prompts->clear();
    prompts->push(test::Reply::file(dir.filePath(u"no such folder/chart.bmp"_s)));
    w->SaveChartAsBitmap();
    ASSERT_EQ(prompts->messages().size(), 1);
    EXPECT_TRUE(prompts->lastMessage().startsWith(u"An error occurred while saving this file.\n"_s));
}

TEST_F(GraphExportTest, SaveButtonSavesTheTablesThenTheChart)
{
    QTemporaryDir dir;
    prompts->push(test::Reply::file(dir.filePath(u"tables.xls"_s)));
    prompts->push(test::Reply::file(dir.filePath(u"chart.bmp"_s)));
    w->findChild<QToolButton*>(u"Command5"_s)->click();
    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_EQ(prompts->shown()[0].text, u"Save results as spreadsheet"_s);
    EXPECT_EQ(prompts->shown()[1].text, u"Save chart as bmp file"_s);
    EXPECT_TRUE(readAll(dir.filePath(u"chart.bmp"_s)).startsWith("BM"));

    // Cancelling the tables' dialog still asks for the chart; cancelling
    // that writes nothing and shows nothing.
    prompts->clear();
    QTemporaryDir empty;
    prompts->push(test::Reply::cancel());
    prompts->push(test::Reply::cancel());
    w->Command5_Click();
    EXPECT_EQ(prompts->shown().size(), 2u);
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(GraphExportTest, OutPutCommandFourPrintsOnePagePerCall)
{
    QTemporaryDir dir;
    setPrintFolderForTesting(dir.path());
    const auto pageIsLandscape = [](const QString& file) {
        const QByteArray pdf = readAll(file);
        const QRegularExpression box(u"/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"_s);
        const auto m = box.match(QString::fromLatin1(pdf));
        EXPECT_TRUE(m.hasMatch());
        return m.captured(1).toDouble() > m.captured(2).toDouble();
    };

    // No print dialog yet: the dialog's first state, a landscape graph.
    w->commandBox()->setText(u"4"_s);
    EXPECT_EQ(w->commandBox()->text(), u"0"_s);
    QStringList files = printedFilesForTesting();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(readAll(files[0]).startsWith("%PDF"));
    EXPECT_TRUE(pageIsLandscape(files[0]));

    // The print dialog's graphic "Portrait": portrait; its "Landscape":
    // landscape; one document per call.
    QWidget* dialog = zem::window(u"print1"_s);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QRadioButton*>(u"Option4"_s)->click();
    w->commandBox()->setText(u"4"_s);
    dialog->findChild<QRadioButton*>(u"Option3"_s)->click();
    w->commandBox()->setText(u"4"_s);
    files = printedFilesForTesting();
    ASSERT_EQ(files.size(), 3);
    EXPECT_FALSE(pageIsLandscape(files[1]));
    EXPECT_TRUE(pageIsLandscape(files[2]));
}

TEST_F(GraphExportTest, BitmapOfTheDesignSizePaneIsScaledFromItsTwips)
{
    // At the design size (11700 x 8400 twips) the pane is 9000 x 6400 twips:
    // 600 x 427 pixels on screen, but 13500 x 9600 twips = 900 x 640 pixels
    // on the canvas, not 1.5 times its rounded pixels.
    w->resize(twipsSize(11700, 8400) - (w->frameGeometry().size() - w->size()));
    QApplication::processEvents();
    ASSERT_EQ(pane->size(), QSize(600, 427));
    w->RenderFigureOnCanvas();
    EXPECT_EQ(offscreenCanvas().image().size(), QSize(900, 640));
}

namespace {

// The dark blobs of a page (8-connected runs of dots with a grey below
// 128): their bounding boxes and how many dots each holds.
struct Blob {
    QRect box;
    qint64 dots = 0;
};
std::vector<Blob> darkBlobs(const QImage& page)
{
    const int w = page.width(), h = page.height();
    QByteArray dark(qsizetype(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < w; ++x)
            dark[qsizetype(y) * w + x] = qGray(row[x]) < 128 ? 1 : 0;
    }
    std::vector<Blob> blobs;
    std::vector<qsizetype> stack;
    for (qsizetype start = 0; start < dark.size(); ++start) {
        if (dark[start] != 1)
            continue;
        Blob b;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        stack.push_back(start);
        dark[start] = 2;
        while (!stack.empty()) {
            const qsizetype i = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
            ++b.dots;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const qsizetype n = qsizetype(ny) * w + nx;
                    if (dark[n] == 1) {
                        dark[n] = 2;
                        stack.push_back(n);
                    }
                }
        }
        b.box = QRect(QPoint(x0, y0), QPoint(x1, y1));
        blobs.push_back(b);
    }
    return blobs;
}

} // namespace

TEST(GraphOnPaper, ObservedPointsAndTheLineKeepTheirScreenProportions)
{
    // Observed points well off the fitted line, printed at the design size
    // in the print dialog's first orientation (landscape) and rasterised at
    // 600 dpi. On screen a point is a 3-pixel square in a plot of 7500 x
    // 5600 twips; on an A4 page the plot is scaled by (11906 - 3000) / 5600
    // = 1.59, so a point is 3 x 15 x 1.59 = 72 twips, 1.26 mm, wide.
    test::startResultsWindowTest();
    test::PromptsScope prompts;
    OutPutWindow* w = test::fittedResultsWindow(
        {{"1.5", "6"}, {"3", "40"}, {"6", "20"}, {"12", "76"}, {"24", "50"}, {"48", "96"}});
    ASSERT_NE(w, nullptr);
    w->show();
    w->resize(twipsSize(11700, 8400) - (w->frameGeometry().size() - w->size()));
    w->findChild<QTabWidget*>(u"Tab1"_s)->setCurrentIndex(1);
    QApplication::processEvents();
    QTest::mouseClick(w->findChild<QCheckBox*>(u"Check2"_s), Qt::LeftButton);
    ASSERT_TRUE(w->findChild<QCheckBox*>(u"Check2"_s)->isChecked());

    QTemporaryDir dir;
    setPrintFolderForTesting(dir.path());
    w->commandBox()->setText(u"4"_s);
    const QStringList files = printedFilesForTesting();
    ASSERT_EQ(files.size(), 1);
    constexpr int dpi = 600;
    const QImage page = test::rasterisePdf(files[0], dpi);
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) is needed";
    const double mm = dpi / 25.4;

    const std::vector<Blob> blobs = darkBlobs(page);
    // The frame (with its ticks) is the blob of the largest box.
    const auto frame = std::max_element(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) {
        return qint64(a.box.width()) * a.box.height() < qint64(b.box.width()) * b.box.height();
    });
    ASSERT_NE(frame, blobs.end());
    const QRect inside = frame->box.adjusted(int(mm), int(mm), -int(mm), -int(mm));
    // The points: solid blobs inside the frame. The line is a thin slanted
    // blob, far from solid.
    std::vector<QRect> points;
    for (const Blob& b : blobs)
        if (inside.contains(b.box) && b.dots >= 0.8 * b.box.width() * b.box.height() && b.box.width() > mm / 4)
            points.push_back(b.box);
    ASSERT_EQ(points.size(), 6u);
    for (const QRect& p : points) {
        EXPECT_GE(p.width(), 1 * mm) << test::dotsToMm(p.width(), dpi) << " mm";
        EXPECT_GE(p.height(), 1 * mm) << test::dotsToMm(p.height(), dpi) << " mm";
    }
    // The line is one screen pixel at the same scale: 15 x 1.59 = 24 twips,
    // 0.42 mm, no hairline. Its blob (the largest inside the frame) holds
    // about its length times its width in dots.
    const Blob* line = nullptr;
    for (const Blob& b : blobs)
        if (inside.contains(b.box) && (!line || b.box.width() > line->box.width()))
            line = &b;
    ASSERT_NE(line, nullptr);
    const double width = line->dots / std::hypot(line->box.width(), line->box.height());
    EXPECT_GE(width, 0.35 * mm) << test::dotsToMm(width, dpi) << " mm";
    test::endResultsWindowTest();
}

TEST_F(GraphExportTest, DropLinesLeftOfTheAxisStayInsideTheFrameOnTheCanvas)
{
    // The 1 % dose of this line (about 0.8) lies left of the axis origin 1:
    // on screen its drop line and value are cut off by the plot. On the
    // canvas nothing of it may show outside the frame: the pictures with and
    // without it differ nowhere outside the frame.
    w->RenderFigureOnCanvas();
    const QImage without = offscreenCanvas().image();
    w->findChild<QLineEdit*>(u"Text6"_s)->setText(u"1"_s);
    w->findChild<QPushButton*>(u"Command7"_s)->click();
    ASSERT_EQ(w->findChild<QListWidget*>(u"List1"_s)->count(), 2);
    w->RenderFigureOnCanvas();
    const QImage with = offscreenCanvas().image();
    ASSERT_EQ(with.size(), without.size());

    const double plotW = pixelsToTwips(w->findChild<QWidget*>(u"Picture1"_s)->width());
    const double plotH = pixelsToTwips(w->findChild<QWidget*>(u"Picture1"_s)->height());
    const QRect frame(QPoint(twipsToPixels(1000), twipsToPixels(200)),
                      QPoint(twipsToPixels(1000 + 1.5 * plotW), twipsToPixels(200 + 1.5 * plotH)));
    int outside = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y) && !frame.adjusted(-1, -1, 1, 1).contains(x, y))
                ++outside;
    EXPECT_EQ(outside, 0);

    // A drop line inside the plot still shows there.
    w->findChild<QLineEdit*>(u"Text6"_s)->setText(u"90"_s);
    w->findChild<QPushButton*>(u"Command7"_s)->click();
    w->RenderFigureOnCanvas();
    int changed = 0;
    const QImage more = offscreenCanvas().image();
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            changed += more.pixel(x, y) != with.pixel(x, y);
    EXPECT_GT(changed, 50);
}

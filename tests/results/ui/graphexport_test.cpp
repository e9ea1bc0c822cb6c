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

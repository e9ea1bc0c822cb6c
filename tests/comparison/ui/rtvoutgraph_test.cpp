// The relative results window's graph and exports through its real controls
// and command channel: three lines laid out as the comparison run leaves
// them, the axes and coordinates of the common scale, colours and styles by
// row position, a customised line reaching the graph and the bitmap, the
// table copied as text, the bitmap file, and the print dialog's copies and
// the table's column groups printed into PDF files.

#include "comparison/customlinedialog.h"
#include "comparison/comparisongraph.h"
#include "comparison/palette.h"
#include "comparison/rtvoutwindow.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/twips.h"
#include "results/graphpage.h"
#include "results/figurereplay.h"
#include "results/outputwindow.h"
#include "results/printdialog.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "support/pdfraster.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "support/smallfilesystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

// Three lines on a common scale of 1: From (10 %), To (90 %) and LD50 log
// doses per line; the range runs from -0.3 to 2 (raised to a whole number).
struct LineData {
    const char* name;
    const char* ld;
    double from, to, ld50;
};
const LineData kLines[] = {
    {"Strain A", "2.8", -0.3, 1.2, 0.45},
    {"Strain B", "7.9", 0.2, 1.6, 0.9},
    {"Strain C", "18", 0.5, 1.9, 1.25},
};

class RtvoutGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShared();
        resetWindowRegistry();
        RtvoutWindow::setEndProgramHandler([] {});
        OutPutWindow::setEndProgramHandler([] {});
        registerResultsWindow();
        registerComparisonWindows();
        w = qobject_cast<RtvoutWindow*>(window(u"Rtvout"_s));
        ASSERT_TRUE(w);
        fill(w);
    }
    void TearDown() override
    {
        setNoPrinterForTesting(false);
        setPrintFolderForTesting(QString());
        RtvoutWindow::setEndProgramHandler(nullptr);
        OutPutWindow::setEndProgramHandler(nullptr);
        resetWindowRegistry();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the run leaves: the table, the graph data, the record; then the
    // codes "1" to "4".
    static void fill(RtvoutWindow* w)
    {
        Grid* g1 = w->grid1();
        g1->setRows(4);
        g1->setCols(4);
        g1->setTextMatrix(0, 2, u"LD50"_s);
        Grid* g2 = w->grid2();
        g2->setRows(4);
        g2->setTextMatrix(0, 5, u"3.7184"_s);
        g2->setTextMatrix(0, 6, u"6.2816"_s);
        g2->setTextMatrix(0, 9, u"5"_s);
        ComparisonGraphData& data = shared().comparisonGraphData;
        data.GraphLogMin = -0.3;
        data.GraphLogMax = 2;
        data.LineColors.clear();
        data.LineStyles.clear();
        for (int k = 1; k <= 3; ++k) {
            const LineData& l = kLines[k - 1];
            g1->setTextMatrix(k, 0, QString::number(k));
            g1->setTextMatrix(k, 1, QString::fromLatin1(l.name));
            g1->setTextMatrix(k, 2, QString::fromLatin1(l.ld));
            g1->setTextMatrix(k, 3, u"key%1"_s.arg(k));
            g2->setTextMatrix(k, 5, QString::number(l.from));
            g2->setTextMatrix(k, 6, QString::number(l.to));
            g2->setTextMatrix(k, 9, QString::number(l.ld50));
        }
        for (int k = 1; k <= 4; ++k) {
            data.LineColors.append(defaultLineColor(k));
            data.LineStyles.append(defaultLineStyle(k));
        }
        data.LineColors.append(QColor(0, 0, 0));
        data.LineStyles.append(0);
        w->label1()->setText(u"Index: Strain A"_s);
        shared().fittedLine.DoseScaleFactor = 1;
        for (const QString& code : {u"1"_s, u"2"_s, u"3"_s, u"4"_s})
            commandChannel(u"RtvoutCommand"_s).send(code);
    }

    // The plot's lines (not texts) in drawing order.
    std::vector<PlotPrimitive> plotLines() const
    {
        std::vector<PlotPrimitive> out;
        for (const PlotPrimitive& p : w->picture1()->primitives())
            if (p.kind == PlotPrimitive::Line)
                out.push_back(p);
        return out;
    }

    static int pdfPages(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return static_cast<int>(
            QString::fromLatin1(f.readAll()).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)));
    }
    // The page contents of a PDF file: every compressed stream inflated.
    static QByteArray pdfContents(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = f.readAll();
        QByteArray out;
        qsizetype at = 0;
        while ((at = data.indexOf("stream", at)) >= 0) {
            qsizetype begin = at + 6;
            if (data.mid(begin, 2) == "\r\n")
                begin += 2;
            else if (data.at(begin) == '\n')
                ++begin;
            const qsizetype end = data.indexOf("endstream", begin);
            if (end < 0)
                break;
            // zlib data, with the length prefix qUncompress expects.
            QByteArray packed(4, '\0');
            packed[0] = char(0x7f);
            packed += data.mid(begin, end - begin);
            out += qUncompress(packed);
            at = end + 9;
        }
        return out;
    }
    static QSizeF mediaBox(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const auto m = QRegularExpression(u"/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)"_s)
                           .match(QString::fromLatin1(f.readAll()));
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }

    test::PromptsScope prompts;
    RtvoutWindow* w = nullptr;
};

} // namespace

TEST_F(RtvoutGraphTest, CommonScaleAxesCoordinatesAndLegend)
{
    // Smallest log dose -0.3: one decade of shift, origin 0.1, four decades.
    EXPECT_EQ(w->findChild<QLabel*>(u"Label10"_s)->text(), u"0.1"_s);
    EXPECT_EQ(w->comboCycles()->currentText(), u"4"_s);
    const double plotW = pixelsToTwips(w->picture1()->width());
    const double plotH = pixelsToTwips(w->picture1()->height());
    const double decade = plotW / 4;
    Grid* g4 = w->grid4();
    ASSERT_EQ(g4->rows(), 4);
    EXPECT_NEAR(g4->textMatrix(0, 0).toDouble(), (3.7184 - 2.67) / 4.66 * plotH, 1e-6);
    EXPECT_NEAR(g4->textMatrix(0, 2).toDouble(), (5 - 2.67) / 4.66 * plotH, 1e-6);
    for (int k = 1; k <= 3; ++k) {
        // A log dose x lies x - log10(0.1) decades right of the left edge.
        EXPECT_NEAR(g4->textMatrix(k, 0).toDouble(), (kLines[k - 1].from + 1) * decade, 1e-6);
        EXPECT_NEAR(g4->textMatrix(k, 1).toDouble(), (kLines[k - 1].to + 1) * decade, 1e-6);
        EXPECT_NEAR(g4->textMatrix(k, 2).toDouble(), (kLines[k - 1].ld50 + 1) * decade, 1e-6);
    }

    // Each row position draws in its own colour and style: grey solid,
    // light blue dashed, light green dotted.
    const auto lines = plotLines();
    ASSERT_EQ(lines.size(), 3u);
    const QColor colours[] = {QColor(128, 128, 128), QColor(0, 0, 255), QColor(0, 255, 0)};
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lines[k].color, colours[k]);
        EXPECT_EQ(lines[k].style, styles[k]);
    }

    // The legend: one row per line, the last one current, its name in the
    // customise button's tool tip.
    Grid* legend = w->grid3();
    ASSERT_EQ(legend->rows(), 3);
    EXPECT_EQ(legend->textMatrix(0, 0), u"1- Strain A"_s);
    EXPECT_FALSE(legend->cellPicture(2, 1).isNull());
    EXPECT_EQ(legend->row(), 2);
    EXPECT_EQ(w->comLineColor()->toolTip(), u"Change 3- Strain C color"_s);

    // A name wider than the legend's first column widens it to the text's
    // width and 180 twips; a later shorter set of names leaves it wide.
    const QString longerName = u"Strain B, field 12"_s;
    w->grid1()->setTextMatrix(2, 1, longerName);
    w->RedrawGraph();
    const double wide = pixelsToTwips(QFontMetricsF(w->font()).horizontalAdvance(u"2- "_s + longerName)) + 180;
    EXPECT_NEAR(legend->colWidthTwips(0), wide, 15);
    w->grid1()->setTextMatrix(2, 1, u"B"_s);
    w->RedrawGraph();
    EXPECT_NEAR(legend->colWidthTwips(0), wide, 15);
    // A name wider than the legend leaves beside the samples is cut there:
    // the samples stay in view.
    w->grid1()->setTextMatrix(2, 1, u"A strain with a rather long name from the field"_s);
    w->RedrawGraph();
    EXPECT_LE(legend->columnViewportPosition(1) + legend->columnWidth(1), legend->maximumViewportSize().width());
    EXPECT_GT(legend->colWidthTwips(0), wide);

    // "All black": every line in the plot's colour, each keeping its style.
    QTest::mouseClick(w->checkLineBlack(), Qt::LeftButton);
    const auto black = plotLines();
    ASSERT_EQ(black.size(), 3u);
    EXPECT_EQ(black[1].color, w->picture1()->palette().color(QPalette::WindowText));
    EXPECT_EQ(black[1].style, Qt::DashLine);
}

TEST_F(RtvoutGraphTest, TooWideARangeWarnsOnceAndDrawsFifteenDecades)
{
    setScaleWarningShown(false); // as at the program's start
    prompts->clear();
    shared().comparisonGraphData.GraphLogMin = -10;
    shared().comparisonGraphData.GraphLogMax = 8;
    w->RedrawGraph();
    EXPECT_EQ(w->comboCycles()->currentText(), u"15"_s);
    EXPECT_EQ(w->findChild<QLabel*>(u"Label10"_s)->text(), u"1E-10"_s);
    const QString warning = u"You have too wide scale range, it couldn't be drawn in one figure.\n"
                            u"So your figure may not appear completely."_s;
    EXPECT_EQ(prompts->messages(), QStringList{warning});
    // Shown once while the program runs: later layouts, also of a new
    // comparison window, stay quiet.
    w->RedrawGraph();
    resetWindowRegistry();
    registerComparisonWindows();
    w = qobject_cast<RtvoutWindow*>(window(u"Rtvout"_s));
    fill(w);
    shared().comparisonGraphData.GraphLogMin = -10;
    shared().comparisonGraphData.GraphLogMax = 8;
    w->RedrawGraph();
    EXPECT_EQ(w->comboCycles()->currentText(), u"15"_s);
    EXPECT_EQ(prompts->messages(), QStringList{warning});
}

TEST_F(RtvoutGraphTest, CustomisedLineReachesTheGraphAndTheBitmap)
{
    w->show();
    QTemporaryDir dir;
    setPrintFolderForTesting(dir.path());
    commandChannel(u"RtvoutCommand"_s).send(u"6"_s);
    ASSERT_EQ(printedFilesForTesting().size(), 1);
    EXPECT_FALSE(pdfContents(printedFilesForTesting()[0]).contains("1 0 0 SCN")); // no line is red yet

    // The second line, from its legend row, made light red and dash-dot.
    w->grid3()->setCurrentCell(1, 0);
    w->ComLineColor_Click();
    auto* dialog = qobject_cast<FormCustomLine*>(existingWindow(u"FormCustomLine"_s));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(dialog->styleList()->row(), 1); // opened on the line's own look
    EXPECT_EQ(dialog->preview()->drawColor(), QColor(0, 0, 255));
    QTest::mouseClick(dialog->findChild<QFrame*>(u"Picture1_12"_s), Qt::LeftButton);
    dialog->styleList()->setRow(3);
    dialog->findChild<QPushButton*>(u"Command2"_s)->click();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(shared().comparisonGraphData.LineColors[1], QColor(255, 0, 0));
    EXPECT_EQ(shared().comparisonGraphData.LineStyles[1], 3);
    const auto lines = plotLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].color, QColor(255, 0, 0));
    EXPECT_EQ(lines[1].style, Qt::DashDotLine);

    // The copied figure carries the red line; no default line is red.
    w->tab1()->setCurrentIndex(1);
    w->findChild<QToolButton*>(u"Command10"_s)->click();
    const QImage image = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 20);

    // The printed figure draws the line in its new colour.
    commandChannel(u"RtvoutCommand"_s).send(u"6"_s);
    ASSERT_EQ(printedFilesForTesting().size(), 2);
    EXPECT_TRUE(pdfContents(printedFilesForTesting()[1]).contains("1 0 0 SCN"));

    // OK without a change writes the line's own look back unchanged.
    w->ComLineColor_Click();
    dialog = qobject_cast<FormCustomLine*>(existingWindow(u"FormCustomLine"_s));
    ASSERT_TRUE(dialog);
    dialog->findChild<QPushButton*>(u"Command2"_s)->click();
    EXPECT_EQ(shared().comparisonGraphData.LineColors[1], QColor(255, 0, 0));
    EXPECT_EQ(shared().comparisonGraphData.LineStyles[1], 3);
}

TEST_F(RtvoutGraphTest, TableCopiedAndSavedAsTextAndTheChartAsABitmap)
{
    w->show();
    w->text3()->setText(u"my note"_s);
    w->findChild<QToolButton*>(u"Command10"_s)->click(); // tables tab: the text
    const QString expected = u"No\tLine name\tLD50\n1\tStrain A\t2.8\n2\tStrain B\t7.9\n3\tStrain C\t18\n"
                             u"\nIndex: Strain A\nmy note"_s;
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    QTemporaryDir dir;
    const QString table = dir.filePath(u"table"_s);
    const QString chart = dir.filePath(u"chart"_s);
    prompts->push(test::Reply::file(table));
    prompts->push(test::Reply::file(chart));
    w->findChild<QToolButton*>(u"Command5"_s)->click();
    QFile t(table + u".xls"_s);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly)); // the typed name with the type's extension
    EXPECT_EQ(QString::fromUtf8(t.readAll()), expected);
    EXPECT_EQ(w->tab1()->currentIndex(), 0); // back on the tab that was showing

    // A Windows bitmap 1.5 times the graph tab, from the tab control's corner
    // to the legend's right edge and the caption's bottom edge.
    QFile c(chart + u".bmp"_s);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    const QByteArray bytes = c.readAll();
    EXPECT_TRUE(bytes.startsWith("BM"));
    const QImage image = QImage::fromData(bytes, "BMP");
    w->tab1()->setCurrentIndex(1);
    const QPoint corner = w->tab1()->mapFromGlobal(w->tab1()->currentWidget()->mapToGlobal(QPoint(0, 0)));
    w->tab1()->setCurrentIndex(0);
    const double right = pixelsToTwips(corner.x() + w->grid3()->geometry().right() + 1);
    const double bottom = pixelsToTwips(corner.y() + w->text2()->geometry().bottom() + 1);
    EXPECT_NEAR(image.width(), 1.5 * right * logicalDpi() / 1440, 1.0);
    EXPECT_NEAR(image.height(), 1.5 * bottom * logicalDpi() / 1440, 1.0);

    // An existing name: the overwrite question; No asks again, Cancel ends.
    prompts->clear();
    prompts->push(test::Reply::file(dir.filePath(u"table"_s)));
    prompts->pushAnswer(Answer::No);
    prompts->push(test::Reply::cancel());
    prompts->push(test::Reply::cancel());
    w->findChild<QToolButton*>(u"Command5"_s)->click();
    EXPECT_EQ(prompts->messages(), QStringList{u"File with the same name \"table.xls\" already exist.\n"
                                               u"Do you want to replace the existing file?"_s});
    // The table's dialog twice, then the bitmap's (cancelling the first
    // save does not skip the second).
    QStringList titles;
    for (const test::Shown& shown : prompts->shown())
        if (shown.kind == test::Shown::SaveFile)
            titles << shown.text;
    EXPECT_EQ(titles, (QStringList{u"Save results as spreadsheet"_s, u"Save results as spreadsheet"_s,
                                   u"Save chart as bmp file"_s}));

    // Another letter case is another file in this folder: written beside
    // it, nothing asked.
    prompts->clear();
    prompts->push(test::Reply::file(dir.filePath(u"TABLE"_s)));
    prompts->push(test::Reply::file(dir.filePath(u"Chart"_s)));
    w->findChild<QToolButton*>(u"Command5"_s)->click();
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{u"Chart.bmp"_s, u"TABLE.xls"_s, u"chart.bmp"_s, u"table.xls"_s}));
}

// The table's text saved over an earlier export on a full disk: the
// earlier file keeps every byte and the message names the system's reason.
TEST_F(RtvoutGraphTest, TableSavedOnAFullDiskKeepsTheEarlierFile)
{
    test::SmallFileSystem fs;
    if (!fs.mount(1024 * 1024))
        GTEST_SKIP() << fs.error().toStdString();
    w->show();
    const QString table = fs.filePath(u"table.xls"_s);
    {
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the earlier export");
    }
    fs.fill();
    prompts->push(test::Reply::file(table));
    prompts->pushAnswer(Answer::Yes);
    prompts->push(test::Reply::cancel()); // the chart's bitmap that follows
    w->findChild<QToolButton*>(u"Command5"_s)->click();
    const QStringList messages = prompts->messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(1), u"An error occurred while saving this file.\nNo space left on device"_s);
    QFile f(table);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the earlier export"));
    EXPECT_EQ(fs.entries(), QStringList{u"table.xls"_s});
}

TEST_F(RtvoutGraphTest, PrintDialogSendsTableCopiesThenGraphCopies)
{
    QTemporaryDir dir;
    setPrintFolderForTesting(dir.path());
    w->show();
    w->findChild<QToolButton*>(u"Command9"_s)->click();
    auto* dialog = qobject_cast<PrintDialog*>(existingWindow(u"print2"_s));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(dialog->findChild<QLabel*>(u"Label2"_s)->text(), u"no. of copys:"_s);
    // Both kinds in landscape at first.
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(u"Option2"_s)->isChecked());
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(u"Option3"_s)->isChecked());

    dialog->findChild<QLineEdit*>(u"Text1"_s)->setText(u"2"_s);
    dialog->findChild<QLineEdit*>(u"Text2"_s)->setText(u"3"_s);
    dialog->findChild<QRadioButton*>(u"Option4"_s)->setChecked(true); // graph in portrait
    dialog->findChild<QPushButton*>(u"Command1"_s)->click();
    const QStringList files = printedFilesForTesting();
    ASSERT_EQ(files.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QSizeF page = mediaBox(files[i]);
        if (i < 2)
            EXPECT_GT(page.width(), page.height()) << i; // tables: landscape
        else
            EXPECT_GT(page.height(), page.width()) << i; // graph: portrait
        EXPECT_EQ(pdfPages(files[i]), 1) << i;
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(RtvoutGraphTest, WithoutAPrinterOnePressWritesOnePdf)
{
    QTemporaryDir dir;
    setPrintFolderForTesting(QString());
    setNoPrinterForTesting(true);
    const QString pdf = dir.filePath(u"comparison.pdf"_s);
    prompts->push(test::Reply::file(pdf));
    w->show();
    w->findChild<QToolButton*>(u"Command9"_s)->click();
    auto* dialog = qobject_cast<PrintDialog*>(existingWindow(u"print2"_s));
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit*>(u"Text1"_s)->setText(u"2"_s);
    dialog->findChild<QRadioButton*>(u"Option4"_s)->setChecked(true);
    dialog->findChild<QPushButton*>(u"Command1"_s)->click();

    // One name asked, one file with the two table copies (landscape) and the
    // graph (portrait), nothing else left in the folder.
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].kind, test::Shown::SaveFile);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString orientations;
    auto boxes = QRegularExpression(u"/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)"_s)
                     .globalMatch(QString::fromLatin1(f.readAll()));
    while (boxes.hasNext()) {
        const auto m = boxes.next();
        orientations += m.captured(1).toDouble() > m.captured(2).toDouble() ? u'L' : u'P';
    }
    EXPECT_EQ(orientations, u"LLP"_s);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"comparison.pdf"_s});
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(RtvoutGraphTest, PrinterFailingMidwayLeavesTheWindowUsable)
{
    // Documents cannot be opened: every copy fails.
    setPrintFolderForTesting(u"/nonexistent-folder/for/prints"_s);
    w->show();
    w->findChild<QToolButton*>(u"Command9"_s)->click();
    auto* dialog = qobject_cast<PrintDialog*>(existingWindow(u"print2"_s));
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit*>(u"Text1"_s)->setText(u"2"_s);
    dialog->findChild<QPushButton*>(u"Command1"_s)->click();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    for (const QString& file : printedFilesForTesting())
        EXPECT_FALSE(QFile::exists(file));
}

TEST_F(RtvoutGraphTest, WideTablePrintsOneColumnGroupPerPage)
{
    QTemporaryDir dir;
    setPrintFolderForTesting(dir.path());
    // Twelve 2000-twip columns and the sort key: a landscape page of about
    // 15840 twips takes six boxes of 2400 (limit 14340), so two groups.
    Grid* g1 = w->grid1();
    g1->setCols(13);
    for (int c = 0; c < 12; ++c)
        g1->setColWidthTwips(c, 2000);
    g1->setColWidthTwips(12, 0);
    commandChannel(u"RtvoutCommand"_s).send(u"5"_s);
    const QStringList files = printedFilesForTesting();
    ASSERT_EQ(files.size(), 1);
    const QSizeF page = mediaBox(files[0]);
    const double pageTwips = page.width() * 20; // points to twips
    const int perGroup = static_cast<int>((pageTwips - 1500 - 2400) / 2400) + 1;
    EXPECT_EQ(pdfPages(files[0]), static_cast<int>(std::ceil(12.0 / perGroup)));
}

namespace {

// The gaps along a dashed or dotted line drawn in the dots `line`: the
// dots are projected on the line's own direction (its principal axis), and
// a gap is where two neighbouring projections stand more than two dots
// apart; its length is the distance between the inked dots on either side.
std::vector<double> gapsAlong(const std::vector<QPointF>& line)
{
    if (line.size() < 2)
        return {};
    double mx = 0, my = 0;
    for (const QPointF& p : line) {
        mx += p.x();
        my += p.y();
    }
    mx /= static_cast<double>(line.size());
    my /= static_cast<double>(line.size());
    double sxx = 0, sxy = 0, syy = 0;
    for (const QPointF& p : line) {
        sxx += (p.x() - mx) * (p.x() - mx);
        sxy += (p.x() - mx) * (p.y() - my);
        syy += (p.y() - my) * (p.y() - my);
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double ux = std::cos(angle), uy = std::sin(angle);
    std::vector<double> along;
    for (const QPointF& p : line)
        along.push_back((p.x() - mx) * ux + (p.y() - my) * uy);
    std::sort(along.begin(), along.end());
    std::vector<double> gaps;
    for (std::size_t i = 1; i < along.size(); ++i)
        if (along[i] - along[i - 1] > 2)
            gaps.push_back(along[i] - along[i - 1]);
    return gaps;
}

} // namespace

TEST_F(RtvoutGraphTest, PrintedDashesAndDotsKeepTheirGapsAtPrinterResolution)
{
    // Printed at 600 dpi, the dashed line 2 (blue) and the dotted line 3
    // (green) keep the gaps they show on screen (two pixels, about 0.53 mm
    // at the print scale 1 of this window): the inked dots either side of
    // every gap stand at least 0.5 mm apart, on the plot and in the legend
    // sample.
    QTemporaryDir dir;
    setPrintFolderForTesting(dir.path());
    w->show();
    QApplication::processEvents();
    commandChannel(u"RtvoutCommand"_s).send(u"6"_s);
    const QStringList files = printedFilesForTesting();
    ASSERT_EQ(files.size(), 1);
    constexpr int dpi = 600;
    const QImage page = test::rasterisePdf(files[0], dpi);
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) is needed";
    const double halfMm = 0.5 * dpi / 25.4;

    const struct {
        const char* name;
        std::function<bool(QRgb)> is;
    } lines[] = {
        // Dots at least half covered by the line's colour.
        {"dashed", [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 128 && qGreen(c) < 128; }},
        {"dotted", [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 128 && qBlue(c) < 128; }},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        std::vector<QPointF> dots;
        for (int y = 0; y < page.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x)
                if (line.is(row[x]))
                    dots.emplace_back(x, y);
        }
        ASSERT_FALSE(dots.empty());
        // The plot's line (with its numbers) and the legend sample lie apart
        // across the page: split them at the widest empty stretch.
        std::sort(dots.begin(), dots.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
        std::size_t split = 1;
        for (std::size_t i = 1; i < dots.size(); ++i)
            if (dots[i].x() - dots[i - 1].x() > dots[split].x() - dots[split - 1].x())
                split = i;
        ASSERT_GT(dots[split].x() - dots[split - 1].x(), halfMm * 4);
        std::vector<QPointF> plot(dots.begin(), dots.begin() + static_cast<std::ptrdiff_t>(split));
        const std::vector<QPointF> sample(dots.begin() + static_cast<std::ptrdiff_t>(split), dots.end());
        // The line's middle part, without the numbers at its ends.
        const double x0 = plot.front().x(), x1 = plot.back().x();
        std::erase_if(plot, [&](QPointF p) { return p.x() < x0 + 0.2 * (x1 - x0) || p.x() > x0 + 0.8 * (x1 - x0); });
        for (const auto& [part, dotsOfPart] : {std::pair{"plot", plot}, std::pair{"legend", sample}}) {
            SCOPED_TRACE(part);
            const std::vector<double> gaps = gapsAlong(dotsOfPart);
            ASSERT_GE(gaps.size(), 3u);
            for (double g : gaps)
                EXPECT_GE(g, halfMm) << test::dotsToMm(g, dpi) << " mm";
        }
    }
}

namespace {

// What the inked dots of a printed page cover: their bounding box and the
// longest run of dark dots along one row (the plot frame's top or bottom
// edge: nothing else printed is as wide).
struct PrintedPage {
    QSize size;
    QRect ink;
    int frameWidth = 0;
};

PrintedPage measurePage(const QImage& page)
{
    PrintedPage out;
    out.size = page.size();
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = row[x];
            if (qRed(c) < 250 || qGreen(c) < 250 || qBlue(c) < 250) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            run = qGray(c) < 96 ? run + 1 : 0;
            out.frameWidth = std::max(out.frameWidth, run);
        }
    }
    if (right >= 0)
        out.ink = QRect(QPoint(left, top), QPoint(right, bottom));
    return out;
}

} // namespace

TEST_F(RtvoutGraphTest, PrintedFigureStaysInsideThePageMarginsAtEveryWindowSize)
{
    // The graph printed through the print dialog from windows of several
    // sizes, in both orientations: all that is printed (plot, axis labels
    // and titles, legend, caption) stands inside quarter-inch margins. Where
    // the whole-number print scale (the ratio of the page, less its
    // allowances, to the figure, rounded) leaves the figure inside them, the
    // plot is printed at that scale.
    QTemporaryDir dir;
    setPrintFolderForTesting(dir.path());
    w->show();
    QTest::mouseClick(w->tab1()->tabBar(), Qt::LeftButton, {}, w->tab1()->tabBar()->tabRect(1).center());
    ASSERT_EQ(w->tab1()->currentIndex(), 1);
    // A long caption under the dose axis, typed into its box.
    QTest::mouseClick(w->text2(), Qt::LeftButton, {}, w->text2()->rect().center());
    QTest::keyClick(w->text2(), Qt::Key_End);
    QTest::keyClicks(w->text2(), u" Concentration of the active ingredient (mg/l)"_s);
    const QSize least = w->minimumSize();
    constexpr int dpi = 100;
    const double dotsPerTwip = dpi / 1440.0;
    const double margin = 360 * dotsPerTwip;

    const struct {
        QSize size;
        // Whether the rounded scale leaves the figure inside the margins, in
        // landscape and in portrait.
        bool wholeScaleFits[2];
    } sizes[] = {{least, {true, true}},
                 {QSize(1000, 700), {true, false}},
                 {QSize(1250, 850), {false, false}},
                 {QSize(1900, 1000), {false, false}}};
    for (const auto& c : sizes) {
        w->resize(c.size);
        QApplication::processEvents();
        for (const bool portrait : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height()
                                            << (portrait ? " portrait" : " landscape"));
            auto* print = w->findChild<QToolButton*>(u"Command9"_s);
            QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
            auto* dialog = qobject_cast<PrintDialog*>(existingWindow(u"print2"_s));
            ASSERT_TRUE(dialog && dialog->isVisible());
            // The graph only, in the orientation of this round.
            auto* tables = dialog->findChild<QCheckBox*>(u"Check1"_s);
            if (tables->isChecked())
                QTest::mouseClick(tables, Qt::LeftButton, {}, tables->rect().center());
            ASSERT_FALSE(tables->isChecked());
            auto* orientation = dialog->findChild<QRadioButton*>(portrait ? u"Option4"_s : u"Option3"_s);
            QTest::mouseClick(orientation, Qt::LeftButton, {}, orientation->rect().center());
            ASSERT_TRUE(orientation->isChecked());
            auto* press = dialog->findChild<QPushButton*>(u"Command1"_s);
            QTest::mouseClick(press, Qt::LeftButton, {}, press->rect().center());
            ASSERT_FALSE(dialog->isVisible());

            const QStringList files = printedFilesForTesting();
            ASSERT_FALSE(files.isEmpty());
            const QImage image = test::rasterisePdf(files.back(), dpi);
            ASSERT_FALSE(image.isNull()) << "pdftoppm (poppler-utils) is needed";
            if (qEnvironmentVariableIsSet("ZEM_PRINT_SHOT"))
                image.save(qEnvironmentVariable("ZEM_PRINT_SHOT") + u"-%1x%2-%3.png"_s.arg(c.size.width())
                               .arg(c.size.height()).arg(portrait ? u"p"_s : u"l"_s));
            const PrintedPage page = measurePage(image);
            ASSERT_EQ(page.size.width() > page.size.height(), !portrait);
            ASSERT_TRUE(page.ink.isValid());
            EXPECT_GE(page.ink.left(), margin - 1);
            EXPECT_GE(page.ink.top(), margin - 1);
            EXPECT_LE(page.ink.right(), page.size.width() - margin + 1);
            EXPECT_LE(page.ink.bottom(), page.size.height() - margin + 1);

            // The scale from the page and the graph tab's controls as they
            // stand: plot, legend, dose strip and caption box.
            const double pw = page.size.width() / dotsPerTwip, ph = page.size.height() / dotsPerTwip;
            const double plotW = pixelsToTwips(w->picture1()->width());
            const double plotH = pixelsToTwips(w->picture1()->height());
            const double across = pixelsToTwips(w->grid3()->width()) + plotW + 400;
            const double down = pixelsToTwips(w->picture2()->height()) + plotH + pixelsToTwips(w->text2()->height());
            const double whole =
                std::max(1.0, std::min(std::nearbyint((pw - 2000) / across), std::nearbyint((ph - 1000) / down)));
            const double printedScale = page.frameWidth / dotsPerTwip / plotW;
            SCOPED_TRACE(testing::Message() << "ink " << page.ink.left() << "," << page.ink.top() << " to "
                                            << page.ink.right() << "," << page.ink.bottom() << " on "
                                            << page.size.width() << "x" << page.size.height() << " dots, scale "
                                            << printedScale << ", whole-number scale " << whole);
            if (c.wholeScaleFits[portrait ? 1 : 0]) {
                EXPECT_NEAR(printedScale, whole, 0.01);
            } else {
                // Smaller, as far as the margins ask: below 1 the figure
                // reaches them across or down the page (text boxes stand a
                // little beyond their ink).
                EXPECT_LT(printedScale, whole);
                if (printedScale < 1) {
                    const double slack = 0.1 * dpi;
                    EXPECT_TRUE(page.ink.width() >= page.size.width() - 2 * margin - slack
                                || page.ink.height() >= page.size.height() - 2 * margin - slack);
                }
            }
        }
    }
}

TEST_F(RtvoutGraphTest, LinesBeyondTheAxisStayInsideTheFrameOnTheCanvas)
{
    // Two decades from 0.1 end the axis at 10 (log 1): Strain C (green,
    // log doses 0.5 to 1.9) runs past the plot's right edge. On the canvas,
    // as on screen, its line and number stop at the frame; outside it only
    // its legend sample is green.
    w->show();
    w->tab1()->setCurrentIndex(1);
    QTest::mouseClick(w->findChild<QCheckBox*>(u"CheckAutoCycles"_s), Qt::LeftButton);
    QComboBox* cycles = w->comboCycles();
    ASSERT_TRUE(cycles->isEnabled());
    cycles->setFocus();
    QTest::keyClick(cycles, Qt::Key_Home);
    ASSERT_EQ(cycles->currentText(), u"2"_s);
    ASSERT_EQ(w->findChild<QLabel*>(u"Label11"_s)->text(), u"10"_s);

    w->RenderFigureOnCanvas();
    const QImage canvas = offscreenCanvas().image();
    const double plotW = 1.5 * pixelsToTwips(w->picture1()->width());
    const double plotH = 1.5 * pixelsToTwips(w->picture1()->height());
    const QRect frame(QPoint(twipsToPixels(1000), twipsToPixels(200)),
                      QPoint(twipsToPixels(1000 + plotW), twipsToPixels(200 + plotH)));
    const int sampleY = twipsToPixels(200 + 150 + 300 * 3);
    int inside = 0, outside = 0, sample = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y) != qRgb(0, 255, 0))
                continue;
            if (frame.contains(x, y))
                ++inside;
            else if (x > frame.right() && std::abs(y - sampleY) <= 2)
                ++sample;
            else
                ++outside;
        }
    EXPECT_GT(inside, 20);
    EXPECT_GT(sample, 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(RtvoutGraphTest, PictureForInspection)
{
    const QString path = qEnvironmentVariable("ZEM_COMPARISON_SHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "ZEM_COMPARISON_SHOT not set";
    w->resize(1400, 900);
    w->show();
    w->tab1()->setCurrentIndex(1);
    w->check1()->click();
    w->check2()->click();
    w->text2()->setText(u"Concentration (mg/l)"_s);
    QApplication::processEvents();
    QTest::qWait(300);
    EXPECT_TRUE(w->grab().save(path));
    w->RenderFigureOnCanvas();
    EXPECT_TRUE(offscreenCanvas().image().save(path + u".canvas.png"_s));
    // The two dialogs of the window.
    w->findChild<QToolButton*>(u"Command9"_s)->click();
    QWidget* print = existingWindow(u"print2"_s);
    ASSERT_TRUE(print);
    QApplication::processEvents();
    EXPECT_TRUE(print->grab().save(path + u".print2.png"_s));
    print->findChild<QPushButton*>(u"Command2"_s)->click();
    w->ComLineColor_Click();
    QWidget* custom = existingWindow(u"FormCustomLine"_s);
    ASSERT_TRUE(custom);
    QTest::mouseClick(custom->findChild<QFrame*>(u"Picture1_4"_s), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(custom->grab().save(path + u".customline.png"_s));
    if (qEnvironmentVariableIsSet("ZEM_COMPARISON_WAIT"))
        QTest::qWait(qEnvironmentVariableIntValue("ZEM_COMPARISON_WAIT"));
}

// The comparison of saved lines in the program's real windows: the main
// window's comparison button, the relative toxicity window with its list,
// the run over saved lines of both file versions, the relative results
// window, a failed line, and the ways back.
//
// The expected table comes from tests/comparison/comparison_reference.py,
// which fits LineA, LineB and LineC of tests/data/comparison with the
// separate probit fit of tests/tools/probitfit_reference.py (alpha 0.05):
//   row  line   LD50    lower   upper   1 2 3   Index    RR     Slope
//   1    LineB  2.624   1.924   3.717   * *     100.000  0.089  2.156
//   2    LineA  4.308   3.11    6.031   * *     60.910   0.146  2.090
//   3    LineC  29.42   21.024  41.62       *   8.919    1.000  2.270
// LineB's first dose 0.5 makes its factor 10, the common factor; the
// common-scale log doses at 20 % and 80 % run from 1.0286 to 2.8394.

#include "comparison/palette.h"
#include "comparison/rtvinwindow.h"
#include "comparison/rtvoutwindow.h"
#include "linedata/linedatawindows.h"
#include "linedata/mainwindow.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "platform/numbertext.h"
#include "platform/twips.h"
#include "results/graphpage.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/statisticswindows.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cmath>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(ZEM_TEST_DATA_DIR "/comparison/") + QString::fromLatin1(name);
}

// A saved line of totals and responded counts, one entry per dose.
void writeLine(const QString& path, const QString& name, const std::vector<double>& doses, int total,
               const std::vector<int>& responded)
{
    QByteArray text = "2,\"\",\"\",\"\",\"\",\"\"\r\n1,0,\"mg\",\"\",1,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n";
    text += QByteArray::number(static_cast<int>(doses.size()) + 2) + ",6\r\n";
    QStringList cells;
    for (std::size_t i = 0; i < doses.size(); ++i) {
        const int r = responded[i];
        cells << u"T"_s << QString::number(doses[i]) << QString::number(total) << QString::number(r)
              << QString::number(100.0 * r / total, 'f', 3)
              << QString::number(std::pow(doses[i], 0.01), 'f', 11) + u"T"_s;
    }
    cells << name << QString() << QString() << QString();
    for (QString& c : cells)
        c = u"\""_s + c + u"\""_s;
    text += cells.join(u","_s).toUtf8() + "\r\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class ComparisonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        processDeferredDeletes();
        resetShared();
        ASSERT_TRUE(dir.isValid());
        setApplicationFolderForTesting(dir.path());
        OutPutWindow::setEndProgramHandler([] {});
        RtvoutWindow::setEndProgramHandler([this] { ++ended; });
        RtvinWindow::setEndProgramHandler([this] { ++ended; });
        registerLineDataWindows();
        registerStatisticsWindows();
        registerResultsWindow();
        registerComparisonWindows();
        main = static_cast<MainWindow*>(zem::window(u"main"_s));
        ASSERT_NE(main, nullptr);
        main->endProgram = [this] { ++ended; };
        main->show();
    }
    void TearDown() override
    {
        OutPutWindow::setEndProgramHandler(nullptr);
        RtvoutWindow::setEndProgramHandler(nullptr);
        RtvinWindow::setEndProgramHandler(nullptr);
        resetWindowRegistry();
        processDeferredDeletes();
    }

    template <class T> static T* child(QWidget* w, const char* name)
    {
        T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    RtvinWindow* rtvin() const { return qobject_cast<RtvinWindow*>(existingWindow(u"rtvin"_s)); }
    RtvoutWindow* rtvout() const { return qobject_cast<RtvoutWindow*>(existingWindow(u"Rtvout"_s)); }

    // The main window's comparison button, the open dialog answered with
    // `files` and then cancelled.
    RtvinWindow* openComparison(const QStringList& files)
    {
        for (const QString& f : files)
            prompts->push(Reply::file(f));
        prompts->push(Reply::cancel());
        child<QToolButton>(main, "CommandRelative")->click();
        return rtvin();
    }

    PromptsScope prompts;
    QTemporaryDir dir;
    MainWindow* main = nullptr;
    int ended = 0;
};

TEST_F(ComparisonTest, ThreeSavedLinesOfBothVersionsGiveTheReferenceTable)
{
    main->move(40, 30);
    main->resize(1000, 700);
    const QSize mainSize = main->size();
    RtvinWindow* in = openComparison({fixture("LineA.zem"), fixture("LineB.zem"), fixture("LineC.zem")});
    ASSERT_TRUE(in);
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(in->size(), mainSize);
    Grid* list = child<Grid>(in, "Grid1");
    ASSERT_EQ(list->rows(), 4);
    EXPECT_EQ(list->textMatrix(3, 0), u"3"_s);
    EXPECT_EQ(list->textMatrix(3, 1), u"LineC"_s);
    auto* ratioRef = child<QComboBox>(in, "Combo4");
    ASSERT_EQ(ratioRef->count(), 5);
    ratioRef->setCurrentIndex(4); // "Last one"
    prompts->clear();

    child<QPushButton>(in, "Command4")->click();
    ASSERT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
    RtvoutWindow* out = rtvout();
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->isVisible());
    EXPECT_FALSE(in->isVisible());
    EXPECT_TRUE(in->isEnabled());
    EXPECT_EQ(out->size(), in->size());

    Grid* t = out->grid1();
    const QStringList headers{u"No"_s, u"Line name"_s, u"LD50"_s, u"Lower limit"_s, u"Upper limit"_s, u"1"_s,
                              u"2"_s, u"3"_s, u"Index"_s, u"RR"_s, u"Slope"_s, u"LD90"_s, QString()};
    ASSERT_EQ(t->cols(), headers.size());
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(t->textMatrix(0, c), headers.at(c)) << c;
    const std::vector<QStringList> expected{
        {u"1"_s, u"LineB"_s, u"2.624"_s, u"1.924"_s, u"3.717"_s, u"*"_s, u"*"_s, QString(), u"100.000"_s,
         u"0.089"_s, u"2.156"_s},
        {u"2"_s, u"LineA"_s, u"4.308"_s, u"3.11"_s, u"6.031"_s, u"*"_s, u"*"_s, QString(), u"60.910"_s,
         u"0.146"_s, u"2.090"_s},
        {u"3"_s, u"LineC"_s, u"29.42"_s, u"21.024"_s, u"41.62"_s, QString(), QString(), u"*"_s, u"8.919"_s,
         u"1.000"_s, u"2.270"_s},
    };
    ASSERT_EQ(t->rows(), 4);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < expected[r - 1].size(); ++c)
            EXPECT_EQ(t->textMatrix(r, c), expected[r - 1].at(c)) << r << "," << c;
        // LD90 above LD50; the sort key in its hidden column.
        EXPECT_GT(readNumber(t->textMatrix(r, 11)).value_or(0), readNumber(t->textMatrix(r, 2)).value_or(1));
        EXPECT_EQ(t->textMatrix(r, 12), formatPattern(std::pow(readNumber(t->textMatrix(r, 2)).value(), 0.01),
                                                      u"0.000000000000"_s));
    }
    EXPECT_EQ(t->colWidthTwips(12), 0);
    // Every significance cell is centred, its header and every row.
    for (int r = 0; r <= 3; ++r)
        for (int c = 5; c <= 7; ++c) {
            ASSERT_TRUE(t->item(r, c)) << r << "," << c;
            EXPECT_EQ(Qt::Alignment(t->item(r, c)->textAlignment()), Qt::AlignCenter) << r << "," << c;
        }
    EXPECT_EQ(out->label1()->text(),
              u" Index compared with LineB       Resistance Ratio (RR) compared with LineC"_s);

    // The common dose scale: LineB's factor 10; LineA's and LineC's log
    // doses move up by 1 onto it.
    EXPECT_EQ(shared().fittedLine.DoseScaleFactor, 10);
    Grid* g = out->grid2();
    for (int r = 1; r <= 3; ++r) {
        const double own = readNumber(g->textMatrix(r, 2)).value();
        const double factor = readNumber(g->textMatrix(r, 4)).value();
        EXPECT_NEAR(readNumber(g->textMatrix(r, 5)).value(), own - std::log10(factor) + 1, 1e-12);
    }
    EXPECT_EQ(g->textMatrix(1, 4), u"10"_s);
    EXPECT_EQ(g->textMatrix(2, 4), u"1"_s);
    const ComparisonGraphData& graph = shared().comparisonGraphData;
    EXPECT_NEAR(graph.GraphLogMin, 1.028579943741, 1e-9);
    EXPECT_EQ(graph.GraphLogMax, 3);
    ASSERT_EQ(graph.LineColors.size(), 5);
    EXPECT_EQ(graph.LineColors[0], PaletteColor(8));
    EXPECT_EQ(graph.LineColors[2], PaletteColor(10));
    EXPECT_EQ(graph.LineStyles[1], 1);
    EXPECT_EQ(out->check1()->text(), u"LD50"_s);
    EXPECT_EQ(out->check2()->text(), u"LD50 values"_s);

    // Back to the list, which is kept, and back to an emptied main window.
    out->move(70, 50);
    out->resize(1100, 800);
    const QSize outSize = out->size();
    child<QToolButton>(out, "Command11")->click();
    processDeferredDeletes();
    EXPECT_FALSE(rtvout());
    ASSERT_TRUE(in->isVisible());
    EXPECT_EQ(in->size(), outSize);
    EXPECT_EQ(list->rows(), 4);
    child<QToolButton>(in, "Command11")->click();
    processDeferredDeletes();
    EXPECT_FALSE(rtvin());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->size(), outSize);
    EXPECT_EQ(child<Grid>(main, "Grid1")->rows(), 2);
    EXPECT_EQ(main->windowTitle(), u"Zem Line"_s);
    EXPECT_EQ(ended, 0);
}

TEST_F(ComparisonTest, AFailedLineStopsTheRunWithItsMessage)
{
    // Two doses only: the silent fit refuses the line.
    const QString twoDoses = fixture("Short.zem");
    const QString missing = dir.filePath(u"Gone.zem"_s);
    const QString truncated = dir.filePath(u"Cut.zem"_s);
    QFile::copy(fixture("LineA.zem"), truncated);
    QFile cut(truncated);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    cut.resize(cut.size() / 2);
    cut.close();

    // A version-1 file of more replicates than a line holds: two dose pairs
    // of 16,386 replicates each (rows 5 to 16390), the first one refused (a
    // total of 0). The entries are counted before any is added, so the run
    // stops without the refusal's message.
    const QString big = dir.filePath(u"Big.zem"_s);
    {
        QByteArray v1 = "1,0,0,0,0,0\r\n0,\"mg\",0,\"\",1,0.05,\"x\",16390,3,\"\",\"Dose\",\"LD\",\"\",0,"
                        "\"0.05\",\"\",\"\",1,0,0,\"\",\"\"\r\n\"1\",\"\",\"10\",\"\"\r\n";
        for (int r = 1; r <= 16390; ++r)
            v1 += r < 5    ? "\"\",\"\",\"\",\"\"\r\n"
                  : r == 5 ? "\"0\",\"0\",\"5\",\"8\"\r\n"
                           : "\"5\",\"3\",\"5\",\"8\"\r\n";
        v1 += "0,0\r\n\"\"\r\n\"Big\",\"\",\"\",\"\"\r\n";
        QFile out(big);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(v1);
    }

    const struct {
        QString file;
        QString name;
        QString messageStart;
    } cases[] = {
        {twoDoses, u"Short"_s, u"Can't calculate Short"_s},
        {missing, u"Gone"_s, u"An error occurred while opening Gone\n"_s},
        {truncated, u"Cut"_s, u"An error occurred while opening Cut\n"_s},
        {big, u"Big"_s, u"An error occurred while opening Big\nThe file holds more than 32,765 entries"_s},
    };
    // The relative results window, never shown, hands over its design size
    // centred on the screen, frame and all (the relative toxicity window
    // keeps its least size); a maximised window stays maximised.
    const QSize design = twipsSize(11580, 7890);
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    bool maximise = false;
    for (const auto& c : cases) {
        RtvinWindow* in = openComparison({fixture("LineA.zem"), c.file, fixture("LineC.zem")});
        ASSERT_TRUE(in);
        // (The main window hands over the state the last case left.)
        in->showNormal();
        in->move(60, 40);
        if (maximise)
            in->showMaximized();
        prompts->clear();
        child<QPushButton>(in, "Command4")->click();
        ASSERT_EQ(prompts->messages().size(), 1) << c.name.toStdString();
        EXPECT_TRUE(prompts->messages().at(0).startsWith(c.messageStart)) << prompts->lastMessage().toStdString();
        processDeferredDeletes();
        EXPECT_FALSE(rtvout());
        EXPECT_TRUE(in->isVisible());
        EXPECT_TRUE(in->isEnabled());
        EXPECT_FALSE(child<QWidget>(in, "Picture1")->isVisible());
        // The window takes the results window's design place and keeps its
        // list.
        if (maximise) {
            EXPECT_TRUE(in->isMaximized());
        } else {
            EXPECT_FALSE(in->isMaximized());
            EXPECT_NEAR(in->frameGeometry().center().x(), middle.x(), 1);
            EXPECT_NEAR(in->frameGeometry().center().y(), middle.y(), 1);
            EXPECT_EQ(in->size(), design.expandedTo(in->minimumSize()));
        }
        maximise = !maximise;
        EXPECT_EQ(child<Grid>(in, "Grid1")->rows(), 4);
        EXPECT_EQ(child<Grid>(in, "Grid1")->textMatrix(2, 1), c.name);
        // Back to the main window for the next case.
        child<QToolButton>(in, "Command11")->click();
        processDeferredDeletes();
    }
    EXPECT_EQ(ended, 0);
}

TEST_F(ComparisonTest, AVersion1LineOfAsManyEntriesAsALineKeepsIsCompared)
{
    // Three dose pairs of 10,922 replicates, the very last one refused (a
    // total of 0): 32,765 kept, the most a line holds, as the main window
    // opens it.
    const QString full = dir.filePath(u"Full.zem"_s);
    {
        QByteArray v1 = "1,0,0,0,0,0\r\n0,\"mg\",0,\"\",1,0.05,\"x\",10926,5,\"\",\"Dose\",\"LD\",\"\",0,"
                        "\"0.05\",\"\",\"\",1,0,0,\"\",\"\"\r\n\"1\",\"\",\"10\",\"\",\"100\",\"\"\r\n";
        for (int r = 1; r <= 10926; ++r)
            v1 += r < 5       ? "\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                  : r < 10926 ? "\"1\",\"9\",\"5\",\"5\",\"9\",\"1\"\r\n"
                              : "\"1\",\"9\",\"5\",\"5\",\"0\",\"0\"\r\n";
        v1 += "0,0\r\n\"\"\r\n\"Full\",\"\",\"\",\"\"\r\n";
        QFile out(full);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(v1);
    }
    RtvinWindow* in = openComparison({fixture("LineA.zem"), full});
    ASSERT_TRUE(in);
    prompts->clear();
    child<QPushButton>(in, "Command4")->click();
    EXPECT_EQ(prompts->messages(), QStringList{u"Nil value can't be accepted as total number of individuals."_s});
    RtvoutWindow* out = rtvout();
    ASSERT_TRUE(out);
    ASSERT_EQ(out->grid1()->rows(), 3);
    // 10 %, 50 % and 90 % at 1, 10 and 100: the LD50 is 10.
    int fullRow = out->grid1()->textMatrix(1, 1) == u"Full"_s ? 1 : 2;
    EXPECT_EQ(out->grid1()->textMatrix(fullRow, 1), u"Full"_s);
    EXPECT_NEAR(readNumber(out->grid1()->textMatrix(fullRow, 2)).value_or(0), 10, 0.01);
}

TEST_F(ComparisonTest, UnsavedChangesAreOfferedForSavingBeforeTheComparison)
{
    shared().DataChanged = true;
    main->FileTitle = u"New file"_s;
    prompts->push(Reply::answer(Answer::Cancel));
    child<QToolButton>(main, "CommandRelative")->click();
    EXPECT_FALSE(rtvin());
    ASSERT_FALSE(prompts->shown().empty());
    EXPECT_EQ(prompts->shown().back().title, u"save changes"_s);
    EXPECT_EQ(prompts->shown().back().buttons, Buttons::YesNoCancel);

    // Yes saves and then goes on to the comparison, whose open dialog comes
    // at once.
    prompts->clear();
    const QString saved = dir.filePath(u"Saved.zem"_s);
    prompts->push(Reply::answer(Answer::Yes));
    prompts->push(Reply::file(saved));
    prompts->push(Reply::cancel());
    child<QToolButton>(main, "CommandRelative")->click();
    EXPECT_TRUE(QFile::exists(saved));
    ASSERT_TRUE(rtvin());
    EXPECT_TRUE(rtvin()->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(prompts->shown().back().kind, Shown::OpenFile);
    EXPECT_EQ(prompts->shown().back().text, u"Open Zem Line file"_s);
    EXPECT_FALSE(child<QPushButton>(rtvin(), "Command4")->isEnabled());

    // The close box ends the program.
    rtvin()->close();
    EXPECT_EQ(ended, 1);
}

TEST_F(ComparisonTest, ALineWithoutAnLdSortsLastAndLeavesTheOthersMeasured)
{
    // A very flat line far from 50 %: its LD50, its LD90 and its graph ends
    // are all beyond the number range (slope about 0.0009, log LD50 about
    // 1500).
    const QString flat = dir.filePath(u"Flat.zem"_s);
    writeLine(flat, u"Flat"_s, {1, 10, 100, 1000, 10000}, 1000, {100, 100, 100, 100, 101});
    RtvinWindow* in = openComparison({fixture("LineA.zem"), flat, fixture("LineB.zem"), fixture("LineC.zem")});
    ASSERT_TRUE(in);
    auto* indexRef = child<QComboBox>(in, "Combo3");
    auto* ratioRef = child<QComboBox>(in, "Combo4");
    ASSERT_EQ(ratioRef->count(), 6);

    // Each reference by position in turn: the reference values of the three
    // other lines, whatever the flat line's place in the list (the second
    // case's from the reference LDs 2.624, 4.308 and 29.42: 29.42 / 2.624 x
    // 100 = 1121.189, 29.42 / 4.308 x 100 = 682.916, 4.308 / 2.624 = 1.642,
    // 29.42 / 2.624 = 11.212).
    const struct {
        int indexChoice;
        int ratioChoice;
        QStringList index; // rows 1-3: LineB, LineA, LineC
        QStringList ratio;
        QString caption;
    } cases[] = {
        {0, 5, {u"100.000"_s, u"60.910"_s, u"8.919"_s}, {u"0.089"_s, u"0.146"_s, u"1.000"_s},
         u" Index compared with LineB       Resistance Ratio (RR) compared with LineC"_s},
        {5, 0, {u"1121.189"_s, u"682.916"_s, u"100.000"_s}, {u"1.000"_s, u"1.642"_s, u"11.212"_s},
         u" Index compared with LineC       Resistance Ratio (RR) compared with LineB"_s},
    };
    for (const auto& c : cases) {
        indexRef->setCurrentIndex(c.indexChoice);
        ratioRef->setCurrentIndex(c.ratioChoice);
        prompts->clear();
        child<QPushButton>(in, "Command4")->click();
        ASSERT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
        RtvoutWindow* out = rtvout();
        ASSERT_TRUE(out);
        Grid* t = out->grid1();
        // No, name, LD50, limits, marks 1-4, Index, RR, Slope, LD90, key.
        ASSERT_EQ(t->cols(), 14);
        ASSERT_EQ(t->rows(), 5);
        const QStringList names{u"LineB"_s, u"LineA"_s, u"LineC"_s, u"Flat"_s};
        const QStringList lds{u"2.624"_s, u"4.308"_s, u"29.42"_s, QString()};
        for (int r = 1; r <= 4; ++r) {
            EXPECT_EQ(t->textMatrix(r, 1), names.at(r - 1));
            EXPECT_EQ(t->textMatrix(r, 2), lds.at(r - 1));
            EXPECT_EQ(t->textMatrix(r, 9), r <= 3 ? c.index.at(r - 1) : QString()) << r;
            EXPECT_EQ(t->textMatrix(r, 10), r <= 3 ? c.ratio.at(r - 1) : QString()) << r;
        }
        // The flat line has no limits, no marks in any column, no measures,
        // no LD90 and no key; the others keep their marks.
        for (int col : {3, 4, 5, 6, 7, 8, 9, 10, 12, 13})
            EXPECT_TRUE(t->textMatrix(4, col).isEmpty()) << col;
        for (int r = 1; r <= 3; ++r)
            EXPECT_TRUE(t->textMatrix(r, 8).isEmpty()) << r;
        EXPECT_EQ(t->textMatrix(1, 6), u"*"_s);
        EXPECT_EQ(t->textMatrix(3, 7), u"*"_s);
        EXPECT_TRUE(t->textMatrix(3, 5).isEmpty());
        EXPECT_EQ(out->label1()->text(), c.caption);

        // The graph: the range of the three lines alone; the flat line has
        // no points and no LD mark.
        const ComparisonGraphData& graph = shared().comparisonGraphData;
        EXPECT_NEAR(graph.GraphLogMin, 1.028579943741, 1e-9);
        EXPECT_EQ(graph.GraphLogMax, 3);
        EXPECT_EQ(child<QLabel>(out, "Label10")->text(), u"1"_s);
        for (int col = 0; col < 3; ++col)
            EXPECT_TRUE(out->grid4()->textMatrix(4, col).isEmpty()) << col;
        child<QToolButton>(out, "Command11")->click();
        processDeferredDeletes();
    }
}

TEST_F(ComparisonTest, ALineWhoseGraphEndsOverflowIsNotDrawnAndTheAxisStays)
{
    // A very flat line through 50 %: its LD50 is an ordinary dose, its 20 %
    // and 80 % points lie hundreds of decades away on either side.
    const QString half = dir.filePath(u"Half.zem"_s);
    writeLine(half, u"Half"_s, {1, 10, 100, 1000, 10000}, 1000, {500, 500, 500, 500, 501});
    RtvinWindow* in = openComparison({fixture("LineA.zem"), fixture("LineB.zem"), fixture("LineC.zem"), half});
    ASSERT_TRUE(in);
    child<QPushButton>(in, "Command4")->click();
    ASSERT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
    RtvoutWindow* out = rtvout();
    ASSERT_TRUE(out);
    int halfRow = 0;
    for (int r = 1; r < out->grid1()->rows(); ++r)
        if (out->grid1()->textMatrix(r, 1) == u"Half"_s)
            halfRow = r;
    ASSERT_GT(halfRow, 0);
    EXPECT_GT(readNumber(out->grid1()->textMatrix(halfRow, 2)).value_or(0), 0);

    // The axis of the other three lines: origin 1, two decades.
    const ComparisonGraphData& graph = shared().comparisonGraphData;
    EXPECT_NEAR(graph.GraphLogMin, 1.028579943741, 1e-9);
    EXPECT_EQ(graph.GraphLogMax, 3);
    EXPECT_EQ(child<QLabel>(out, "Label10")->text(), u"1"_s);
    EXPECT_EQ(out->comboCycles()->currentText(), u"2"_s);
    EXPECT_TRUE(prompts->messages().isEmpty());
    // The other lines drawn where the run without it puts them; the flat
    // one has no ends, only its LD point.
    const double decade = pixelsToTwips(out->picture1()->width()) / 2;
    for (int k = 1; k <= 4; ++k) {
        if (k == halfRow) {
            EXPECT_TRUE(out->grid4()->textMatrix(k, 0).isEmpty());
            EXPECT_TRUE(out->grid4()->textMatrix(k, 1).isEmpty());
            EXPECT_FALSE(out->grid4()->textMatrix(k, 2).isEmpty());
            continue;
        }
        const double from = readNumber(out->grid2()->textMatrix(k, 5)).value();
        const double to = readNumber(out->grid2()->textMatrix(k, 6)).value();
        EXPECT_NEAR(readNumber(out->grid4()->textMatrix(k, 0)).value(), (from - 1) * decade, 1e-6);
        EXPECT_NEAR(readNumber(out->grid4()->textMatrix(k, 1)).value(), (to - 1) * decade, 1e-6);
        EXPECT_GT(from, 1);
        EXPECT_LT(to, 3);
    }
}

TEST_F(ComparisonTest, TheAbbreviationLeftByTabOrClickNamesTheColumnsAndTheMessage)
{
    RtvinWindow* in = openComparison({fixture("LineA.zem"), fixture("LineB.zem"), fixture("LineC.zem")});
    ASSERT_TRUE(in);
    in->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(in));
    auto* combo = child<QComboBox>(in, "Combo1");
    auto* calculate = child<QPushButton>(in, "Command4");
    // Typed over, then left with Tab (into the sorted percentage, which the
    // press on Calculate leaves); Calculate pressed with the mouse.
    const auto retype = [&](const QString& text) {
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, {}, QPoint(4, combo->lineEdit()->height() / 2));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, combo);
        QTest::keyClick(focused, Qt::Key_End);
        QTest::keyClick(focused, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(focused, Qt::Key_Delete);
        QTest::keyClicks(focused, text);
    };
    retype(u"LC"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    prompts->clear();
    QTest::mouseClick(calculate, Qt::LeftButton);
    RtvoutWindow* out = rtvout();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->grid1()->textMatrix(0, 2), u"LC50"_s);
    EXPECT_EQ(out->grid1()->textMatrix(0, 11), u"LC90"_s);
    EXPECT_EQ(prompts->messages(),
              QStringList{u"The abbreviation of the file(s)\nLineA, LineB, LineC, \n"
                          u"is not the same as your suggested abbreviation LC"_s});
    EXPECT_EQ(out->check1()->text(), u"LC 50"_s);
    EXPECT_EQ(out->check2()->text(), u"LC 50 value"_s); // the sorted percentage was left last

    // Back, the box emptied and left by the press on Calculate: "LD" again.
    child<QToolButton>(out, "Command11")->click();
    processDeferredDeletes();
    in->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(in));
    retype(QString());
    prompts->clear();
    QTest::mouseClick(calculate, Qt::LeftButton);
    out = rtvout();
    ASSERT_TRUE(out);
    EXPECT_EQ(combo->currentText(), u"LD"_s);
    EXPECT_EQ(out->grid1()->textMatrix(0, 2), u"LD50"_s);
    EXPECT_EQ(out->grid1()->textMatrix(0, 11), u"LD90"_s);
    EXPECT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
    EXPECT_EQ(out->check1()->text(), u"LD 50"_s);
    EXPECT_EQ(out->check2()->text(), u"LD 50 values"_s);
}

// The three fixture lines under 18-character names (the file titles).
QStringList longNamedLines(const QTemporaryDir& dir,
                           const QStringList& names = {u"Field strain 2019a"_s, u"Laboratory strainB"_s,
                                                       u"Resistant colonyC."_s})
{
    const char* fixtures[] = {"LineA.zem", "LineB.zem", "LineC.zem"};
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        const QString file = dir.filePath(names.at(i) + u".zem"_s);
        QFile::copy(QStringLiteral(ZEM_TEST_DATA_DIR "/comparison/") + QString::fromLatin1(fixtures[i]), file);
        files << file;
    }
    return files;
}

// Pictures of the two windows after a comparison of lines with long names
// (run under a real display with ZEM_SHOT_DIR set).
TEST_F(ComparisonTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("ZEM_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "ZEM_SHOT_DIR not set";
    main->resize(twipsSize(11700, 8400) - (main->frameGeometry().size() - main->size()));
    RtvinWindow* in = openComparison(longNamedLines(dir));
    ASSERT_TRUE(in);
    QCoreApplication::processEvents();
    in->grab().save(shots + u"/rtvin.png"_s);
    child<QPushButton>(in, "Command4")->click();
    RtvoutWindow* out = rtvout();
    ASSERT_TRUE(out);
    QCoreApplication::processEvents();
    out->grab().save(shots + u"/rtvout_tables.png"_s);
    out->tab1()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    out->grab().save(shots + u"/rtvout_graph.png"_s);
}

TEST_F(ComparisonTest, GraphLabelsStandAtTheirHeightsAndTheLegendKeepsItsSamples)
{
    // The design size; lines with 18-character names.
    main->resize(twipsSize(11700, 8400) - (main->frameGeometry().size() - main->size()));
    RtvinWindow* in = openComparison(longNamedLines(dir));
    ASSERT_TRUE(in);
    child<QPushButton>(in, "Command4")->click();
    RtvoutWindow* out = rtvout();
    ASSERT_TRUE(out);
    out->tab1()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QWidget* plot = out->picture1();
    const double h = plot->height();
    // A label's vertical centre on the plot (both mapped to the window).
    const auto centreOnPlot = [&](QLabel* label) {
        return label->mapTo(out, QPointF(0, label->height() / 2.0)).y() - plot->mapTo(out, QPointF(0, 0)).y();
    };

    // Each percent label "10" to "90" is centred on its probit's height on
    // the plot (probits computed independently: 5 + the normal deviate),
    // each probit label on its probit, to within a pixel.
    const double deviates[] = {-1.2816, -0.8416, -0.5244, -0.2533, 0, 0.2533, 0.5244, 0.8416, 1.2816};
    for (int i = 1; i <= 9; ++i) {
        auto* label = out->findChild<QLabel*>(u"Label12_%1"_s.arg(i));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::number(i * 10));
        const double centre = centreOnPlot(label);
        const double probit = 5 + deviates[i - 1];
        EXPECT_NEAR(centre, h - (probit - 2.67) / 4.66 * h, 1.0) << label->text().toStdString();
    }
    for (int i = 0; i < 9; ++i) {
        auto* label = out->findChild<QLabel*>(u"Label13_%1"_s.arg(i));
        ASSERT_TRUE(label);
        const double probit = 3 + 0.5 * i;
        const double centre = centreOnPlot(label);
        EXPECT_NEAR(centre, h - (probit - 2.67) / 4.66 * h, 1.0) << label->text().toStdString();
    }
    // "1%" stands at the foot of the scale, clear of the axis start value
    // under the plot.
    auto* onePercent = out->findChild<QLabel*>(u"Label12_0"_s);
    auto* start = out->findChild<QLabel*>(u"Label10"_s);
    ASSERT_TRUE(onePercent && start);
    const QRect onePercentRect(onePercent->mapTo(out, QPoint(0, 0)), onePercent->size());
    const QRect startRect(start->mapTo(out, QPoint(0, 0)), start->size());
    EXPECT_FALSE(onePercentRect.intersects(startRect));
    EXPECT_LT(centreOnPlot(onePercent), h);

    // The axis titles show whole: each label as large as its picture, whose
    // title leaves white at both of its ends.
    for (const char* name : {"Pictprcent", "Pictprob"}) {
        auto* title = child<QLabel>(out, name);
        const QImage picture = title->pixmap().toImage();
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_GE(title->width(), picture.width()) << name;
        EXPECT_GE(title->height(), picture.height()) << name;
        int first = -1, last = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) > 128 && qGray(picture.pixel(x, y)) < 128) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        EXPECT_GT(first, 0) << name;
        EXPECT_LT(last, picture.height() - 1) << name;
    }

    // The legend: the samples' column stays in view beside the long names.
    Grid* legend = out->grid3();
    ASSERT_EQ(legend->rows(), 3);
    EXPECT_EQ(legend->textMatrix(0, 0), u"1- Laboratory strainB"_s);
    EXPECT_LE(legend->columnViewportPosition(1) + legend->columnWidth(1), legend->viewport()->width());
    EXPECT_FALSE(legend->horizontalScrollBar()->isVisible());
}

// The legend keeps one line of text a row at the design size: an
// 18-character name is cut at its cell's right edge, drawn on one line
// centred in its row like a short one, never wrapped into two cut lines.
TEST_F(ComparisonTest, TheLegendKeepsOneLineOfTextARow)
{
    main->resize(twipsSize(11700, 8400) - (main->frameGeometry().size() - main->size()));
    // Wide 18-character names: wider than the room the legend leaves them
    // beside the samples, and broken into words.
    const QStringList names{u"WHOLE MOSQUITO WMW"_s, u"MWM WILD COLONY WW"_s, u"WW MALE MOSQUITO M"_s};
    RtvinWindow* in = openComparison(longNamedLines(dir, names));
    ASSERT_TRUE(in);
    QTest::mouseClick(child<QPushButton>(in, "Command4"), Qt::LeftButton);
    RtvoutWindow* out = rtvout();
    ASSERT_TRUE(out && out->isVisible());
    QTabBar* tabs = out->tab1()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    ASSERT_EQ(out->tab1()->currentIndex(), 1);
    QCoreApplication::processEvents();
    Grid* legend = out->grid3();
    ASSERT_EQ(legend->rows(), 3);
    const QFontMetrics fm(legend->font());
    for (int r = 0; r < legend->rows(); ++r)
        ASSERT_GT(fm.horizontalAdvance(legend->textMatrix(r, 0)), legend->columnWidth(0));
    const QImage picture = legend->viewport()->grab().toImage();
    for (int r = 0; r < legend->rows(); ++r) {
        SCOPED_TRACE(legend->textMatrix(r, 0).toStdString());
        const QRect cell = legend->visualRect(legend->model()->index(r, 0)).adjusted(1, 1, -1, -1);
        // Ink: what differs from the cell's back (white, or the current
        // row's highlight).
        const int back = qGray(picture.pixel(cell.topLeft()));
        int top = -1, bottom = -1, right = -1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (std::abs(qGray(picture.pixel(x, y)) - back) > 80) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    right = std::max(right, x);
                }
        ASSERT_GE(top, 0);
        // One line: the ink stands no higher than a line of text, and its
        // middle is the row's middle.
        EXPECT_LE(bottom - top + 1, fm.height());
        EXPECT_NEAR((top + bottom) / 2.0, cell.center().y(), fm.height() / 4.0);
        // Cut at the cell's edge: the text runs on to the last few pixels.
        EXPECT_GE(right, cell.right() - fm.averageCharWidth() - 4);
    }
}

TEST_F(ComparisonTest, TheRunDrawsTheGraphOnTheCommonScale)
{
    RtvinWindow* in = openComparison({fixture("LineA.zem"), fixture("LineB.zem"), fixture("LineC.zem")});
    ASSERT_TRUE(in);
    child<QPushButton>(in, "Command4")->click();
    RtvoutWindow* out = rtvout();
    ASSERT_TRUE(out);
    // Factor 10, smallest log dose 1.0286, largest 3: one decade of shift
    // down, the origin at 0.1 / 10^-1 = 1 and 3 - 0.1 - 1 = 1.9, so 2 decades.
    EXPECT_EQ(child<QLabel>(out, "Label10")->text(), u"1"_s);
    EXPECT_EQ(out->comboCycles()->currentText(), u"2"_s);
    // Each line drawn between its 20 % and 80 % points on that scale:
    // x = (log dose + shift) decades from the left edge.
    const double decade = pixelsToTwips(out->picture1()->width()) / 2;
    for (int k = 1; k <= 3; ++k) {
        const double from = readNumber(out->grid2()->textMatrix(k, 5)).value();
        EXPECT_NEAR(readNumber(out->grid4()->textMatrix(k, 0)).value(), (from - 1) * decade, 1e-6);
    }
    EXPECT_EQ(out->grid3()->rows(), 3);
    EXPECT_EQ(out->grid3()->textMatrix(0, 0), u"1- LineB"_s);

}

} // namespace

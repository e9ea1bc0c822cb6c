// Calculate in the real windows: a line typed into the main window, the
// Calculate button, the results window in the main window's place and the
// way back; the refusals that keep the user in the main window; and the
// comparison run's silent fit (MainCommand "6").
//
// Expected values are those of tests/statistics/linefit_test.cpp (computed
// by tests/tools/probitfit_reference.py, a separate implementation):
//  - "heterogeneous": doses 1..6, 100 each, 10, 45, 30, 70, 60, 95 %,
//    alpha 0.05: slope 2.7489 +/- 0.2395, chi-square 49.8273 (tabulated 9.5,
//    red), p 0, h 12.4568, g 0.7288 (red, limits withheld), r 0.8748;
//  - "pertreatment_micro": doses 0.00005 .. 0.0008 (doubling), 40 each,
//    12.5, 27.5, 45, 72.5, 87.5 %, a control per treatment, alpha 0.05:
//    factor 100000, slope 1.9298 +/- 0.2566, LD25 9.28891407010165e-05
//    [6.33581725962632e-05, 0.0001];
//  - "tiny": doses 1E-50 .. 1E-47, 20 each, 10, 30, 60, 85 %, alpha 0.01:
//    factor 1e50, slope 0.7733.

#include "linedata/calculateline.h"
#include "linedata/fileoptions.h"
#include "linedata/linedatawindows.h"
#include "linedata/mainwindow.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "platform/numbertext.h"
#include "results/calculatehandover.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/linefit.h"
#include "statistics/statisticswindows.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "support/userinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

struct Entry {
    const char* dose;
    const char* total;
    const char* responded;
    bool control = false;
};

const std::vector<Entry> kHeterogeneous = {{"1", "100", "10"}, {"2", "100", "45"}, {"3", "100", "30"},
                                           {"4", "100", "70"}, {"5", "100", "60"}, {"6", "100", "95"}};
const std::vector<Entry> kMicro = {{"0.00005", "40", "5"}, {"0.0001", "40", "11"}, {"0.0002", "40", "18"},
                                   {"0.0004", "40", "29"}, {"0.0008", "40", "35"}};
const std::vector<Entry> kReverse = {{"1", "10", "9"}, {"2", "10", "5"}, {"4", "10", "1"}};
const std::vector<Entry> kFlat = {{"1", "10", "4"}, {"2", "10", "4"}, {"4", "10", "4"}};
const std::vector<Entry> kTiny = {{"1E-50", "20", "2"}, {"1E-49", "20", "6"}, {"1E-48", "20", "12"},
                                  {"1E-47", "20", "17"}};

const QColor kRed(255, 0, 0);

void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class CalculateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        commandChannel(u"MainCommand"_s).clear();
        commandChannel(u"OutPutCommand"_s).clear();
        ASSERT_TRUE(dir.isValid());
        setApplicationFolderForTesting(dir.path());
        OutPutWindow::setEndProgramHandler([] {});
        startWindows();
    }

    // The program's windows as the application registers them, and a
    // fresh main window.
    void startWindows()
    {
        resetWindowRegistry();
        processDeferredDeletes();
        registerLineDataWindows();
        registerStatisticsWindows();
        registerResultsWindow();
        connectCalculateToResultsWindow();
        main = static_cast<MainWindow*>(zem::window(u"main"_s));
        ASSERT_NE(main, nullptr);
        main->endProgram = [] {};
    }

    void TearDown() override
    {
        OutPutWindow::setEndProgramHandler(nullptr);
        resetWindowRegistry();
        processDeferredDeletes();
        setResultsWindowWriter(nullptr);
    }

    template <class T> T* mainChild(const char* name) const
    {
        T* c = main->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Lays out a new line of "Total and Responded" entries as a file reader
    // does (the dialog's fields, then FileOptionsCommand "1").
    void newLine(int alphaIndex, bool perTreatment = false)
    {
        LineOptions o;
        o.InputDataType = 1;
        o.UnitsMode = 1;
        o.FactorType = u"Dose"_s;
        o.Abbreviation = u"LD"_s;
        o.CustomUnit = u"mg"_s;
        o.ControlEachTreatment = perTreatment ? 1 : 0;
        o.Alpha = QStringList{u"0.10"_s, u"0.05"_s, u"0.01"_s}.at(alphaIndex);
        ASSERT_TRUE(FileOptions::instance()->setOptions(o));
        commandChannel(u"FileOptionsCommand"_s).send(u"1"_s);
        main->MarkNewFile();
    }

    // Types each entry into the entry boxes and accepts it.
    void typeLine(const std::vector<Entry>& entries)
    {
        for (const Entry& e : entries) {
            mainChild<QLineEdit>("TextDose")->setText(QString::fromLatin1(e.dose));
            mainChild<QLineEdit>("Text1input")->setText(QString::fromLatin1(e.total));
            mainChild<QLineEdit>("Text2input")->setText(QString::fromLatin1(e.responded));
            if (!mainChild<QCheckBox>("CheckCo")->isHidden())
                mainChild<QCheckBox>("CheckCo")->setChecked(e.control);
            main->CommandAccept_Click();
        }
        ASSERT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
    }

    // Puts each entry through the bulk routine (MainCommand "8") as the
    // version-1 reader does; it takes doses down to 1E-50.
    void loadLine(const std::vector<Entry>& entries)
    {
        for (const Entry& e : entries) {
            mainChild<QLineEdit>("TextDose")->setText(QString::fromLatin1(e.dose));
            mainChild<QLineEdit>("Text1input")->setText(QString::fromLatin1(e.total));
            mainChild<QLineEdit>("Text2input")->setText(QString::fromLatin1(e.responded));
            commandChannel(u"MainCommand"_s).send(u"8"_s);
        }
        commandChannel(u"MainCommand"_s).send(u"5"_s);
        ASSERT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
    }

    void showMain()
    {
        main->resize(1000, 700);
        main->move(40, 30);
        main->show();
    }

    void pressCalculate()
    {
        auto* calc = mainChild<QPushButton>("CommandCalc");
        ASSERT_TRUE(calc->isEnabled());
        QTest::mouseClick(calc, Qt::LeftButton);
    }

    OutPutWindow* results() const { return qobject_cast<OutPutWindow*>(existingWindow(u"OutPut"_s)); }

    std::array<QString, 7> perDoseRow(int row) const
    {
        std::array<QString, 7> cells;
        for (int c = 0; c < 7; ++c)
            cells[static_cast<std::size_t>(c)] = results()->grid1()->textMatrix(row, c);
        return cells;
    }

    static std::array<QString, 7> texts(std::array<const char*, 7> cells)
    {
        std::array<QString, 7> out;
        for (std::size_t i = 0; i < 7; ++i)
            out[i] = QString::fromLatin1(cells[i]);
        return out;
    }

    test::PromptsScope prompts;
    QTemporaryDir dir;
    MainWindow* main = nullptr;
};

TEST_F(CalculateTest, CalculateShowsTheFilledResultsWindowInTheMainWindowsPlace)
{
    newLine(1);
    typeLine(kHeterogeneous);
    showMain();
    const QSize size = main->size();
    const QPoint pos = main->pos();

    pressCalculate();

    EXPECT_TRUE(prompts->shown().empty());
    OutPutWindow* w = results();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(mainChild<Grid>("Grid2")->isHidden());
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->pos(), pos);
    EXPECT_EQ(w->windowTitle(), u"Results, New file"_s);

    // The per-dose table, the statistics and the marks of a heterogeneous
    // line whose g withholds the limits.
    ASSERT_EQ(w->grid1()->rows(), 7);
    EXPECT_EQ(perDoseRow(1), texts({"1", "1", "0.0000", "100", "10.000", "9.87702", "3.7111"}));
    EXPECT_EQ(perDoseRow(3), texts({"3", "3", "0.4771", "100", "30.000", "50.9019", "5.0226"}));
    EXPECT_EQ(perDoseRow(6), texts({"6", "6", "0.7782", "100", "95.000", "80.2410", "5.8504"}));
    EXPECT_EQ(w->grid1()->textMatrix(0, 0), u"Dose"_s); // headings by OutPutCommand 1
    Grid* stats = w->grid22();
    const char* expected[6][2] = {{"2.7489", "+/-  0.2395"}, {"49.8273", "tabulated  9.5"}, {"0", ""},
                                  {"12.4568", ""},          {"0.7288", ""},                {"0.8748", "tabulated  0.811"}};
    for (int r = 0; r < 6; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(stats->textMatrix(r, c), QString::fromLatin1(expected[r][c - 1])) << r << "," << c;
    EXPECT_EQ(stats->cellForeColor(1, 1), kRed);
    EXPECT_EQ(stats->cellForeColor(4, 1), kRed);
    EXPECT_EQ(w->text8()->toPlainText(), gNoteText());
    EXPECT_EQ(w->grid2()->toolTip(), gNoteText());
    // The LD table (OutPutCommand 1): LD50 without limits.
    EXPECT_EQ(w->grid2()->textMatrix(3, 0), u"50"_s);
    EXPECT_EQ(w->grid2()->textMatrix(3, 2), u"2.9435"_s);
    EXPECT_EQ(w->grid2()->textMatrix(3, 3), QString());
    EXPECT_EQ(shared().fittedLine.DoseScaleFactor, 1);
    EXPECT_NEAR(shared().fittedLine.Slope, 2.7489487524810663, 1e-9);
    EXPECT_EQ(shared().DegreesOfFreedom, 4);

    // Back: the main window returns with the results window's geometry, and
    // the next Calculate makes a fresh results window.
    w->resize(1100, 720);
    w->move(60, 50);
    QPointer<OutPutWindow> guard(w);
    w->findChild<QToolButton*>(u"Command11"_s)->click();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->size(), QSize(1100, 720));
    EXPECT_EQ(main->pos(), QPoint(60, 50));
    processDeferredDeletes();
    EXPECT_TRUE(guard.isNull());
    pressCalculate();
    ASSERT_NE(results(), nullptr);
    EXPECT_TRUE(results()->isVisible());
    EXPECT_EQ(results()->grid1()->rows(), 7);
}

// Each Calculate makes a fresh results window; its pictures (toolbar icons,
// the column-width button, the chi-square symbol, the axis titles) are the
// ones made for the first, not drawn again, so the cache of their renderings
// does not grow with every Calculate and back.
TEST_F(CalculateTest, EveryResultsWindowShowsThePicturesMadeOnce)
{
    newLine(1);
    typeLine(kHeterogeneous);
    showMain();
    const auto pictureKeys = [](OutPutWindow* w) {
        std::vector<qint64> keys;
        for (const char* name : {"Command11", "Command9", "Command10", "Command5", "Command15"})
            keys.push_back(w->findChild<QToolButton*>(QString::fromLatin1(name))->icon().cacheKey());
        for (const char* name : {"Image1", "Picture6", "Pictprcent", "Pictprob"})
            keys.push_back(w->findChild<QLabel*>(QString::fromLatin1(name))->pixmap().cacheKey());
        return keys;
    };
    std::vector<qint64> first;
    for (int cycle = 0; cycle < 3; ++cycle) {
        pressCalculate();
        QPointer<OutPutWindow> w = results();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        const std::vector<qint64> keys = pictureKeys(w);
        if (cycle == 0)
            first = keys;
        EXPECT_EQ(keys, first) << "cycle " << cycle;
        w->findChild<QToolButton*>(u"Command11"_s)->click();
        processDeferredDeletes();
        ASSERT_TRUE(w.isNull());
    }
}

TEST_F(CalculateTest, SmallDosesKeepTheirDigitsWithAControlPerTreatment)
{
    newLine(1, true);
    typeLine(kMicro);
    showMain();
    pressCalculate();
    OutPutWindow* w = results();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(shared().fittedLine.DoseScaleFactor, 100000);
    EXPECT_EQ(perDoseRow(1), texts({"0.00005", "5", "0.6990", "40", "12.500", "11.6398", "3.8065"}));
    EXPECT_EQ(perDoseRow(5), texts({"0.0008", "80", "1.9031", "40", "87.500", "87.0761", "6.1301"}));
    EXPECT_EQ(w->grid22()->textMatrix(0, 1), u"1.9298"_s);
    EXPECT_EQ(w->grid22()->textMatrix(0, 2), u"+/-  0.2566"_s);
    EXPECT_EQ(w->grid22()->textMatrix(5, 2), u"tabulated  0.878"_s);
    EXPECT_TRUE(w->text8()->toPlainText().isEmpty());
    EXPECT_EQ(w->grid1()->textMatrix(0, 1), u"Dose\n*  100000"_s);
    // LD25 9.2889e-05 [6.3358e-05, 0.00012150]: three significant digits,
    // so none of them reads 0 and the estimate stays below its upper limit.
    EXPECT_EQ(w->grid2()->textMatrix(2, 0), u"25"_s);
    EXPECT_EQ(w->grid2()->textMatrix(2, 2), u"0.0000929"_s);
    EXPECT_EQ(w->grid2()->textMatrix(2, 3), u"0.0000634"_s);
    EXPECT_EQ(w->grid2()->textMatrix(2, 4), u"0.000121"_s);
}

TEST_F(CalculateTest, DosesDownTo1E50AreScaledWithoutOverflow)
{
    newLine(2);
    loadLine(kTiny);
    showMain();
    pressCalculate();
    OutPutWindow* w = results();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << prompts->lastMessage().toStdString();
    EXPECT_EQ(shared().fittedLine.DoseScaleFactor, 1e50);
    EXPECT_NEAR(shared().fittedLine.Slope, 0.77328336106856532, 1e-9);
    EXPECT_EQ(perDoseRow(1), texts({"1E-50", "1", "0.0000", "20", "10.000", "9.84915", "3.7095"}));
    EXPECT_EQ(perDoseRow(4), texts({"1E-47", "1000", "3.0000", "20", "85.000", "84.8310", "6.0293"}));
    EXPECT_EQ(w->grid22()->textMatrix(1, 2), u"tabulated  6"_s);
}

// A very flat line: 1000 individuals at 1E+5, 1E+10 and 1E+15, of which
// 49 %, 50 % and 51 % respond (51 %, 50 %, 49 % for the falling line). The
// points lie on one probit line: LD50 1E+10 and the slope
// 2 * z(0.51) / 10 = 0.0050138 (z(0.51) = 0.0250689, the normal quantile).
// Its 99 % dose (the 1 % dose when it falls) is about 10^474, beyond any
// double, and its other end, 10^-454, below one. The responses worked out by
// hand as 100 * Phi(slope * (log10(dose) - 10)):
//   dose 1: 48.0006 % rising, 51.9994 % falling; 1E+10: 50 %;
//   1E+14: 50.8000 % rising, 49.2000 % falling; 1E+15: 51 % rising, 49 %
//   falling; 1E-07: 46.6038 % rising, 53.3962 % falling.
// Doses from 1E+15 up and below 1E-05 are written in exponent form once the
// box is left; their answers and rows stay those of the typed number.
// The fit works with probits of four decimals, which moves its slope by
// 0.2 % and these responses by less than 0.01.
TEST_F(CalculateTest, ResponseCalculatorAnswersOnAVeryFlatLine)
{
    const struct {
        const char* what;
        std::vector<Entry> entries;
        double percentAtDose1;
        double percentAtDose1E14;
        double percentAtDose1E15;
        double percentAtDose1Em7;
    } lines[] = {
        {"rising", {{"100000", "1000", "490"}, {"10000000000", "1000", "500"}, {"1000000000000000", "1000", "510"}},
         48.0006, 50.8000, 51, 46.6038},
        {"falling", {{"100000", "1000", "510"}, {"10000000000", "1000", "500"}, {"1000000000000000", "1000", "490"}},
         51.9994, 49.2000, 49, 53.3962},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.what);
        startWindows();
        prompts->clear();
        newLine(1);
        typeLine(line.entries);
        showMain();
        prompts->pushAnswer(Answer::Yes); // the falling line's question
        pressCalculate();
        OutPutWindow* w = results();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible()) << prompts->lastMessage().toStdString();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        prompts->clear();

        // The response calculator's tab, chosen with the mouse, puts the focus
        // into the dose box.
        auto* calculators = w->findChild<QTabWidget*>(u"SSTab2"_s);
        ASSERT_NE(calculators, nullptr);
        QTabBar* tabs = calculators->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        auto* box = w->findChild<QLineEdit*>(u"Text2"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }));

        const struct {
            const char* dose;
            const char* tidied; // the box's text once left
            double percent;
        } doses[] = {{"10000000000", "10000000000", 50},
                     {"1", "1", line.percentAtDose1},
                     {"100000000000000", "100000000000000", line.percentAtDose1E14},
                     {"1000000000000000", "1E+15", line.percentAtDose1E15},
                     {"1000000000000000.0", "1E+15", line.percentAtDose1E15},
                     {"0.0000001", "1E-07", line.percentAtDose1Em7},
                     {"000.00000010", "1E-07", line.percentAtDose1Em7}};
        auto* add = w->findChild<QPushButton*>(u"Command2"_s);
        for (const auto& d : doses) {
            SCOPED_TRACE(d.dose);
            // Into the box (which keeps the focus after a row was added), its
            // text selected and typed over.
            test::clickWhereDrawn(*box);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), box);
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(d.dose));
            ASSERT_EQ(box->text(), QString::fromLatin1(d.dose));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
            const QString shown = w->findChild<QLabel*>(u"Label3"_s)->text();
            ASSERT_TRUE(shown.endsWith(u" %"_s)) << shown.toStdString();
            const std::optional<double> percent = readNumber(shown.chopped(2));
            ASSERT_TRUE(percent.has_value()) << shown.toStdString();
            EXPECT_NEAR(*percent, d.percent, 0.01);
            EXPECT_EQ(box->text(), QString::fromLatin1(d.tidied));
            EXPECT_EQ(QApplication::focusWidget(), add);

            // Added to the list: the row holds the dose as the box shows it
            // and the percentage to two decimals.
            Grid* list = w->grid2();
            const int rows = list->rows();
            ASSERT_TRUE(add->isEnabled());
            test::clickWhereDrawn(*add);
            ASSERT_EQ(list->rows(), rows + 1);
            EXPECT_EQ(list->textMatrix(rows, 2), QString::fromLatin1(d.tidied));
            const std::optional<double> listed = readNumber(list->textMatrix(rows, 0));
            ASSERT_TRUE(listed.has_value());
            EXPECT_NEAR(*listed, d.percent, 0.015);
        }
    }
}

TEST_F(CalculateTest, RefusedLinesStayInTheMainWindow)
{
    const QString rejected = u"Your data contain unacceptable values and can't be calculated\n"
                             "Corrected response percentage more than 99.9% or less than 0.1% cant be calculated."_s;
    const QString controlOnly = u"Zem Line detected missing data\nline no. 2 which is labeled 2\n"
                                "has only control value.\n"
                                "Please add treated value or remove all the replicates of this point."_s;
    const QString reverse = u"Your data revealed a reverse slope\nit is less than  0\ndo you want to continue ?"_s;
    const QString flat = u"Your data revealed an extreme flat slope\nit is less than 0.0001\nZem Line can't calculate it"_s;
    const struct {
        const char* what;
        bool perTreatment;
        std::vector<Entry> entries;
        QString message;
        Buttons buttons;
        bool resultsLoaded; // refused after the results window was loaded (hidden)
        Answer enter = Answer::Ok; // the box's default button
    } cases[] = {
        {"red corrected value", false, {{"1", "10", "1"}, {"2", "10", "5"}, {"4", "10", "10"}}, rejected, Buttons::Ok,
         false},
        {"dose with control replicates only", true,
         {{"1", "10", "1"}, {"2", "10", "1", true}, {"4", "10", "5"}, {"8", "10", "9"}}, controlOnly, Buttons::Ok,
         false},
        {"reverse slope answered No", false, kReverse, reverse, Buttons::YesNo, true, Answer::Yes},
        {"extreme flat slope", false, kFlat, flat, Buttons::Ok, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startWindows();
        prompts->clear();
        newLine(1, c.perTreatment);
        typeLine(c.entries);
        showMain();
        const FittedLine before = shared().fittedLine;
        if (c.buttons == Buttons::YesNo)
            prompts->pushAnswer(Answer::No);

        pressCalculate();

        ASSERT_EQ(prompts->shown().size(), 1u);
        EXPECT_EQ(prompts->shown().front().text, c.message);
        EXPECT_EQ(prompts->shown().front().buttons, c.buttons);
        EXPECT_EQ(prompts->shown().front().defaultAnswer, c.enter);
        EXPECT_EQ(prompts->shown().front().title, u"Zem Line"_s);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_FALSE(mainChild<Grid>("Grid2")->isHidden());
        EXPECT_EQ(results() != nullptr, c.resultsLoaded);
        if (results()) {
            EXPECT_FALSE(results()->isVisible());
            EXPECT_EQ(results()->windowTitle(), u"Results, New file"_s);
        }
        if (!c.resultsLoaded) { // only SumNW is reset
            EXPECT_EQ(shared().fittedLine.Slope, before.Slope);
        }
    }
}

// Answers Yes and notes, for each box, whether the main window was enabled
// and whether the box could be answered (a box owned by a disabled window
// is disabled with it).
class StateRecordingPrompts final : public Prompts {
public:
    explicit StateRecordingPrompts(QWidget* main)
        : m_main(main)
    {
    }
    struct Seen {
        bool mainEnabled;
        bool answerable;
    };
    std::vector<Seen> seen;
    Answer message(QWidget* parent, const QString&, Buttons buttons, Icon, const QString&) override
    {
        seen.push_back({m_main->isEnabled(), !parent || parent->isEnabled()});
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool openFile(QWidget*, FileDialogRequest&) override { return false; }
    bool saveFile(QWidget*, FileDialogRequest&) override { return false; }
    std::optional<QColor> color(QWidget*, const QColor&) override { return {}; }

private:
    QWidget* m_main;
};

TEST_F(CalculateTest, ReverseSlopeAnsweredYesShowsTheFallingLine)
{
    newLine(1);
    typeLine(kReverse);
    showMain();
    auto recording = std::make_unique<StateRecordingPrompts>(main);
    StateRecordingPrompts* seen = recording.get();
    std::unique_ptr<Prompts> scripted = installPrompts(std::move(recording));
    pressCalculate();
    const std::unique_ptr<Prompts> done = installPrompts(std::move(scripted));
    // The question comes while the main window is disabled, in a box that
    // can be answered.
    ASSERT_EQ(seen->seen.size(), 1u);
    EXPECT_FALSE(seen->seen.front().mainEnabled);
    EXPECT_TRUE(seen->seen.front().answerable);
    ASSERT_NE(results(), nullptr);
    EXPECT_TRUE(results()->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_LT(shared().fittedLine.Slope, 0);
    EXPECT_TRUE(results()->grid22()->textMatrix(0, 1).startsWith(u'-'));
}

TEST_F(CalculateTest, ReusedResultsWindowStartsClean)
{
    // A refused Calculate leaves the results window loaded and hidden; a
    // silent fit of a heterogeneous line then marks it (red cells, g note).
    newLine(1);
    typeLine(kFlat);
    showMain();
    pressCalculate();
    ASSERT_EQ(prompts->messages().size(), 1);
    prompts->clear();
    ASSERT_NE(results(), nullptr);
    QPointer<OutPutWindow> first = results();
    newLine(1);
    typeLine(kHeterogeneous);
    main->hide();
    commandChannel(u"MainCommand"_s).send(u"6"_s);
    ASSERT_EQ(shared().batchStatus.BatchFailed, 0);
    ASSERT_EQ(results(), first.data());
    ASSERT_EQ(results()->grid22()->cellForeColor(4, 1), kRed);

    // The next line reuses the window: none of those marks remain.
    newLine(1, true);
    typeLine(kMicro);
    showMain();
    pressCalculate();
    OutPutWindow* w = results();
    ASSERT_EQ(w, first.data());
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->grid1()->rows(), 6);
    for (int r = 0; r < w->grid22()->rows(); ++r)
        for (int c = 1; c < w->grid22()->cols(); ++c)
            EXPECT_NE(w->grid22()->cellForeColor(r, c), kRed) << r << "," << c;
    EXPECT_TRUE(w->text8()->toPlainText().isEmpty());
    EXPECT_TRUE(w->grid2()->toolTip().isEmpty());
    EXPECT_EQ(w->grid2()->textMatrix(3, 3).isEmpty(), false); // limits again
}

TEST_F(CalculateTest, UnsettledLineShowsTheConvergenceNote)
{
    // The reference's "unsettled" line: 21 passes without settling.
    newLine(1);
    typeLine({{"2", "5", "0.025"}, {"4", "100", "0.5"}, {"23", "5", "0.025"}, {"38", "1", "0.998"},
              {"45", "100", "99.8"}});
    showMain();
    pressCalculate();
    ASSERT_NE(results(), nullptr);
    ASSERT_TRUE(results()->isVisible()) << prompts->lastMessage().toStdString();
    EXPECT_EQ(results()->text8()->toPlainText(), gNoteText() + u"\n"_s + notConvergedNoteText());
    EXPECT_EQ(results()->grid2()->toolTip(), gNoteText());
    EXPECT_EQ(notConvergedNoteText(), u"The line did not converge after 21 iterations; its results are uncertain."_s);
}

TEST_F(CalculateTest, SilentFitReportsThroughBatchStatusWithoutAnyDialog)
{
    BatchStatus& batch = shared().batchStatus;
    batch.BatchLineName = u"line A"_s;
    const struct {
        const char* what;
        std::vector<Entry> entries;
        QString message;
    } refusals[] = {
        {"two doses (Calculate disabled)", {{"1", "10", "1"}, {"2", "10", "5"}}, u"Can't calculate line A"_s},
        {"red corrected value", {{"1", "10", "0"}, {"2", "10", "5"}, {"4", "10", "9"}}, u"Can't calculate line A"_s},
        {"extreme flat slope", kFlat,
         u"Data in the file line A\nrevealed an extreme flat slope\nit is less than 0.0001\nZem Line can't calculate it"_s},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        newLine(1);
        typeLine(r.entries);
        main->hide();
        batch.BatchFailed = 0;
        batch.BatchMessage.clear();
        commandChannel(u"MainCommand"_s).send(u"6"_s);
        EXPECT_EQ(batch.BatchFailed, 1);
        EXPECT_EQ(batch.BatchMessage, r.message);
        EXPECT_TRUE(prompts->shown().empty());
        EXPECT_FALSE(main->isVisible());
        if (results()) {
            EXPECT_FALSE(results()->isVisible());
        }
    }

    // An accepted line, a falling one included: FittedLine for the
    // comparison, the results window filled and hidden.
    for (const auto& [entries, slope] : {std::pair{kHeterogeneous, 2.7489487524810663}, std::pair{kReverse, 0.0}}) {
        newLine(1);
        typeLine(entries);
        main->hide();
        batch.BatchFailed = 0;
        commandChannel(u"MainCommand"_s).send(u"6"_s);
        EXPECT_EQ(batch.BatchFailed, 0) << batch.BatchMessage.toStdString();
        EXPECT_TRUE(prompts->shown().empty());
        if (slope != 0) {
            EXPECT_NEAR(shared().fittedLine.Slope, slope, 1e-9);
        } else {
            EXPECT_LT(shared().fittedLine.Slope, 0);
        }
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(main->isEnabled());
        ASSERT_NE(results(), nullptr);
        EXPECT_FALSE(results()->isVisible());
        EXPECT_EQ(results()->grid1()->rows(), static_cast<int>(entries.size()) + 1);
        EXPECT_FALSE(results()->grid2()->textMatrix(3, 2).isEmpty()); // the LD table was built
    }
}

} // namespace

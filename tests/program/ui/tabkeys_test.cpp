// Tab and Shift+Tab through the program's windows as a desktop user presses
// them: every table (the data sheet, the result tables, the comparison
// tables, the legend, the line list and the Customize line style list) is
// one stop of its window's tab order. One Tab goes into a table and the next
// one out to the following control, Shift+Tab walks the same stops back,
// and neither changes a table's current cell (in Customize line, the chosen
// line style). The windows are opened through their real buttons.

#include "program_support.h"

#include "comparison/customlinedialog.h"
#include "comparison/rtvoutwindow.h"
#include "platform/grid.h"
#include "results/outputwindow.h"
#include "shared/records.h"
#include "support/userinput.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

class DesktopUseTabTest : public ProgramTest {
protected:
    // A copy of a saved line, opened by the main window's Open button.
    void openedLine()
    {
        const QString copy = dir.filePath(u"LineA.zem"_s);
        ASSERT_TRUE(QFile::copy(comparisonFixture("LineA.zem"), copy));
        prompts->push(Reply::file(copy));
        click(mainButton("CommandOpen"));
        ASSERT_EQ(child<Grid>(main, "Grid1")->rows(), 7);
        prompts->clear();
    }

    // The controls the focus stops at, pressing Tab (or Shift+Tab) from the
    // focused `start` until the focus is back there; `start` itself last.
    // Each stop shows that it has the keyboard: it looks otherwise once the
    // next press has taken the keyboard on.
    static std::vector<QWidget*> stops(QWidget* start, bool back)
    {
        std::vector<QWidget*> seen;
        EXPECT_EQ(QApplication::focusWidget(), start) << nameOf(QApplication::focusWidget());
        QWidget* focused = start;
        QImage focusedLook = start->grab().toImage();
        for (int presses = 0; presses < 80; ++presses) {
            if (back)
                key(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                key(Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (focused && now != focused) {
                EXPECT_NE(focused->grab().toImage(), focusedLook)
                    << nameOf(focused) << " looked the same with the keyboard as without it";
            }
            focused = now;
            focusedLook = now ? now->grab().toImage() : QImage();
            seen.push_back(now);
            if (!now || now == start)
                return seen;
        }
        std::string visited;
        for (QWidget* w : seen)
            visited += " " + nameOf(w);
        ADD_FAILURE() << (back ? "Shift+Tab" : "Tab") << " never came back to " << nameOf(start) << ":" << visited;
        return seen;
    }

    // Tab walks once round the window from `start`, Shift+Tab walks the same
    // stops back; each of `grids` is one stop, left by the next press, and
    // keeps its current cell (one without gets its first cell). Nothing inside a grid (the views of its fixed
    // cells, its scroll bars) is a stop.
    void expectGridsAreOneStop(QWidget* start, const std::vector<Grid*>& grids)
    {
        ASSERT_NE(start, nullptr);
        std::map<Grid*, std::pair<int, int>> current;
        for (Grid* g : grids) {
            ASSERT_NE(g, nullptr);
            ASSERT_TRUE(g->isVisible()) << nameOf(g);
            current[g] = {g->currentRow(), g->currentColumn()};
        }
        const std::vector<QWidget*> forward = stops(start, false);
        ASSERT_FALSE(forward.empty());
        ASSERT_EQ(forward.back(), start);
        for (Grid* g : grids) {
            SCOPED_TRACE(nameOf(g));
            EXPECT_EQ(std::count(forward.begin(), forward.end(), g), 1);
            for (QWidget* w : forward)
                EXPECT_FALSE(w != g && g->isAncestorOf(w)) << nameOf(w) << " inside the grid took the focus";
            // A grid entered without a current cell takes its first one,
            // so that the arrows have a cell to start from; a current cell
            // stays where it was.
            if (current[g].first >= 0) {
                EXPECT_EQ(std::make_pair(g->currentRow(), g->currentColumn()), current[g]);
            }
            current[g] = {g->currentRow(), g->currentColumn()};
        }
        std::vector<QWidget*> backward = stops(start, true);
        ASSERT_FALSE(backward.empty());
        // Shift+Tab: the same stops in the other order.
        std::vector<QWidget*> expected(forward.rbegin() + 1, forward.rend());
        expected.push_back(start);
        std::vector<std::string> names, expectedNames;
        for (QWidget* w : backward)
            names.push_back(nameOf(w));
        for (QWidget* w : expected)
            expectedNames.push_back(nameOf(w));
        EXPECT_EQ(names, expectedNames);
        for (Grid* g : grids)
            EXPECT_EQ(std::make_pair(g->currentRow(), g->currentColumn()), current[g]) << nameOf(g);
        EXPECT_TRUE(prompts->shown().empty()) << prompts->lastMessage().toStdString();
    }
};

} // namespace

// The data sheet and the calculation sheet beside it, and the results
// window's three tables.
TEST_F(DesktopUseTabTest, TabLeavesTheDataSheetAndTheResultTables)
{
    openedLine();
    Grid* sheet = child<Grid>(main, "Grid1");
    Grid* calcSheet = child<Grid>(main, "Grid2");
    mouseOnCell(*sheet, 2, 3, Mouse::Click);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), sheet);
    {
        SCOPED_TRACE("main window from the data sheet");
        expectGridsAreOneStop(sheet, {sheet, calcSheet});
    }
    click(child<QLineEdit>(main, "TextDose"));
    {
        SCOPED_TRACE("main window from the dose box");
        expectGridsAreOneStop(child<QLineEdit>(main, "TextDose"), {sheet, calcSheet});
    }

    auto* out = qobject_cast<OutPutWindow*>(opened(child<QPushButton>(main, "CommandCalc"), "OutPut"));
    ASSERT_NE(out, nullptr);
    prompts->clear();
    QLineEdit* ldBox = child<QLineEdit>(out, "Text3");
    click(ldBox);
    ASSERT_EQ(QApplication::focusWidget(), ldBox);
    SCOPED_TRACE("results window from the LD box");
    expectGridsAreOneStop(ldBox, {child<Grid>(out, "Grid1"), child<Grid>(out, "Grid22"), child<Grid>(out, "Grid2")});
}

// The relative toxicity window's line list, the comparison table, the
// legend, and the Customize line style list, where neither key changes the
// chosen style.
TEST_F(DesktopUseTabTest, TabLeavesTheComparisonTablesTheLegendAndTheStyleList)
{
    RtvoutWindow* out = runComparison();
    ASSERT_NE(out, nullptr);
    prompts->clear();
    Grid* table = child<Grid>(out, "Grid1");
    mouseOnCell(*table, 2, 2, Mouse::Click);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), table);
    {
        SCOPED_TRACE("comparison table");
        expectGridsAreOneStop(table, {table});
    }

    clickTab(child<QTabWidget>(out, "Tab1"), 1);
    Grid* legend = child<Grid>(out, "Grid3");
    mouseOnCell(*legend, 1, 0, Mouse::Click);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), legend);
    {
        SCOPED_TRACE("legend");
        expectGridsAreOneStop(legend, {legend});
    }

    // Customize line for the legend's second line: one style down by the
    // arrow key, then Tab and Shift+Tab all round the dialog.
    const int before = shared().comparisonGraphData.LineStyles.value(1);
    QWidget* custom = opened(child<QToolButton>(out, "ComLineColor"), "FormCustomLine");
    ASSERT_NE(custom, nullptr);
    Grid* styles = child<Grid>(custom, "Grid3");
    ASSERT_EQ(QApplication::focusWidget(), styles);
    ASSERT_EQ(styles->currentRow(), before);
    key(Qt::Key_Down);
    const int chosen = before + 1;
    ASSERT_EQ(styles->currentRow(), chosen);
    {
        SCOPED_TRACE("Customize line");
        expectGridsAreOneStop(styles, {styles});
    }
    auto* preview = qobject_cast<LinePreview*>(child<QWidget>(custom, "Picture2"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->drawStyle(), chosen);
    key(Qt::Key_Return); // OK
    EXPECT_EQ(shownWindow(u"FormCustomLine"_s), nullptr);
    EXPECT_EQ(shared().comparisonGraphData.LineStyles.value(1), chosen);
    activate(out);

    // Back to the relative toxicity window: its line list.
    QWidget* in = opened(child<QToolButton>(out, "Command11"), "rtvin");
    ASSERT_NE(in, nullptr);
    Grid* lines = child<Grid>(in, "Grid1");
    mouseOnCell(*lines, 2, 1, Mouse::Click);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), lines);
    SCOPED_TRACE("line list");
    expectGridsAreOneStop(lines, {lines});
}

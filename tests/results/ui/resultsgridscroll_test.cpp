// The per-dose table of a line whose doses were scaled up for the fit has
// more columns than its place shows: scrolled sideways with the scroll
// bar's arrow, each column it stops at starts right at the dose column.

#include "platform/grid.h"
#include "results/outputwindow.h"
#include "resultswindow_support.h"
#include "support/scriptedprompts.h"
#include "support/userinput.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace zem;

TEST(ResultsGridScroll, ThePerDoseTableOfAScaledLineScrollsByWholeColumns)
{
    test::startResultsWindowTest();
    test::PromptsScope prompts;
    // The standard line's responses at doses a thousand times smaller.
    const test::DosePercents line{{"0.0025", "10"}, {"0.005", "24"}, {"0.01", "48"}, {"0.02", "72"}, {"0.04", "90"}};
    OutPutWindow* w = test::fittedResultsWindow(line);
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Grid* g = w->grid1();
    ASSERT_EQ(g->fixedCols(), 1);
    QScrollBar* bar = g->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0);
    int stops = 0;
    for (int i = 0; i < 10 && bar->value() < bar->maximum(); ++i) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          test::scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
        QApplication::processEvents();
        ++stops;
        EXPECT_EQ(test::firstColumnShift(*g), 0) << "at " << bar->value();
    }
    EXPECT_GE(stops, 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    const int last = g->cols() - 1;
    EXPECT_LE(g->columnViewportPosition(last) + g->columnWidth(last), g->viewport()->width());
    test::endResultsWindowTest();
}

// A click in the per-dose table's first column (the fixed dose column)
// shows that cell as the current one, and the arrows move what is shown.
TEST(ResultsGridScroll, AClickInTheDoseColumnShowsTheCellAndTheArrowsMoveIt)
{
    test::startResultsWindowTest();
    test::PromptsScope prompts;
    const test::DosePercents line{{"1", "10"}, {"2", "24"}, {"4", "48"}, {"8", "72"}, {"16", "90"}};
    OutPutWindow* w = test::fittedResultsWindow(line);
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Grid* g = w->grid1();
    ASSERT_EQ(g->fixedCols(), 1);
    const auto shown = [g] {
        QStringList cells;
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < 3; ++c)
                if (test::cellDrawnSelected(*g, r, c))
                    cells << QStringLiteral("%1,%2").arg(r).arg(c);
        return cells;
    };
    test::mouseOnCell(*g, 3, 0, test::Mouse::Click);
    ASSERT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(shown(), QStringList({QStringLiteral("3,0")}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(shown(), QStringList({QStringLiteral("4,0")}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(shown(), QStringList({QStringLiteral("4,1")}));
    test::endResultsWindowTest();
}

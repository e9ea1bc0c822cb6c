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

// The LD table of the results window with rows added by the calculators:
// its columns widen to the new rows, each new row is scrolled into view, and
// its two heading rows stay in view when the table is scrolled to its end.

#include "platform/grid.h"
#include "results/outputwindow.h"
#include "resultswindow_support.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

TEST(LdTableGrid, AddedRowsWidenTheColumnsAndTheHeadingsStayInView)
{
    test::startResultsWindowTest();
    test::PromptsScope prompts;
    OutPutWindow* w = test::fittedResultsWindow(test::standardLine());
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    Grid* g = w->grid2();

    // Rows added by both calculators, among them a percentage with many
    // digits and doses far out on the line.
    auto* text3 = w->findChild<QLineEdit*>(u"Text3"_s);
    for (const char* p : {"0.1", "12.3456789", "99.9", "1", "60", "70", "80"}) {
        text3->setText(QString::fromLatin1(p));
        w->Command3_Click();
        w->Command4_Click();
    }
    auto* text2 = w->findChild<QLineEdit*>(u"Text2"_s);
    text2->setText(u"33.3333"_s);
    w->Command1_Click();
    w->Command2_Click();
    QApplication::processEvents();
    ASSERT_EQ(g->rows(), 16);

    // Every text of the table fits its column.
    const QFontMetrics fm(g->font());
    for (int r = 0; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c)
            EXPECT_LT(fm.horizontalAdvance(g->textMatrix(r, c)), g->columnWidth(c))
                << r << "," << c << " " << g->textMatrix(r, c).toStdString();

    // Scrolled to its end, the table still shows its two heading rows.
    const QImage before = g->grab().toImage();
    const int headings = g->rowHeight(0) + g->rowHeight(1);
    g->scrollToBottom();
    QApplication::processEvents();
    ASSERT_GT(g->verticalScrollBar()->value(), 0);
    const QImage after = g->grab().toImage();
    const QRect area = g->viewport()->geometry();
    const QRect strip(area.x(), area.y(), area.width(), headings);
    EXPECT_EQ(after.copy(strip), before.copy(strip));
    test::endResultsWindowTest();
}

TEST(LdTableGrid, AFlatLineLeavesTheCellsOfDosesBeyondTheNumberRangeEmpty)
{
    // Five doses over four decades whose responses barely move (49.8 % to
    // 50.2 %): the fit's slope is 0.0025 through LD50 = 100, so LD90, LD95
    // and LD99 lie at log doses 515, 660 and 933. The values below were
    // worked out separately (tests/tools/probitfit_reference.py's fit, the
    // dose 10^m written as the table writes it).
    test::startResultsWindowTest();
    test::PromptsScope prompts;
    OutPutWindow* w = test::fittedResultsWindow(
        {{"1", "49.8"}, {"10", "49.9"}, {"100", "50"}, {"1000", "50.1"}, {"10000", "50.2"}});
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid2();
    const struct {
        const char* percent;
        const char* dose;
    } rows[] = {{"25", "14593E-272"}, {"50", "100"}, {"75", "6.85240859397196E+271"},
                {"90", ""},           {"95", ""},    {"99", ""}};
    for (int i = 0; i < 6; ++i) {
        const int r = 2 + i;
        EXPECT_EQ(g->textMatrix(r, 0), QString::fromLatin1(rows[i].percent));
        const QString dose = QString::fromLatin1(rows[i].dose);
        if (dose.contains(u'E') && dose.contains(u'.')) // 15 digits of 10^271.8: the last ones may differ
            EXPECT_NEAR(g->textMatrix(r, 2).toDouble() / dose.toDouble(), 1, 1e-9) << r;
        else
            EXPECT_EQ(g->textMatrix(r, 2), dose) << r;
        // g is far above 0.4: no limits.
        EXPECT_EQ(g->textMatrix(r, 3), QString()) << r;
        EXPECT_EQ(g->textMatrix(r, 4), QString()) << r;
    }
    test::endResultsWindowTest();
}

// A row added by either calculator, typed and added as a user does it, is
// scrolled into view, however many came before it: it shows whole below
// the two heading rows.
TEST(LdTableGrid, EveryAddedRowIsScrolledIntoView)
{
    test::startResultsWindowTest();
    test::PromptsScope prompts;
    OutPutWindow* w = test::fittedResultsWindow(test::standardLine());
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Grid* g = w->grid2();
    auto* calculators = w->findChild<QTabWidget*>(u"SSTab2"_s);
    ASSERT_NE(calculators, nullptr);
    // Doses the response calculator takes: the table's LD25 to LD90.
    QStringList doses;
    for (int r = 2; r <= 5; ++r)
        doses << g->textMatrix(r, 2);

    // The tab's caption clicked, the box clicked, its text replaced by the
    // value, Enter (computes and moves to "Add to list >>"), Space (adds).
    const auto addRow = [&](int tab, const char* box, const QString& value) {
        QTabBar* bar = calculators->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        auto* input = w->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(input, nullptr);
        QTest::mouseClick(input, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), input) << box;
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClick(input, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(input, value);
        QTest::keyClick(input, Qt::Key_Return);
        auto* add = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(add, nullptr) << box << " " << value.toStdString();
        QTest::keyClick(add, Qt::Key_Space);
        QApplication::processEvents();
    };
    const int headings = g->rowHeight(0) + g->rowHeight(1);
    int rows = g->rows();
    for (int i = 0; i < 24; ++i) {
        if (i % 4 == 3)
            addRow(1, "Text2", doses.at(i / 4 % doses.size()));
        else
            addRow(0, "Text3", QString::number(5 + 3 * i));
        ASSERT_EQ(g->rows(), ++rows) << "addition " << i;
        const QRect cell = g->visualRect(g->model()->index(rows - 1, 2));
        EXPECT_GE(cell.top(), headings) << "addition " << i;
        EXPECT_LE(cell.bottom(), g->viewport()->height()) << "addition " << i;
    }
    EXPECT_GT(g->verticalScrollBar()->value(), 0);
    test::endResultsWindowTest();
}

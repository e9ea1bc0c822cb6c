// Small doses in the results window: the LD table, both calculators and the
// drop-line values of a line whose doses are a fraction of the standard
// line's show three significant digits below 0.01.

#include "platform/grid.h"
#include "platform/numbertext.h"
#include "results/graphpage.h"
#include "results/outputwindow.h"
#include "shared/records.h"
#include "resultswindow_support.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <array>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

// The expected text, worked out here: from 0.01 up at most four decimals;
// below, three significant digits; trailing zeros dropped.
QString expectedText(double v)
{
    const int decimals = v >= 0.01 ? 4 : 2 - static_cast<int>(std::floor(std::log10(v)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    return QString::fromStdString(s);
}

// The standard line with its doses multiplied by `scale`.
test::DosePercents scaledLine(double scale, std::vector<std::string>& storage)
{
    storage.clear();
    storage.reserve(test::standardLine().size());
    test::DosePercents line;
    for (const auto& [dose, percent] : test::standardLine()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", std::atof(dose) * scale);
        storage.emplace_back(buf);
    }
    for (std::size_t i = 0; i < storage.size(); ++i)
        line.emplace_back(storage[i].c_str(), test::standardLine()[i].second);
    return line;
}

} // namespace

TEST(SmallDoses, ThreeSignificantDigitsBelowOneHundredth)
{
    test::startResultsWindowTest();
    test::PromptsScope prompts;
    // The standard line's LD table and LD90 with its limits, as printed at
    // four decimals (values of 10 and more keep six or more digits).
    OutPutWindow* w = test::fittedResultsWindow(test::standardLine());
    ASSERT_NE(w, nullptr);
    std::vector<std::array<double, 3>> standard;
    for (int r = 2; r <= 7; ++r)
        standard.push_back({*readNumber(w->grid2()->textMatrix(r, 2)), *readNumber(w->grid2()->textMatrix(r, 3)),
                            *readNumber(w->grid2()->textMatrix(r, 4))});
    ASSERT_GT(standard.front()[1], 1); // the smallest value has five significant digits or more
    test::endResultsWindowTest();

    for (const double scale : {1e-2, 1e-3, 1e-4, 1e-5}) {
        SCOPED_TRACE(scale);
        test::startResultsWindowTest();
        std::vector<std::string> storage;
        w = test::fittedResultsWindow(scaledLine(scale, storage));
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::processEvents();
        for (int r = 2; r <= 7; ++r)
            for (int c = 2; c <= 4; ++c)
                EXPECT_EQ(w->grid2()->textMatrix(r, c),
                          expectedText(standard[static_cast<std::size_t>(r - 2)][static_cast<std::size_t>(c - 2)] * scale))
                    << r << "," << c;

        // The LD calculator at 90 % gives the LD table's row of 90 %, and
        // "Add to list >>" appends it as shown.
        auto* text3 = w->findChild<QLineEdit*>(u"Text3"_s);
        text3->setText(u"90"_s);
        w->Command3_Click();
        const std::array<double, 3>& ld90 = standard[3];
        EXPECT_EQ(w->findChild<QLabel*>(u"Label6"_s)->text(), expectedText(ld90[0] * scale) + u" mg"_s);
        EXPECT_EQ(w->findChild<QLabel*>(u"Label19"_s)->text(), expectedText(ld90[1] * scale));
        EXPECT_EQ(w->findChild<QLabel*>(u"Label20"_s)->text(), expectedText(ld90[2] * scale));
        w->Command4_Click();
        EXPECT_EQ(w->grid2()->textMatrix(8, 2), expectedText(ld90[0] * scale));

        // The response calculator's row: the limits of the dose typed.
        auto* text2 = w->findChild<QLineEdit*>(u"Text2"_s);
        text2->setText(plainText(ld90[0] * scale));
        w->Command1_Click();
        w->Command2_Click();
        EXPECT_EQ(w->grid2()->textMatrix(9, 3), expectedText(ld90[1] * scale));
        EXPECT_EQ(w->grid2()->textMatrix(9, 4), expectedText(ld90[2] * scale));

        // A drop line at 90 % writes the dose of the line there.
        w->findChild<QTabWidget*>(u"Tab1"_s)->setCurrentIndex(1);
        w->findChild<QLineEdit*>(u"Text6"_s)->setText(u"90"_s);
        w->findChild<QPushButton*>(u"Command7"_s)->click();
        bool written = false;
        for (const PlotPrimitive& p : w->findChild<PlotPicture*>(u"Picture1"_s)->primitives())
            written = written || (p.kind == PlotPrimitive::Text && p.text == expectedText(ld90[0] * scale));
        if (ld90[0] * scale < 0.01) {
            EXPECT_TRUE(written);
        }
        test::endResultsWindowTest();
    }
}

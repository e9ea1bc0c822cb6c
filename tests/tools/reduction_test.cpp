/*
 * Table-driven checks of the reduction formulas (Abbott, Henderson-Tilton, Schneider-Orelli and
 * Sun-Shepard) and of the tab-separated table text. Each case passes the raw box texts to
 * compute() and expects one of three outcome kinds. Computed gives the result row of cells.
 * Refused gives a message, the refusal title and the box to focus. Failed gives the generic
 * message with no title. A second test shows that refusal messages are built from caller-supplied
 * label texts.
 */
#include "tools/reduction.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace zem::reduction;

namespace {

// One expected outcome. focusBox is a zero-based index into boxes, and it is checked for every
// kind, including 0 for Computed.
struct Case {
    const char* name;
    Formula formula;
    QStringList boxes;
    Outcome::Kind kind;
    int focusBox;
    QStringList cells;     // Computed: the row after its number
    const char* message;   // Refused / Failed
};

// Title expected on every Refused outcome; Failed outcomes must carry an empty title instead.
const QString refusalTitle = QStringLiteral("invaled value!");

// The expected percentages agree with these formulas. Abbott is (C − T)/C × 100, e.g. (3 − 1)/3 ×
// 100 = 66.666… → "66.67". Henderson-Tilton with 100, 120, 30, 110 is (1 − 30·120/(100·110)) × 100
// = 67.27. Schneider-Orelli is (50 − 20.5)/(100 − 20.5) × 100 = 37.11. Sun-Shepard is (40 +
// −20)/(100 − 20) × 100 = 25.00.
std::vector<Case> cases()
{
    // Converts the UTF-8 literals so the expected lists compare as QStrings.
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    return {
        // Abbott
        {"abbott zero treated", Formula::Abbott, {s("0"), s("50")}, Outcome::Computed, 0,
         {s("0"), s("50"), s("100.00")}, ""},
        {"abbott treated above control", Formula::Abbott, {s("60"), s("50")}, Outcome::Computed, 0,
         {s("60"), s("50"), s("-20.00")}, ""},
        {"abbott keeps the typed text", Formula::Abbott, {s("1"), s("050")}, Outcome::Computed, 0,
         {s("1"), s("050"), s("98.00")}, ""},
        {"abbott rounds half away", Formula::Abbott, {s("1"), s("3")}, Outcome::Computed, 0,
         {s("1"), s("3"), s("66.67")}, ""},
        {"abbott comma decimal", Formula::Abbott, {s("1,5"), s("3")}, Outcome::Computed, 0,
         {s("1,5"), s("3"), s("50.00")}, ""},
        {"abbott tiny negative has no minus", Formula::Abbott, {s("50.001"), s("50")}, Outcome::Computed, 0,
         {s("50.001"), s("50"), s("0.00")}, ""},
        {"abbott negative treated", Formula::Abbott, {s("-1"), s("50")}, Outcome::Refused, 0, {},
         "Population in treated plot after treatment value must be greater than 0"},
        {"abbott zero control", Formula::Abbott, {s("10"), s("0")}, Outcome::Refused, 1, {},
         "Population in control plot after treatment value must be greater than 0"},
        {"abbott refusal before an empty box", Formula::Abbott, {s("-1"), s("")}, Outcome::Refused, 0, {},
         "Population in treated plot after treatment value must be greater than 0"},
        {"abbott empty first box", Formula::Abbott, {s(""), s("50")}, Outcome::Failed, 1, {}, "invaled value!"},
        {"abbott lone minus", Formula::Abbott, {s("5"), s("-")}, Outcome::Failed, 1, {}, "invaled value!"},
        {"abbott overflow", Formula::Abbott, {s("1E+300"), s("1E-300")}, Outcome::Failed, 1, {}, "invaled value!"},
        // Henderson-Tilton
        {"henderson", Formula::HendersonTilton, {s("100"), s("120"), s("30"), s("110")}, Outcome::Computed, 0,
         {s("100"), s("120"), s("30"), s("110"), s("67.27")}, ""},
        {"henderson zero treated after", Formula::HendersonTilton, {s("100"), s("120"), s("0"), s("110")},
         Outcome::Computed, 0, {s("100"), s("120"), s("0"), s("110"), s("100.00")}, ""},
        {"henderson zero control before", Formula::HendersonTilton, {s("100"), s("0"), s("30"), s("110")},
         Outcome::Computed, 0, {s("100"), s("0"), s("30"), s("110"), s("100.00")}, ""},
        {"henderson zero treated before", Formula::HendersonTilton, {s("0"), s("1"), s("1"), s("1")},
         Outcome::Refused, 0, {}, "Can't accept 0 value"},
        {"henderson zero control after", Formula::HendersonTilton, {s("1"), s("1"), s("1"), s("0")},
         Outcome::Refused, 3, {}, "Can't accept 0 value"},
        {"henderson empty middle box", Formula::HendersonTilton, {s("1"), s(""), s("1"), s("1")}, Outcome::Failed, 3,
         {}, "invaled value!"},
        {"henderson product underflows", Formula::HendersonTilton, {s("1E-200"), s("1"), s("1"), s("1E-200")},
         Outcome::Failed, 3, {}, "invaled value!"},
        // Schneider-Orelli
        {"schneider full mortality", Formula::SchneiderOrelli, {s("100"), s("20")}, Outcome::Computed, 0,
         {s("100"), s("20"), s("100.00")}, ""},
        {"schneider number text of the values", Formula::SchneiderOrelli, {s("050"), s("20.50")}, Outcome::Computed,
         0, {s("50"), s("20.5"), s("37.11")}, ""},
        {"schneider treated above 100", Formula::SchneiderOrelli, {s("101"), s("20")}, Outcome::Refused, 0, {},
         "treated value must be tween 0 and 100"},
        {"schneider control 100", Formula::SchneiderOrelli, {s("50"), s("100")}, Outcome::Refused, 1, {},
         "control value must be tween 0 and 100"},
        {"schneider control negative", Formula::SchneiderOrelli, {s("50"), s("-1")}, Outcome::Refused, 1, {},
         "control value must be tween 0 and 100"},
        {"schneider no number", Formula::SchneiderOrelli, {s("1.2.3"), s("5")}, Outcome::Failed, 1, {},
         "invaled value!"},
        // Sun-Shepard
        {"sun", Formula::SunShepard, {s("40"), s("-20")}, Outcome::Computed, 0, {s("40"), s("-20"), s("25.00")}, ""},
        {"sun number text of the values", Formula::SunShepard, {s("40"), s("050")}, Outcome::Computed, 0,
         {s("40"), s("50"), s("60.00")}, ""},
        {"sun change 100", Formula::SunShepard, {s("40"), s("100")}, Outcome::Refused, 1, {},
         " Change% in control plot value mustn't be = 100"},
        {"sun change checked before mortality", Formula::SunShepard, {s(""), s("100")}, Outcome::Refused, 1, {},
         " Change% in control plot value mustn't be = 100"},
        {"sun change -100", Formula::SunShepard, {s("40"), s("-100")}, Outcome::Failed, 1, {}, "invaled value!"},
        {"sun empty mortality", Formula::SunShepard, {s(""), s("10")}, Outcome::Failed, 1, {}, "invaled value!"},
    };
}

} // namespace

// Boxes are checked in order, and the first refusal wins even when a later box is empty. "-1"
// before "" is refused at box 0. Sun-Shepard checks its change box before parsing the mortality
// box, so "" with "100" is refused at box 1. Failures such as unparsable text, overflow
// (1E+300/1E-300) and an underflowed product (1E-200·1E-200) point at the last box in every case
// here.
TEST(Reduction, FormulaCases)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Outcome o = compute(c.formula, c.boxes);
        // ASSERT rather than EXPECT, because comparing cells or message makes no sense once the
        // kind differs.
        ASSERT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.focusBox, c.focusBox);
        if (c.kind == Outcome::Computed) {
            EXPECT_EQ(o.cells, c.cells);
        } else {
            EXPECT_EQ(o.message, QString::fromUtf8(c.message));
            // A Failed outcome must leave the title empty; only refusals set it.
            EXPECT_EQ(o.title, c.kind == Outcome::Refused ? refusalTitle : QString());
        }
    }
}

// With no texts given, the default refusal wording starts with the label text, e.g. " Change% in
// control plot". Overriding controlAfterTip or changeCaption swaps only that prefix, and " value
// must be greater than 0" or " value mustn't be = 100" follows.
TEST(Reduction, RefusalsUseTheLabelsTexts)
{
    RefusalTexts texts;
    texts.controlAfterTip = QStringLiteral("Control");
    texts.changeCaption = QStringLiteral("Change");
    EXPECT_EQ(compute(Formula::Abbott, {QStringLiteral("1"), QStringLiteral("0")}, texts).message,
              QStringLiteral("Control value must be greater than 0"));
    EXPECT_EQ(compute(Formula::SunShepard, {QStringLiteral("1"), QStringLiteral("100")}, texts).message,
              QStringLiteral("Change value mustn't be = 100"));
}

// tableText joins the cells of each row with tabs and ends every row with a newline. A four-column
// row of empty cells therefore yields three tabs, and the header's empty first cell yields a
// leading tab.
TEST(Reduction, TableTextWithoutAndWithRows)
{
    const QStringList header = {QString(), QStringLiteral("n. t. after"), QStringLiteral("n. co. after"),
                                QStringLiteral("corrected %")};
    const QStringList empty = {QString(), QString(), QString(), QString()};
    EXPECT_EQ(tableText({header, empty}), QStringLiteral("\tn. t. after\tn. co. after\tcorrected %\n\t\t\t\n"));
    const QStringList row = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("100.00")};
    EXPECT_EQ(tableText({header, row, empty}),
              QStringLiteral("\tn. t. after\tn. co. after\tcorrected %\n1\t0\t50\t100.00\n\t\t\t\n"));
    // The Henderson-Tilton table's empty row has five tabs.
    EXPECT_EQ(tableText({QStringList(6, QString())}), QStringLiteral("\t\t\t\t\t\n"));
}

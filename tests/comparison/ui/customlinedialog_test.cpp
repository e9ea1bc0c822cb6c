// The Customize line dialog: opened on a line's colour and style, swatches
// framed and taken into the preview, the colour dialog starting on the
// line's stored colour, the style list driving the preview, and Cancel.

#include "comparison/customlinedialog.h"
#include "comparison/palette.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

class CustomLineDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        registerCustomLineDialog();
        // Line 1 is stored light blue and dotted.
        shared().comparisonGraphData.LineColors = {PaletteColor(9), QColor(0, 0, 0)};
        shared().comparisonGraphData.LineStyles = {2, 0};
    }
    void TearDown() override { resetWindowRegistry(); }

    QFrame* shape() const { return dialog->findChild<QFrame*>(u"Shape1"_s); }

    test::PromptsScope prompts;
    QPointer<FormCustomLine> dialog;
};

} // namespace

TEST_F(CustomLineDialogTest, SwatchesCustomColourAndStylesReachThePreview)
{
    dialog = openCustomLineDialog(nullptr, 2, PaletteColor(9));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Customize line"_s);
    // Opened on the line's style row and colour, the preview drawn dotted
    // light blue, no swatch framed.
    EXPECT_EQ(dialog->styleList()->row(), 2);
    EXPECT_TRUE(dialog->preview()->lineDrawn());
    EXPECT_EQ(dialog->preview()->drawColor(), QColor(0, 0, 255));
    EXPECT_EQ(dialog->preview()->drawStyle(), 2);
    EXPECT_FALSE(shape()->isVisible());
    for (int i = 0; i < 15; ++i) {
        auto* swatch = dialog->findChild<QFrame*>(u"Picture1_%1"_s.arg(i));
        ASSERT_TRUE(swatch);
        EXPECT_EQ(swatch->palette().color(QPalette::Window), PaletteColor(i));
    }
    EXPECT_FALSE(dialog->findChild<QFrame*>(u"Picture1_15"_s)); // white is not offered

    // Swatch 14 is framed 40 twips up and left and turns the preview yellow.
    QTest::mouseClick(dialog->findChild<QFrame*>(u"Picture1_14"_s), Qt::LeftButton);
    EXPECT_TRUE(shape()->isVisible());
    EXPECT_EQ(shape()->pos(), twipsPoint(1535, 2135));
    EXPECT_EQ(dialog->preview()->drawColor(), QColor(255, 255, 0));

    // The colour dialog starts on the stored colour; cancelling it changes
    // nothing.
    prompts->push(test::Reply::cancel());
    dialog->Command1_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].kind, test::Shown::Color);
    EXPECT_EQ(prompts->shown()[0].text, u"Change line color"_s);
    EXPECT_EQ(prompts->shown()[0].fileName, QColor(0, 0, 255).name());
    EXPECT_EQ(dialog->preview()->drawColor(), QColor(255, 255, 0));
    EXPECT_TRUE(shape()->isVisible());

    // A custom colour: taken, no swatch framed.
    prompts->push(test::Reply::color(QColor(18, 52, 86)));
    dialog->Command1_Click();
    EXPECT_EQ(dialog->preview()->drawColor(), QColor(18, 52, 86));
    EXPECT_FALSE(shape()->isVisible());

    // Row 4 of the style list: dash-dot-dot in the chosen colour.
    dialog->styleList()->setRow(4);
    EXPECT_EQ(dialog->preview()->drawStyle(), 4);
    EXPECT_EQ(dialog->preview()->drawColor(), QColor(18, 52, 86));
}

TEST_F(CustomLineDialogTest, CancelClosesAndHandsNothingOver)
{
    dialog = openCustomLineDialog(nullptr, 0, PaletteColor(8));
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<QFrame*>(u"Picture1_3"_s), Qt::LeftButton);
    dialog->findChild<QPushButton*>(u"Command3"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(shared().comparisonGraphData.LineColors[0], PaletteColor(9));
    EXPECT_EQ(shared().comparisonGraphData.LineStyles[0], 2);
    // The channel has no dialog behind it any more.
    EXPECT_FALSE(commandChannel(u"FormCustomLineCommand"_s).send(u"1"_s));

    // A new opening starts from the design state.
    dialog = openCustomLineDialog(nullptr, 1, PaletteColor(10));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->findChild<QFrame*>(u"Shape1"_s)->isVisible());
    EXPECT_EQ(dialog->styleList()->row(), 1);
}

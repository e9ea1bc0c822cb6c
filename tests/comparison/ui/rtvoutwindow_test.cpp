// The relative results window as the comparison run and the user drive it:
// its controls, command channel, column widths, options and closing.

#include "comparison/rtvoutwindow.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "support/scriptedprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

// Gives each test fresh shared state and window registry, and counts how often the relative
// results window asks the program to end.
class RtvoutWindowTest : public ::testing::Test {
protected:
    // The shared state and registry are reset before any window is registered, so no window or
    // value left from an earlier test is reused.
    void SetUp() override
    {
        resetShared();
        resetWindowRegistry();
        // Each end request from this window adds one to ended, which later checks compare against
        // zero or one.
        RtvoutWindow::setEndProgramHandler([this] { ++ended; });
        // The results window gets a handler that does nothing, so any end request it makes is not
        // counted.
        OutPutWindow::setEndProgramHandler([] {});
        registerResultsWindow();
        registerComparisonWindows();
    }
    // Handlers are cleared before the registry is reset, then deferred deletes are flushed, so
    // windows that scheduled their own deletion are destroyed before the next test starts.
    void TearDown() override
    {
        RtvoutWindow::setEndProgramHandler(nullptr);
        OutPutWindow::setEndProgramHandler(nullptr);
        resetWindowRegistry();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Looks the window up by name through the registry; qobject_cast yields null if the window
    // under that name is not an RtvoutWindow.
    RtvoutWindow* rtvout() { return qobject_cast<RtvoutWindow*>(window(u"Rtvout"_s)); }
    int ended = 0;
};

TEST_F(RtvoutWindowTest, LoadsWithItsControlsInTheirDesignState)
{
    RtvoutWindow* w = rtvout();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Relative results"_s);
    const struct {
        const char* name;
        const char* tip;
    } buttons[] = {{"Command11", "back to Input tabls"}, {"Command9", "Print"}, {"Command10", "Copy tables"},
                   {"Command5", "Save results into files"}, {"Command15", "Help"},
                   {"ComLineColor", "Change line color and stile"}};
    for (const auto& b : buttons) {
        auto* button = w->findChild<QToolButton*>(QString::fromLatin1(b.name));
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tip));
        // A button passes when it has no text or when its style shows only the icon.
        EXPECT_TRUE(button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);
    }
    EXPECT_EQ(w->tab1()->tabText(0), u"Tables"_s);
    EXPECT_EQ(w->tab1()->tabText(1), u"Graph"_s);
    EXPECT_EQ(w->tab1()->currentIndex(), 0);
    EXPECT_EQ(w->grid1()->textMatrix(0, 0), u"No"_s);
    EXPECT_EQ(w->grid1()->textMatrix(0, 1), u"Line name"_s);
    // The 15-twip margin allows for rounding when a width is converted between twips and whole
    // pixels.
    EXPECT_NEAR(w->grid1()->colWidthTwips(0), 400, 15);
    EXPECT_EQ(w->grid1()->rows(), 2);
    EXPECT_EQ(w->grid1()->cols(), 3);
    EXPECT_EQ(w->grid2()->cols(), 11);
    EXPECT_EQ(w->grid4()->cols(), 3);
    EXPECT_EQ(w->grid3()->rows(), 1);
    EXPECT_EQ(w->grid3()->cols(), 2);
    EXPECT_EQ(w->check1()->text(), u"LD50"_s);
    EXPECT_FALSE(w->check2()->isEnabled());
    EXPECT_TRUE(w->checkAutoCycles()->isChecked());
    EXPECT_FALSE(w->comboCycles()->isEnabled());
    EXPECT_EQ(w->comboCycles()->count(), 14);
    EXPECT_TRUE(w->checkLineNo()->isChecked());
    EXPECT_FALSE(w->checkLineBlack()->isChecked());
    EXPECT_FALSE(w->pictprcent()->pixmap().isNull());
    // These widgets are only checked for existence by object name, not for content.
    for (const char* name : {"Label1", "Text2", "Text3", "Picture1", "Picture2", "Picture3", "Picture4", "PicLines",
                             "Image1", "Picture13", "Picture14", "Label21", "Frame1", "Frame2", "Label7_0"})
        EXPECT_TRUE(w->findChild<QWidget*>(QString::fromLatin1(name))) << name;
}

// Only the exact string "4" is a valid code here, and it must clear the channel after it runs.
TEST_F(RtvoutWindowTest, CommandChannelRunsOnlyItsCodesAndEmptiesItself)
{
    RtvoutWindow* w = rtvout();
    // Code 4 sizes the columns: a visible effect on the sort-key column.
    w->grid1()->setColWidthTwips(2, 900);
    // Other codes, a padded or zero-prefixed "4", and an empty string are all rejected, and
    // writing them into text1 must leave the 900-twip width unchanged.
    for (const QString& nothing : {u"0"_s, u"9"_s, u" 4"_s, u"04"_s, QString()}) {
        EXPECT_FALSE(commandChannel(u"RtvoutCommand"_s).send(nothing)) << nothing.toStdString();
        w->text1()->setText(nothing);
        EXPECT_NEAR(w->grid1()->colWidthTwips(2), 900, 15);
    }
    // The exact "4" is accepted; it hides the sort-key column by setting its width to 0 and leaves
    // text1 empty.
    EXPECT_TRUE(commandChannel(u"RtvoutCommand"_s).send(u"4"_s));
    EXPECT_EQ(w->grid1()->colWidthTwips(2), 0);
    EXPECT_TRUE(w->text1()->text().isEmpty());
}

TEST_F(RtvoutWindowTest, AutomaticColumnWidthsMeasureEveryCell)
{
    RtvoutWindow* w = rtvout();
    Grid* g = w->grid1();
    g->setCols(5);
    g->setRows(3);
    const QString wide = u"A rather long line name"_s;
    g->setTextMatrix(1, 1, wide);
    g->setTextMatrix(2, 2, u"12.5"_s);
    g->setTextMatrix(0, 2, u"LD50"_s);
    g->setTextMatrix(1, 4, u"sort key text that is long"_s);
    // The click runs the automatic sizing over every cell, including headers.
    w->Image1_Click();
    const QFontMetrics fm(w->font());
    // A column's width is the largest pixel advance among its texts, converted to twips, plus 180
    // and rounded, but never below 100. For example, an empty text gives 0 + 180 = 180, which
    // beats 100.
    const auto expected = [&fm](const QStringList& texts) {
        double width = 100;
        for (const QString& t : texts)
            width = std::max(width, std::nearbyint(pixelsToTwips(fm.horizontalAdvance(t)) + 180));
        return width;
    };
    EXPECT_NEAR(g->colWidthTwips(1), expected({u"Line name"_s, wide}), 15);
    EXPECT_NEAR(g->colWidthTwips(2), expected({u"LD50"_s, u"12.5"_s}), 15);
    EXPECT_NEAR(g->colWidthTwips(3), expected({QString()}), 15); // an empty column: 180
    EXPECT_EQ(g->colWidthTwips(4), 0);          // the sort key stays hidden
}

// check2 is marked first, so the test can show that disabling it keeps its mark.
TEST_F(RtvoutWindowTest, OptionChecksEnableTheirPartners)
{
    RtvoutWindow* w = rtvout();
    w->check2()->setChecked(true);
    w->check1()->click();
    EXPECT_TRUE(w->check2()->isEnabled());
    w->check1()->click();
    EXPECT_FALSE(w->check2()->isEnabled());
    EXPECT_TRUE(w->check2()->isChecked()); // its mark does not change
    w->checkAutoCycles()->click();
    EXPECT_TRUE(w->comboCycles()->isEnabled());
    w->checkAutoCycles()->click();
    EXPECT_FALSE(w->comboCycles()->isEnabled());
}

TEST_F(RtvoutWindowTest, CopyButtonFollowsTheSelectedTab)
{
    RtvoutWindow* w = rtvout();
    auto* copy = w->findChild<QToolButton*>(u"Command10"_s);
    w->tab1()->setCurrentIndex(1);
    EXPECT_EQ(copy->toolTip(), u"Copy graphic"_s);
    w->tab1()->setCurrentIndex(0);
    EXPECT_EQ(copy->toolTip(), u"Copy tables"_s);
}

// A size below the minimum must be raised to at least 11700 by 8400 twips; 20 twips of slack
// covers conversion rounding.
TEST_F(RtvoutWindowTest, SmallWindowIsRaisedToTheMinimum)
{
    RtvoutWindow* w = rtvout();
    w->show();
    w->resize(twipsSize(6000, 5000));
    // Processing events lets the resize and frame geometry settle before they are measured.
    QCoreApplication::processEvents();
    EXPECT_GE(pixelsToTwips(w->frameGeometry().width()), 11700 - 20);
    EXPECT_GE(pixelsToTwips(w->frameGeometry().height()), 8400 - 20);
    w->hide();
}

TEST_F(RtvoutWindowTest, CloseBoxEndsTheProgramWhileBackReturns)
{
    // A top-level widget registered as "rtvin" gives Back a window to return to, and the factory
    // hands out that same widget each time.
    auto* rtvin = new QWidget(nullptr, Qt::Window);
    rtvin->setObjectName(u"rtvin"_s);
    registerWindowFactory(u"rtvin"_s, [rtvin] { return rtvin; });
    (void)window(u"rtvin"_s);

    QPointer<RtvoutWindow> w = rtvout();
    w->show();
    w->move(70, 60);
    w->resize(twipsSize(13000, 9500));
    QCoreApplication::processEvents();
    // The size is recorded so the test can check that Back passes it on to rtvin.
    const QSize size = w->size();
    w->Command11_Click();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(rtvin->isVisible());
    EXPECT_EQ(rtvin->size(), size);
    // Flushing deferred deletes nulls the QPointer, which shows that Back scheduled the window's
    // own deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);

    // The registry builds a new window, because the earlier one is gone.
    w = rtvout();
    w->show();
    // Closing through the close box makes exactly one end request.
    w->close();
    EXPECT_EQ(ended, 1);

    // Discarded by the run: quiet, nothing ends.
    w = rtvout();
    // A window discarded by the run closes quietly, so the count stays at one.
    w->discard();
    EXPECT_EQ(ended, 1);
    // rtvin has no parent, so the test deletes it itself.
    delete rtvin;
}

} // namespace

/*
 * Tests the two tool windows reached through the window registry. It checks that the registered
 * factories build hidden windows of the right class under their role names. It checks that showing
 * a tool disables its opener until the tool closes, and that closing destroys the tool so that
 * reopening starts from the design state. It also checks that chosen captions fit their labels.
 * Each close is followed by a flush of deferred deletes, because the existence checks after a
 * close rely on the window being gone.
 */
#include "tools/toolwindows.h"

#include "platform/grid.h"
#include "shared/windowregistry.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "support/textfit.h"
#include "tools/abbotwindow.h"
#include "tools/entrybox.h"
#include "tools/predicwindow.h"
#include "tools/tabcontrol.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zem;
using namespace zem::tools;

namespace {

// Delivers every pending deferred-delete event at once, so windows scheduled for deletion are
// destroyed now without running an event loop.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST(ToolWindows, FactoriesAreRegisteredUnderTheirRoleNames)
{
    // The factories must be registered before window() can build either role.
    registerToolWindows();
    QWidget* abbot = window(QStringLiteral("Abbot"));
    QWidget* predic = window(QStringLiteral("predicform"));
    EXPECT_TRUE(qobject_cast<AbbotWindow*>(abbot));
    EXPECT_TRUE(qobject_cast<PredicWindow*>(predic));
    EXPECT_FALSE(abbot->isVisible());
    // window() hands back a fresh, unshown widget that the test owns, so it is deleted here.
    delete abbot;
    delete predic;
}

TEST(ToolWindows, OpenerIsDisabledWhileAToolIsOpen)
{
    const struct {
        const char* name;
        void (*show)(QWidget*);
    } tools[] = {{"Abbot", &showReductionWindow}, {"predicform", &showExtrapolationWindow}};
    // Each entry pairs a role name with the show function that opens it, so both tools take the
    // same path.
    for (const auto& t : tools) {
        SCOPED_TRACE(t.name);
        QWidget opener;
        opener.show();
        t.show(&opener);
        QWidget* tool = existingWindow(QString::fromLatin1(t.name));
        ASSERT_TRUE(tool);
        EXPECT_TRUE(tool->isVisible());
        EXPECT_FALSE(opener.isEnabled());
        EXPECT_TRUE(tool->isEnabled()); // the tool is no child of the opener
        tool->close(); // as the close box does
        EXPECT_TRUE(opener.isEnabled());
        // The lookup below finds nothing only after the close's scheduled deletion has run.
        flushDeletes();
        EXPECT_FALSE(existingWindow(QString::fromLatin1(t.name)));
    }
}

TEST(ToolWindows, ReopeningStartsFromTheDesignState)
{
    // Collects prompts instead of showing them, so the test never blocks on a dialog.
    test::PromptsScope prompts;
    QWidget opener;
    opener.show();

    showReductionWindow(&opener);
    auto* abbot = qobject_cast<AbbotWindow*>(existingWindow(QStringLiteral("Abbot")));
    ASSERT_TRUE(abbot);
    abbot->tabControl()->setTab(AbbotWindow::AbbottTab);
    abbot->boxes(0).at(0)->setText(QStringLiteral("1"));
    abbot->boxes(0).at(1)->setText(QStringLiteral("2"));
    // Two filled boxes plus OK add a row, taking the grid from 2 rows to 3, which gives the reopen
    // check a changed state to discard.
    abbot->okButton(0)->click();
    ASSERT_EQ(abbot->grid(0)->rows(), 3);
    abbot->close();
    flushDeletes();
    showReductionWindow(&opener);
    abbot = qobject_cast<AbbotWindow*>(existingWindow(QStringLiteral("Abbot")));
    ASSERT_TRUE(abbot);
    EXPECT_EQ(abbot->tabControl()->tab(), AbbotWindow::GuideTab);
    EXPECT_EQ(abbot->grid(0)->rows(), 2);
    EXPECT_TRUE(abbot->boxes(0).at(0)->text().isEmpty());
    abbot->close();
    flushDeletes();

    showExtrapolationWindow(&opener);
    auto* predic = qobject_cast<PredicWindow*>(existingWindow(QStringLiteral("predicform")));
    ASSERT_TRUE(predic);
    // Boxes 1 to 4 get 10, 20, 30 and 40, which enables box 5; a fresh window shows it disabled.
    for (int n = 1; n <= 4; ++n)
        predic->box(n)->setText(QStringLiteral("%1").arg(n * 10));
    ASSERT_TRUE(predic->box(5)->isEnabled());
    predic->close();
    flushDeletes();
    showExtrapolationWindow(&opener);
    predic = qobject_cast<PredicWindow*>(existingWindow(QStringLiteral("predicform")));
    ASSERT_TRUE(predic);
    EXPECT_TRUE(predic->box(1)->text().isEmpty());
    EXPECT_FALSE(predic->box(5)->isEnabled());
    // The reopened tool disables the opener again.
    EXPECT_FALSE(opener.isEnabled());
    predic->close();
    EXPECT_TRUE(opener.isEnabled());
    flushDeletes();
    // No prompt may have been raised anywhere in the sequence.
    EXPECT_TRUE(prompts->messages().isEmpty());
}

// Pictures of every tab of the two tool windows for a look by eye: runs only
// when ZEM_SHOT_DIR names a folder.
TEST(ToolWindows, Screenshots)
{
    const QString shots = qEnvironmentVariable("ZEM_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "ZEM_SHOT_DIR not set";
    test::PromptsScope prompts;
    QWidget opener;
    opener.show();
    showReductionWindow(&opener);
    auto* abbot = qobject_cast<AbbotWindow*>(existingWindow(QStringLiteral("Abbot")));
    ASSERT_TRUE(abbot);
    // Steps through every integer from AbbottTab to GuideTab, so it relies on those tab values
    // being consecutive; each file name carries the tab's number.
    for (int t = AbbotWindow::AbbottTab; t <= AbbotWindow::GuideTab; ++t) {
        abbot->tabControl()->setTab(t);
        // Lets the new tab lay out and paint before it is grabbed.
        QCoreApplication::processEvents();
        abbot->grab().save(shots + QStringLiteral("/abbot_tab%1.png").arg(t));
    }
    abbot->close();
    flushDeletes();
    showExtrapolationWindow(&opener);
    auto* predic = qobject_cast<PredicWindow*>(existingWindow(QStringLiteral("predicform")));
    ASSERT_TRUE(predic);
    QCoreApplication::processEvents();
    predic->grab().save(shots + QStringLiteral("/predicform.png"));
    predic->close();
    flushDeletes();
}

// The captions the windows once cut are drawn whole in their own rectangles.
TEST(ToolWindows, CaptionsFitTheirControls)
{
    test::PromptsScope prompts;
    QWidget opener;
    opener.show();
    struct Check {
        void (*show)(QWidget*);
        const char* window;
        std::vector<const char*> labels;
    } checks[] = {
        {&showReductionWindow, "Abbot", {"Label26", "Label57", "Label27", "Label30", "Label33", "Label34"}},
        {&showExtrapolationWindow, "predicform", {"Label1", "Label2", "Label4", "Label5", "Label10", "Label13"}},
    };
    for (const Check& c : checks) {
        c.show(&opener);
        QWidget* w = existingWindow(QString::fromLatin1(c.window));
        ASSERT_TRUE(w);
        // Layout must settle before label rectangles are measured.
        QCoreApplication::processEvents();
        for (const char* name : c.labels) {
            auto* label = w->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_TRUE(label) << name;
            // An empty result means the caption fits; any other text fails the check and is
            // printed with the window and label names.
            EXPECT_EQ(test::textOverflow(label), QString()) << c.window << " " << name;
        }
        w->close();
        flushDeletes();
    }
}

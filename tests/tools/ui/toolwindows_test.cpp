#include "tools/toolwindows.h"

#include "platform/grid.h"
#include "shared/windowregistry.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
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

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST(ToolWindows, FactoriesAreRegisteredUnderTheirRoleNames)
{
    registerToolWindows();
    QWidget* abbot = window(QStringLiteral("Abbot"));
    QWidget* predic = window(QStringLiteral("predicform"));
    EXPECT_TRUE(qobject_cast<AbbotWindow*>(abbot));
    EXPECT_TRUE(qobject_cast<PredicWindow*>(predic));
    EXPECT_FALSE(abbot->isVisible());
    delete abbot;
    delete predic;
}

TEST(ToolWindows, OpenerIsDisabledWhileAToolIsOpen)
{
    const struct {
        const char* name;
        void (*show)(QWidget*);
    } tools[] = {{"Abbot", &showReductionWindow}, {"predicform", &showExtrapolationWindow}};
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
        flushDeletes();
        EXPECT_FALSE(existingWindow(QString::fromLatin1(t.name)));
    }
}

TEST(ToolWindows, ReopeningStartsFromTheDesignState)
{
    test::PromptsScope prompts;
    QWidget opener;
    opener.show();

    showReductionWindow(&opener);
    auto* abbot = qobject_cast<AbbotWindow*>(existingWindow(QStringLiteral("Abbot")));
    ASSERT_TRUE(abbot);
    abbot->tabControl()->setTab(AbbotWindow::AbbottTab);
    abbot->boxes(0).at(0)->setText(QStringLiteral("1"));
    abbot->boxes(0).at(1)->setText(QStringLiteral("2"));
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
    EXPECT_FALSE(opener.isEnabled());
    predic->close();
    EXPECT_TRUE(opener.isEnabled());
    flushDeletes();
    EXPECT_TRUE(prompts->messages().isEmpty());
}

// The relative toxicity window on its own: the line list and its editing
// (also under the mouse, on the list's fixed column), the checks and key
// filters of the option boxes, the couplings of the options, the order
// check of the line limits and the layout.

#include "comparison/rtvinwindow.h"
#include "comparison/rtvoutwindow.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "support/userinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetricsF>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

class RtvinWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        RtvinWindow::setEndProgramHandler([] {});
        RtvoutWindow::setEndProgramHandler([] {});
        OutPutWindow::setEndProgramHandler([] {});
        registerResultsWindow();
        registerComparisonWindows();
        w = qobject_cast<RtvinWindow*>(window(u"rtvin"_s));
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        RtvinWindow::setEndProgramHandler(nullptr);
        RtvoutWindow::setEndProgramHandler(nullptr);
        OutPutWindow::setEndProgramHandler(nullptr);
        resetWindowRegistry();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T> T* child(const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QStringList items(const char* combo)
    {
        QStringList out;
        auto* c = child<QComboBox>(combo);
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    void addFiles(const QStringList& files)
    {
        for (const QString& f : files)
            prompts->push(Reply::file(f));
        prompts->push(Reply::cancel());
        commandChannel(u"RtvinCommand"_s).send(u"2"_s);
    }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r < child<Grid>("Grid1")->rows(); ++r)
            out << child<Grid>("Grid1")->textMatrix(r, c);
        return out;
    }
    void showActive()
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // A click into a box, as the user gives it the focus.
    void clickInto(QWidget* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QCoreApplication::processEvents();
    }
    // A click into a box, its whole text selected by keys and typed over
    // (an empty text deletes it).
    void replaceTyped(QWidget* box, const QString& text)
    {
        clickInto(box);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClick(focused, Qt::Key_End);
        QTest::keyClick(focused, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(focused, Qt::Key_Delete);
        QTest::keyClicks(focused, text);
    }
    // The window shown, with three lines listed through the add button's
    // open dialogs; the last one is current.
    void showThreeLines()
    {
        showActive();
        for (const QString& f : {u"/d/first.zem"_s, u"/d/second.zem"_s, u"/d/third.zem"_s})
            prompts->push(Reply::file(f));
        prompts->push(Reply::cancel());
        QTest::mouseClick(child<QToolButton>("Command1"), Qt::LeftButton);
        ASSERT_EQ(column(1), (QStringList{u"first"_s, u"second"_s, u"third"_s}));
        ASSERT_EQ(child<Grid>("Grid1")->currentRow(), 3);
    }
    bool lineButtonsEnabled()
    {
        return child<QPushButton>("Command4")->isEnabled() && child<QToolButton>("Command6")->isEnabled()
               && child<QToolButton>("Command8")->isEnabled() && child<QToolButton>("Command9")->isEnabled();
    }

    PromptsScope prompts;
    RtvinWindow* w = nullptr;
};

TEST_F(RtvinWindowTest, ListingRemovingAndRenamingLines)
{
    // Cancelled at once: an empty list and the plain reference lists.
    addFiles({});
    EXPECT_EQ(column(0), QStringList{QString()});
    EXPECT_FALSE(lineButtonsEnabled());
    EXPECT_EQ(items("Combo3"), (QStringList{u"1st one"_s, u"Last one"_s}));

    addFiles({u"/d/abc.zem"_s, u"/d/abc.zem"_s, u"/e/third line.zem"_s});
    EXPECT_EQ(column(0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(column(1), (QStringList{u"abc"_s, u"abc"_s, u"third line"_s}));
    EXPECT_EQ(column(2), (QStringList{u"/d/abc.zem"_s, u"/d/abc.zem"_s, u"/e/third line.zem"_s}));
    EXPECT_TRUE(lineButtonsEnabled());
    EXPECT_EQ(items("Combo4"), (QStringList{u"1st one"_s, u"abc"_s, u"abc"_s, u"third line"_s, u"Last one"_s}));
    EXPECT_EQ(child<Grid>("Grid1")->row(), 3);

    // Rename: an empty answer keeps the name, a new one reaches both lists.
    child<Grid>("Grid1")->setCurrentCell(2, 2);
    EXPECT_EQ(child<Grid>("Grid1")->col(), 1); // a user selection always lands on the name
    EXPECT_EQ(child<QToolButton>("Command9")->toolTip(), u"Rename abc"_s);
    prompts->push(Reply::text(QString()));
    w->Command9_Click();
    EXPECT_EQ(column(1).at(1), u"abc"_s);
    prompts->push(Reply::text(u"B"_s));
    w->Command9_Click();
    EXPECT_EQ(prompts->shown().back().text, u"Set the new line name "_s);
    EXPECT_EQ(prompts->shown().back().title, u"New line name"_s);
    EXPECT_EQ(items("Combo3").at(2), u"B"_s);

    // Removing line 1 moves the others up, renumbered.
    child<Grid>("Grid1")->setCurrentCell(1, 1);
    w->Command6_Click();
    EXPECT_EQ(column(0), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(column(1), (QStringList{u"B"_s, u"third line"_s}));
    EXPECT_EQ(child<Grid>("Grid1")->row(), 1);
    EXPECT_EQ(child<QToolButton>("Command6")->toolTip(), u"Remove B"_s);

    // Remove all asks; OK leaves the odd reference lists until the next add.
    prompts->push(Reply::answer(Answer::Cancel));
    w->Command8_Click();
    EXPECT_EQ(column(1).size(), 2);
    prompts->push(Reply::answer(Answer::Ok));
    w->Command8_Click();
    EXPECT_EQ(prompts->shown().back().text, u"That will delete all lines in the table"_s);
    EXPECT_EQ(prompts->shown().back().defaultAnswer, Answer::Ok);
    EXPECT_EQ(column(0), QStringList{QString()});
    EXPECT_FALSE(lineButtonsEnabled());
    EXPECT_EQ(items("Combo3"), (QStringList{u"1 st one"_s, u"Last one"_s}));
    EXPECT_EQ(items("Combo4"), (QStringList{u"Last one"_s, u"1 st one"_s}));

    // The only line removed: row 1 emptied, the buttons off.
    addFiles({u"/d/x.zem"_s});
    EXPECT_EQ(items("Combo3"), (QStringList{u"1st one"_s, u"x"_s, u"Last one"_s}));
    w->Command6_Click();
    EXPECT_EQ(column(0), QStringList{QString()});
    EXPECT_FALSE(lineButtonsEnabled());
}

TEST_F(RtvinWindowTest, SortedPercentageAndLineLimitsAreChecked)
{
    auto* sorted = child<QLineEdit>("Text1");
    auto* from = child<QLineEdit>("Text4");
    auto* to = child<QLineEdit>("Text3");
    const struct {
        QString text;
        bool accepted;
        QString shown;
    } cases[] = {
        {u"0"_s, false, u"0"_s}, {u"100"_s, false, u"100"_s}, {u"99.5"_s, false, u"99.5"_s},
        {u"99"_s, true, u"99"_s}, {u"050"_s, true, u"50"_s}, {u"12,5"_s, true, u"12.5"_s},
    };
    for (const auto& c : cases) {
        prompts->clear();
        w->InputErrorFlag = 0;
        to->setText(u"99"_s);
        sorted->setText(c.text);
        EXPECT_EQ(w->Text1_LostFocus(), c.accepted) << c.text.toStdString();
        EXPECT_EQ(w->InputErrorFlag, c.accepted ? 0 : 1);
        EXPECT_EQ(sorted->text(), c.shown);
        if (!c.accepted)
            EXPECT_EQ(prompts->lastMessage(), u"Sorted LD value msut be between 1 and 99"_s);
        else
            EXPECT_TRUE(prompts->messages().isEmpty());
    }
    // A refusal then a valid entry: the flag is taken back.
    sorted->setText(u"0"_s);
    w->Text1_LostFocus();
    sorted->setText(u"50"_s);
    w->Text1_LostFocus();
    EXPECT_EQ(w->InputErrorFlag, 0);
    // Not a number: its own message, no flag.
    prompts->clear();
    sorted->setText(u"1..2"_s);
    EXPECT_FALSE(w->Text1_LostFocus());
    EXPECT_EQ(prompts->lastMessage(), u"invaled value!"_s);
    EXPECT_EQ(w->InputErrorFlag, 0);

    // A sorted percentage above To moves To with it, red for a while.
    to->setText(u"80"_s);
    sorted->setText(u"85"_s);
    w->Text1_LostFocus();
    EXPECT_EQ(to->text(), u"85"_s);
    EXPECT_EQ(to->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(child<QGroupBox>("Frame4")->title(), u"Sorted LD (85)"_s);
    w->Timer1_Timer();
    EXPECT_NE(to->palette().color(QPalette::Text), QColor(255, 0, 0));
    to->setText(u"90"_s);
    sorted->setText(u"60"_s);
    w->Text1_LostFocus();
    EXPECT_EQ(to->text(), u"90"_s);

    prompts->clear();
    to->setText(u"0"_s);
    EXPECT_FALSE(w->Text3_LostFocus());
    EXPECT_EQ(prompts->lastMessage(), u"LD value of Line limits msut be between 1 and 99"_s);
    from->setText(QString());
    EXPECT_FALSE(w->Text4_LostFocus());
    EXPECT_EQ(prompts->lastMessage(), u"invaled value!"_s);
}

TEST_F(RtvinWindowTest, LineLimitsOutOfOrderStopTheRunBeforeAnything)
{
    addFiles({u"/d/a.zem"_s});
    const struct {
        const char* from;
        const char* to;
        bool refused;
    } cases[] = {{"80", "20", true}, {"50", "40", true}, {"50", "50", true}, {"20", "80", false}};
    for (const auto& c : cases) {
        prompts->clear();
        child<QLineEdit>("Text4")->setText(QString::fromLatin1(c.from));
        child<QLineEdit>("Text3")->setText(QString::fromLatin1(c.to));
        w->Command4_Click();
        if (c.refused) {
            EXPECT_EQ(prompts->lastMessage(), u"LD value of the 1st point of lines limits ("_s
                                                  + QString::fromLatin1(c.from) + u")\nmust be less than  2nd point ("_s
                                                  + QString::fromLatin1(c.to) + u")"_s);
            EXPECT_TRUE(w->isEnabled());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(existingWindow(u"Rtvout"_s));
        } else {
            // Past the check the run reads the file, which is not there.
            EXPECT_TRUE(prompts->lastMessage().startsWith(u"An error occurred while opening a\n"_s));
        }
        EXPECT_EQ(w->InputErrorFlag, 0);
    }
}

TEST_F(RtvinWindowTest, ExtraPercentagesAndOptionCouplings)
{
    auto* box = child<QLineEdit>("Text2");
    auto* list = child<QListWidget>("List1");
    auto* add = child<QPushButton>("Command2");
    EXPECT_FALSE(add->isEnabled());
    for (const char* text : {"10", "0.1", "99.9", "5", "0.05", "100"}) {
        prompts->clear();
        box->setText(QString::fromLatin1(text));
        EXPECT_TRUE(add->isEnabled());
        w->Command2_Click();
    }
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        listed << list->item(i)->text();
    EXPECT_EQ(listed, (QStringList{u"0.1"_s, u"10"_s, u"5"_s, u"90"_s, u"99.9"_s})); // text order
    EXPECT_EQ(prompts->lastMessage(), u"This value is out of scale"_s);
    EXPECT_EQ(box->text(), u"100"_s);
    list->setCurrentRow(1);
    EXPECT_TRUE(child<QPushButton>("Command3")->isEnabled());
    w->Command3_Click();
    EXPECT_EQ(list->count(), 4);
    EXPECT_FALSE(child<QPushButton>("Command3")->isEnabled());

    child<QCheckBox>("Check3")->click();
    EXPECT_FALSE(child<QCheckBox>("Check1")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("Check1")->isChecked());
    EXPECT_FALSE(child<QComboBox>("Combo2")->isEnabled());
    child<QCheckBox>("Check3")->click();
    EXPECT_TRUE(child<QCheckBox>("Check1")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("Check1")->isChecked());
    child<QCheckBox>("Check4")->click();
    EXPECT_FALSE(child<QComboBox>("Combo3")->isEnabled());
    child<QCheckBox>("Check5")->click();
    EXPECT_FALSE(child<QComboBox>("Combo4")->isEnabled());
}

TEST_F(RtvinWindowTest, LeavingTheAbbreviationBoxRelabelsTheWindow)
{
    showActive();
    auto* combo = child<QComboBox>("Combo1");
    const auto labels = [this] {
        return QStringList{child<QLabel>("Label1")->text(), child<QGroupBox>("Frame2")->title(),
                           child<QLabel>("Label4")->text(), child<QGroupBox>("Frame4")->title(),
                           child<QLabel>("Label6")->text(), child<QLabel>("Label5")->text()};
    };
    const auto relabelled = [](const QString& a) {
        return QStringList{u"Sort according "_s + a, u"Add "_s + a + u" to table"_s, a,
                           u"Sorted "_s + a + u" (50)"_s, u"From "_s + a, u"To "_s + a};
    };
    // Typing alone changes nothing; Tab leaves the box and relabels.
    replaceTyped(combo->lineEdit(), u"LC"_s);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    const QStringList initial{u"Sort according LD"_s, u"Add LD values"_s, u"LD"_s,
                              u"Sorted LD (50)"_s,    u"From LD"_s,       u"To LD"_s};
    EXPECT_EQ(labels(), initial);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), combo);
    EXPECT_EQ(labels(), relabelled(u"LC"_s));

    // Emptied and left by a click on another control: "LD" again.
    replaceTyped(combo->lineEdit(), QString());
    EXPECT_EQ(combo->currentText(), QString());
    clickInto(child<QLineEdit>("Text2"));
    EXPECT_EQ(combo->currentText(), u"LD"_s);
    EXPECT_EQ(labels(), relabelled(u"LD"_s));
    EXPECT_TRUE(prompts->messages().isEmpty());
}

TEST_F(RtvinWindowTest, TheToBoxTakesTheSortedPercentageWhole)
{
    showActive();
    auto* sorted = child<QLineEdit>("Text1");
    auto* to = child<QLineEdit>("Text3");
    replaceTyped(sorted, u"85.5"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_EQ(sorted->text(), u"85.5"_s);
    EXPECT_EQ(to->text(), u"85.5"_s);
    EXPECT_EQ(child<QGroupBox>("Frame4")->title(), u"Sorted LD (85.5)"_s);

    // Typing into the box still stops at two characters, also at the end
    // of the longer text; leaving it makes it a whole number.
    clickInto(to);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    EXPECT_EQ(to->text(), u"85.5"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(to->text(), u"86"_s);
    replaceTyped(to, u"123"_s);
    EXPECT_EQ(to->text(), u"12"_s);
    replaceTyped(child<QLineEdit>("Text4"), u"345"_s);
    EXPECT_EQ(child<QLineEdit>("Text4")->text(), u"34"_s);
    EXPECT_TRUE(prompts->messages().isEmpty());
}

TEST_F(RtvinWindowTest, LayoutFollowsTheWindowSize)
{
    w->show();
    const QSize extra = w->frameGeometry().size() - w->size();
    w->resize(twipsSize(10000, 6000) - extra);
    QCoreApplication::processEvents();
    EXPECT_NEAR(pixelsToTwips(w->frameGeometry().width()), 11700, 20);
    EXPECT_NEAR(pixelsToTwips(w->frameGeometry().height()), 8400, 20);
    w->resize(twipsSize(14000, 10000) - extra);
    QCoreApplication::processEvents();
    const double W = pixelsToTwips(w->frameGeometry().width());
    const double H = pixelsToTwips(w->frameGeometry().height());
    const QRect grid = child<Grid>("Grid1")->geometry();
    EXPECT_NEAR(pixelsToTwips(grid.width()), W - 4000, 20);
    EXPECT_NEAR(pixelsToTwips(grid.height()), H - 2900, 20);
    const QRect calc = child<QPushButton>("Command4")->geometry();
    EXPECT_NEAR(pixelsToTwips(calc.top() - grid.bottom() - 1), 150, 20);
    EXPECT_EQ(calc.width(), grid.width());
    EXPECT_NEAR(pixelsToTwips(child<QGroupBox>("Frame3")->x() - grid.right() - 1), 150, 20);
    w->hide();
}

// With the third line current, a click on line 1's number makes line 1 the
// selected line, shown selected on its name: Remove removes line 1.
TEST_F(RtvinWindowTest, RemoveActsOnTheLineWhoseNumberWasClicked)
{
    showThreeLines();
    Grid* g = child<Grid>("Grid1");
    mouseOnCell(*g, 1, 0, Mouse::Click);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 1);
    ASSERT_EQ(g->selectedItems().size(), 1);
    EXPECT_EQ(g->selectedItems().front(), g->item(1, 1)); // the selected line is seen
    EXPECT_EQ(child<QToolButton>("Command6")->toolTip(), u"Remove first"_s);
    QTest::mouseClick(child<QToolButton>("Command6"), Qt::LeftButton);
    EXPECT_EQ(column(1), (QStringList{u"second"_s, u"third"_s}));
}

// A click on line 2's number, then Rename: line 2 gets the new name.
TEST_F(RtvinWindowTest, RenameActsOnTheLineWhoseNumberWasClicked)
{
    showThreeLines();
    Grid* g = child<Grid>("Grid1");
    mouseOnCell(*g, 2, 0, Mouse::Click);
    EXPECT_EQ(child<QToolButton>("Command9")->toolTip(), u"Rename second"_s);
    prompts->push(Reply::text(u"renamed"_s));
    QTest::mouseClick(child<QToolButton>("Command9"), Qt::LeftButton);
    EXPECT_EQ(column(1), (QStringList{u"first"_s, u"renamed"_s, u"third"_s}));
}

// Ctrl+V in an option box pastes nothing, whichever text the keyboard gives
// the key: the box's filter lets only the listed keys through. The
// abbreviation box, which takes any text, shows that the paste would have
// arrived.
TEST_F(RtvinWindowTest, CtrlVPastesNothingIntoTheOptionBoxes)
{
    showThreeLines();
    QApplication::clipboard()->setText(u"-7abc"_s);
    const auto pasteInto = [this](QLineEdit* box, CtrlText how) {
        clickInto(box);
        // An editable combo box holds the focus for its text box.
        EXPECT_EQ(QApplication::focusWidget(), box->focusProxy() ? box->focusProxy() : box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        pressCtrlV(how);
    };
    for (const CtrlText how : {CtrlText::ControlCharacter, CtrlText::Letter}) {
        SCOPED_TRACE(describe(how).toStdString());
        QLineEdit* abbreviation = child<QComboBox>("Combo1")->lineEdit();
        const QString typed = abbreviation->text();
        pasteInto(abbreviation, how);
        ASSERT_EQ(abbreviation->text(), typed + u"-7abc"_s);

        for (const char* name : {"Text1", "Text4", "Text3", "Text2"}) {
            SCOPED_TRACE(name);
            auto* box = child<QLineEdit>(name);
            const QString before = box->text();
            pasteInto(box, how);
            EXPECT_EQ(box->text(), before);
        }
    }
}

} // namespace

namespace {

// The right edge of a label's caption, as its font draws it from the
// label's left edge, in its parent's coordinates.
double captionRight(const QLabel* label, const QString& caption)
{
    return label->x() + QFontMetricsF(label->font()).horizontalAdvance(caption);
}

} // namespace

TEST_F(RtvinWindowTest, CaptionsStayClearOfTheirBoxes)
{
    // Measured in the fonts in use: every caption the line-limit labels can
    // take for the listed abbreviations ends before its box begins, and so
    // do the labels themselves; "Compared with" ends before its list.
    auto* from = child<QLabel>("Label6");
    auto* to = child<QLabel>("Label5");
    auto* fromBox = child<QLineEdit>("Text4");
    auto* toBox = child<QLineEdit>("Text3");
    for (const QString& a : items("Combo1")) {
        EXPECT_LT(captionRight(from, u"From "_s + a), fromBox->x()) << a.toStdString();
        EXPECT_LT(captionRight(to, u"To "_s + a), toBox->x()) << a.toStdString();
    }
    EXPECT_LE(from->geometry().right(), fromBox->x());
    EXPECT_LE(to->geometry().right(), toBox->x());
    // Each line-limit label stands above its box's top, as laid out.
    EXPECT_EQ(from->y(), twipsToPixels(300));
    EXPECT_LT(from->y(), fromBox->y());

    for (const auto& [label, list] : {std::pair{"Label7", "Combo3"}, std::pair{"Label8", "Combo4"}}) {
        auto* l = child<QLabel>(label);
        auto* c = child<QComboBox>(list);
        EXPECT_EQ(l->text(), u"Compared with"_s);
        EXPECT_LT(captionRight(l, l->text()), c->x()) << label;
        EXPECT_GE(l->width(), std::ceil(QFontMetricsF(l->font()).horizontalAdvance(l->text()))) << label;
        EXPECT_LE(c->geometry().right(), c->parentWidget()->width()) << list;
    }
    EXPECT_LT(captionRight(child<QLabel>("Label2"), u"Abbreviation"_s), child<QComboBox>("Combo1")->x());
}

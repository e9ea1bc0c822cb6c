// The boxes that take typed numbers take no text their keys would refuse,
// however it comes: in every window of the program, a paste from a box's
// context menu that holds a character the box's keys refuse leaves the box
// as it was, without a word, and a paste of characters the keys type
// arrives. Blanks, tabs and line breaks around a pasted number are dropped
// first, so a number copied from a spreadsheet cell pastes as the number.
// Each box keeps its own characters, so one paste may be taken by one box
// and refused by the next.

#include "program_support.h"

#include "linedata/mainwindow.h"
#include "shared/records.h"
#include "support/qtprint.h"
#include "support/userinput.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

struct BoxPaste {
    const char* box;
    QStringList refused; // pastes with a character the box's keys refuse
    QString taken;       // a paste of characters they type
};

class NumberBoxes : public ProgramTest {
protected:
    // A saved line opened with the Open button.
    void openLine()
    {
        const QString copy = QDir(dir.path()).filePath(u"LineA.zem"_s);
        ASSERT_TRUE(QFile::copy(comparisonFixture("LineA.zem"), copy));
        prompts->push(Reply::file(copy));
        click(mainButton("CommandOpen"));
        ASSERT_EQ(prompts->pending(), 0u);
        prompts->clear();
    }

    // The box's whole text selected as a user selects it: a click in the
    // box, End, Shift+Home.
    static void selectWholeText(QLineEdit* box)
    {
        click(box);
        key(Qt::Key_End);
        key(Qt::Key_Home, Qt::ShiftModifier);
    }

    // Each box of the window given the pastes of its row through its
    // context menu, over its whole text.
    void pastes(QWidget* window, std::initializer_list<BoxPaste> boxes)
    {
        ASSERT_NE(window, nullptr);
        for (const BoxPaste& b : boxes) {
            SCOPED_TRACE(nameOf(window) + " " + b.box);
            auto* box = child<QLineEdit>(window, b.box);
            ASSERT_NE(box, nullptr);
            prompts->clear();
            for (const QString& refused : b.refused) {
                SCOPED_TRACE("\"" + refused.toStdString() + "\"");
                selectWholeText(box);
                const QString before = box->text();
                QApplication::clipboard()->setText(refused);
                ASSERT_TRUE(pasteFromContextMenu(box));
                settle();
                EXPECT_EQ(box->text(), before);
            }
            selectWholeText(box);
            QApplication::clipboard()->setText(b.taken);
            ASSERT_TRUE(pasteFromContextMenu(box));
            settle();
            EXPECT_EQ(box->text(), b.taken);
            // The same number as a copied cell holds it, or with blanks
            // around it, pasted into the emptied box. (A box that holds
            // only so many characters cuts a paste to its room before it
            // judges it, and blanks in a paste that fills it may have stood
            // beside a digit that was cut: blanks are tried where the whole
            // paste fits with room to spare; the full boxes are the
            // filter's own test.)
            for (const QString& form : {u"%1\n"_s, u"%1\r\n"_s, u" %1"_s, u"%1 "_s, u"\t%1\t"_s}) {
                const QString cell = form.arg(b.taken);
                const bool blanks = cell.contains(u' ') || cell.contains(u'\t');
                if (blanks && cell.size() >= box->maxLength())
                    continue;
                SCOPED_TRACE("\"" + cell.toStdString() + "\"");
                selectWholeText(box);
                key(Qt::Key_Backspace);
                ASSERT_EQ(box->text(), QString());
                QApplication::clipboard()->setText(cell);
                ASSERT_TRUE(pasteFromContextMenu(box));
                settle();
                EXPECT_EQ(box->text(), b.taken);
            }
            // A paste is taken or refused without a message, even where a
            // refused key is answered with one.
            EXPECT_EQ(prompts->messages(), QStringList());
        }
    }

    // A tool window closed from its close box, the main window active again.
    void closeTool(QWidget* tool)
    {
        ASSERT_NE(tool, nullptr);
        tool->close();
        settle();
        activate(main);
    }
};

} // namespace

TEST_F(NumberBoxes, TheContextMenuPastesOnlyWhatTheKeysWouldType)
{
    openLine();

    // The tool windows of the main window.
    QWidget* sheet = opened(mainButton("CommandInf_form"), "Inf_form");
    pastes(sheet, {{"Text5", {u"1a"_s, u"a"_s, u"-3"_s, u" 12"_s}, u"12"_s}});
    closeTool(sheet);

    QWidget* probit = opened(mainButton("CommandProbit"), "probit");
    pastes(probit, {{"Text1", {u"5%"_s, u"1E1"_s}, u"2,5"_s}, {"Text2", {u"-1"_s}, u"5.5"_s}});
    clickTab(child<QTabWidget>(probit, "Tab1"), 1);
    pastes(probit, {{"Text3", {u"4E1"_s}, u"4,5"_s}, {"Text4", {u"5 0"_s}, u"50"_s}});
    closeTool(probit);

    // The Abbott boxes take a minus sign; the extrapolation boxes take no
    // comma (and answer a refused key with "only numbers").
    QWidget* reduction = opened(mainButton("CommandControl"), "Abbot");
    ASSERT_NE(reduction, nullptr);
    auto* formulas = reduction->findChild<QTabBar*>();
    ASSERT_NE(formulas, nullptr);
    click(formulas, formulas->tabRect(0).center()); // Abbott's formula
    pastes(reduction, {{"Text9", {u"2e1"_s, u"+2"_s}, u"-2,5"_s}});
    closeTool(reduction);

    QWidget* extrapolation = opened(mainButton("Command1"), "predicform");
    pastes(extrapolation, {{"Text1", {u"1,5"_s, u"x"_s}, u"12.5"_s}, {"Text2", {u"-5"_s}, u"16"_s}});
    closeTool(extrapolation);

    // The results window: its two calculators, its graph's percentage boxes
    // and its print dialog's copy counts.
    auto* out = opened(child<QPushButton>(main, "CommandCalc"), "OutPut");
    ASSERT_NE(out, nullptr);
    pastes(out, {{"Text3", {u"9O"_s, u"-5"_s}, u"99,9"_s}});
    clickTab(child<QTabWidget>(out, "SSTab2"), 1);
    pastes(out, {{"Text2", {u"1E3"_s}, u"1.5"_s}});
    clickTab(child<QTabWidget>(out, "Tab1"), 1);
    pastes(out, {{"Text4", {u"3%"_s}, u"30"_s}, {"Text5", {u"7 0"_s}, u"70"_s}, {"Text6", {u"9e1"_s}, u"90"_s}});
    clickTab(child<QTabWidget>(out, "Tab1"), 0);
    QWidget* print = opened(child<QToolButton>(out, "Command9"), "print1");
    pastes(print, {{"Text1", {u"1,"_s, u"x"_s}, u"12"_s}, {"Text2", {u"2."_s}, u"3"_s}});
    key(Qt::Key_Escape);
    activate(out);
    click(child<QToolButton>(out, "Command11")); // back to the main window
    activate(main);

    // The main window's entry boxes: the dose box takes "E", "-" and ",",
    // a value box only digits and ".".
    pastes(main, {{"TextDose", {u"2x"_s, u"2 5"_s}, u"2,5E-3"_s},
                  {"Text1input", {u"2,5E-3"_s, u"-2"_s}, u"12"_s},
                  {"Text2input", {u"1e1"_s}, u"8"_s}});

    // The relative toxicity window, and the print dialog of its results.
    if (shared().DataChanged)
        prompts->pushAnswer(Answer::No); // the entries pasted in are not saved
    for (const char* f : {"LineB.zem", "LineC.zem"}) {
        const QString copy = QDir(dir.path()).filePath(QString::fromLatin1(f));
        ASSERT_TRUE(QFile::copy(comparisonFixture(f), copy));
        prompts->push(Reply::file(copy));
    }
    prompts->push(Reply::file(QDir(dir.path()).filePath(u"LineA.zem"_s)));
    prompts->push(Reply::cancel());
    QWidget* in = opened(mainButton("CommandRelative"), "rtvin");
    pastes(in, {{"Text1", {u"6O"_s, u"-60"_s}, u"60"_s},
                {"Text4", {u"1,"_s, u"1."_s}, u"10"_s},
                {"Text3", {u"9e"_s}, u"90"_s},
                {"Text2", {u"2,5%"_s}, u"2,5"_s}});
    QWidget* rtvout = opened(child<QPushButton>(in, "Command4"), "Rtvout");
    ASSERT_NE(rtvout, nullptr);
    QWidget* print2 = opened(child<QToolButton>(rtvout, "Command9"), "print2");
    pastes(print2, {{"Text1", {u"+1"_s}, u"2"_s}, {"Text2", {u"0x"_s}, u"10"_s}});
    key(Qt::Key_Escape);
}

// What the program writes into a number box (a dose normalised to "1E+20")
// is not held against the user's next key, though its keys never type "+".
TEST_F(NumberBoxes, WhatTheProgramWroteIsNotHeldAgainstTheNextKey)
{
    openLine();
    auto* dose = child<QLineEdit>(main, "TextDose");
    selectWholeText(dose);
    type(dose, u"1e20"_s);
    click(child<QLineEdit>(main, "Text1input"));
    ASSERT_EQ(dose->text(), u"1E+20"_s);
    click(dose);
    key(Qt::Key_End);
    type(dose, u"5"_s);
    EXPECT_EQ(dose->text(), u"1E+205"_s);
}

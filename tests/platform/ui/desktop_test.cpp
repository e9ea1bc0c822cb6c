// What holds for every window: a focused button shows its focus however the
// focus came to it, dialogs belong to the shown window that opened them, and
// a dialog's Escape and Enter.

#include "platform/desktop.h"
#include "platform/windowframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace zem;

namespace {

QImage picture(QWidget* w) { return w->grab().toImage(); }

} // namespace

// The program gives a button the focus (after Enter in a box, say) without a
// Tab: the button shows it all the same.
TEST(Desktop, AFocusedButtonShowsItsFocus)
{
    QWidget window;
    window.resize(400, 200);
    auto* box = new QLineEdit(&window);
    box->setGeometry(10, 10, 100, 24);
    auto* push = new QPushButton(QStringLiteral("Add to list >>"), &window);
    push->setGeometry(10, 50, 120, 30);
    auto* tool = new QToolButton(&window);
    tool->setText(QStringLiteral("OK"));
    tool->setFocusPolicy(Qt::StrongFocus);
    tool->setGeometry(150, 50, 60, 40);
    auto* check = new QCheckBox(QStringLiteral("Print"), &window);
    check->setGeometry(10, 100, 100, 24);
    auto* option = new QRadioButton(QStringLiteral("Portrait"), &window);
    option->setGeometry(10, 130, 100, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (QWidget* button : std::initializer_list<QWidget*>{push, tool, check, option}) {
        const char* name = button->metaObject()->className();
        box->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        const QImage unfocused = picture(button);
        button->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(button->hasFocus()) << name;
        EXPECT_FALSE(window.testAttribute(Qt::WA_KeyboardFocusChange)) << name;
        EXPECT_NE(picture(button), unfocused) << name;
    }
}

// Escape presses the Cancel button, Enter the default button, unless the
// focused control takes the key: a focused button is pressed itself.
TEST(Desktop, DialogKeys)
{
    QWidget dialog(nullptr, Qt::Dialog);
    auto* box = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    auto* other = new QPushButton(QStringLiteral("Customize color"), &dialog);
    box->move(0, 0);
    ok->move(0, 40);
    cancel->move(100, 40);
    other->move(200, 40);
    int oks = 0, cancels = 0, others = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++others; });
    installDialogKeys(&dialog, ok, cancel);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(ok->isDefault());

    box->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(oks, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(oks, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    other->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(oks, 2);
    // A disabled default button is not pressed.
    ok->setEnabled(false);
    box->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(cancels, 1);
}

// A dialog asked for by a hidden window (a window's helper, a window that
// works while hidden) belongs to the shown window the user sees.
TEST(Desktop, DialogsBelongToAShownWindow)
{
    QWidget shown;
    shown.show();
    QApplication::setActiveWindow(&shown);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    QWidget hidden;
    auto* inShown = new QLineEdit(&shown);

    EXPECT_EQ(visibleOwner(inShown), &shown);
    EXPECT_EQ(visibleOwner(&hidden), &shown);
    EXPECT_EQ(visibleOwner(nullptr), &shown);

    QWidget tool(nullptr, Qt::Dialog);
    keepAboveOwner(&tool, &hidden);
    ASSERT_NE(tool.windowHandle(), nullptr);
    EXPECT_EQ(tool.windowHandle()->transientParent(), shown.windowHandle());
    tool.show();
    QApplication::processEvents();
    EXPECT_EQ(tool.windowHandle()->transientParent(), shown.windowHandle());
}

TEST(Desktop, FixedDialogs)
{
    struct Case {
        Qt::WindowFlags flags;
        bool fixed;
    };
    const Qt::WindowFlags frame = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    const Case cases[] = {
        {Qt::Dialog | frame | Qt::MSWindowsFixedSizeDialogHint, true},
        {Qt::Sheet | frame | Qt::MSWindowsFixedSizeDialogHint, true},
        {Qt::Dialog | frame | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMaximizeButtonHint, false},
        {Qt::Dialog | frame, false},
        {Qt::Window | frame | Qt::MSWindowsFixedSizeDialogHint, false},
    };
    for (const Case& c : cases) {
        QWidget w(nullptr, c.flags);
        EXPECT_EQ(isFixedDialog(&w), c.fixed) << static_cast<int>(c.flags);
    }
    // A longer title needs a wider window.
    EXPECT_GT(widthForTitle(QStringLiteral("Relative toxicity comparison")), widthForTitle(QStringLiteral("Zem Line")));
    EXPECT_GT(widthForTitle(QStringLiteral("Zem Line")),
              QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Zem Line")));
}

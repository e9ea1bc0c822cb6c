// The Qt prompts: every dialog holds up only the window that asked, never
// the whole program (the help window stays usable beside a dialog).

#include "platform/prompts.h"
#include "platform/windowframe.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace zem;

namespace {

// Runs `ask` with the real Qt prompts installed; as soon as the dialog it
// opens is up, hands it to `act`, which answers it. A dialog still up after
// 5 s is rejected, so nothing stays open.
void whenDialogUp(const std::function<void()>& ask, const std::function<void(QDialog*)>& act)
{
    auto previous = installPrompts(nullptr);
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (dialog && dialog->isVisible()) {
                poll.stop();
                act(dialog);
                return;
            }
        }
        if (clock.elapsed() > 5000) {
            poll.stop();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(w))
                    dialog->reject();
        }
    });
    poll.start();
    ask();
    poll.stop();
    installPrompts(std::move(previous));
}

// What the first dialog `ask` opens looked like; the dialog is dismissed.
struct SeenDialog {
    bool found = false;
    Qt::WindowModality modality = Qt::NonModal;
    QString title;
    QWindow* owner = nullptr; // the window the dialog is a transient of
    int width = 0;
    bool fixed = false;
};

SeenDialog dismissFirstDialog(const std::function<void()>& ask)
{
    SeenDialog seen;
    whenDialogUp(ask, [&](QDialog* dialog) {
        seen.found = true;
        seen.modality = dialog->windowModality();
        seen.title = dialog->windowTitle();
        seen.owner = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
        seen.width = dialog->width();
        seen.fixed = isFixedDialog(dialog) && dialog->minimumSize() == dialog->maximumSize();
        dialog->reject();
    });
    return seen;
}

} // namespace

TEST(QtPrompts, DialogsAreWindowModalNotApplicationModal)
{
    QWidget owner;
    owner.show();
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"message", [&] { prompts().message(&owner, QStringLiteral("text"), Buttons::YesNo); }},
        {"message without owner", [] { prompts().message(nullptr, QStringLiteral("text")); }},
        {"input", [&] { prompts().input(&owner, QStringLiteral("Value?")); }},
        {"open", [&] {
             FileDialogRequest request;
             request.filter = QStringLiteral("Zem Line files (*.zem)|*.zem");
             prompts().openFile(&owner, request);
         }},
        {"save", [&] {
             FileDialogRequest request;
             request.filter = QStringLiteral("Zem Line files (*.zem)|*.zem");
             prompts().saveFile(&owner, request);
         }},
        {"colour", [&] { prompts().color(&owner, Qt::red); }},
    };
    for (const auto& [name, ask] : cases) {
        const SeenDialog seen = dismissFirstDialog(ask);
        ASSERT_TRUE(seen.found) << name;
        EXPECT_NE(seen.modality, Qt::ApplicationModal) << name;
    }
}

TEST(QtPrompts, UntitledBoxesCarryTheProgramTitle)
{
    QWidget owner;
    owner.show();
    EXPECT_EQ(dismissFirstDialog([&] { prompts().message(&owner, QStringLiteral("text")); }).title,
              QStringLiteral("Zem Line"));
    EXPECT_EQ(dismissFirstDialog([&] { prompts().input(&owner, QStringLiteral("Value?")); }).title,
              QStringLiteral("Zem Line"));
}

// Enter in a real message box answers with its default button: the one
// named, or the first one (OK or Yes) when none is named, whatever order
// the desktop's style gives the buttons.
TEST(QtPrompts, EnterAnswersWithTheDefaultButton)
{
    QWidget owner;
    owner.show();
    struct Case {
        Buttons buttons;
        std::optional<Answer> named;
        Answer enter;
    };
    const Case cases[] = {
        {Buttons::YesNo, std::nullopt, Answer::Yes},
        {Buttons::YesNoCancel, std::nullopt, Answer::Yes},
        {Buttons::OkCancel, std::nullopt, Answer::Ok},
        {Buttons::YesNo, Answer::Yes, Answer::Yes},
        {Buttons::YesNo, Answer::No, Answer::No},
        {Buttons::YesNoCancel, Answer::Yes, Answer::Yes},
        {Buttons::OkCancel, Answer::Cancel, Answer::Cancel},
    };
    for (const Case& c : cases) {
        Answer a = Answer::Cancel;
        whenDialogUp(
            [&] {
                a = c.named ? prompts().messageWithDefault(&owner, QStringLiteral("text"), c.buttons, Icon::None,
                                                           QString(), *c.named)
                            : prompts().message(&owner, QStringLiteral("text"), c.buttons);
            },
            [](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); });
        EXPECT_EQ(a, c.enter) << static_cast<int>(c.buttons) << " " << static_cast<int>(c.named.value_or(c.enter));
    }
}

// A box asked for by a hidden window belongs to the shown window the user
// sees, so that the window manager keeps it above that window; a box asked
// for by a shown window belongs to it.
TEST(QtPrompts, BoxesBelongToTheShownWindow)
{
    QWidget shown;
    shown.show();
    QApplication::setActiveWindow(&shown);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    QWidget hidden;
    for (QWidget* asking : {&shown, &hidden}) {
        const bool fromHidden = asking == &hidden;
        EXPECT_EQ(dismissFirstDialog([&] { prompts().message(asking, QStringLiteral("text")); }).owner,
                  shown.windowHandle())
            << fromHidden;
        EXPECT_EQ(dismissFirstDialog([&] { prompts().input(asking, QStringLiteral("Value?")); }).owner,
                  shown.windowHandle())
            << fromHidden;
    }
}

// Message and input boxes have a fixed border (no minimise or maximise
// button) and are wide enough for their frame to show the title whole,
// however short their text.
TEST(QtPrompts, BoxesAreFixedAndWideEnoughForTheirTitles)
{
    QWidget owner;
    owner.show();
    const QString title = QStringLiteral("New line name");
    const SeenDialog box = dismissFirstDialog([&] { prompts().message(&owner, QStringLiteral("no"), Buttons::Ok, Icon::None, title); });
    EXPECT_TRUE(box.fixed);
    EXPECT_GE(box.width, widthForTitle(title));
    const SeenDialog input = dismissFirstDialog([&] { prompts().input(&owner, QStringLiteral("Set the new line name "), title); });
    EXPECT_TRUE(input.fixed);
    EXPECT_GE(input.width, widthForTitle(title));
    const SeenDialog untitled = dismissFirstDialog([&] { prompts().message(&owner, QStringLiteral("1")); });
    EXPECT_GE(untitled.width, widthForTitle(programTitle()));
}

// Escape cancels the input box; Enter takes its text.
TEST(QtPrompts, InputBoxKeys)
{
    QWidget owner;
    owner.show();
    for (const Qt::Key k : {Qt::Key_Escape, Qt::Key_Return}) {
        std::optional<QString> answer;
        whenDialogUp(
            [&] {
                answer = prompts().input(&owner, QStringLiteral("Set the new line name "),
                                         QStringLiteral("New line name"));
            },
            [k](QDialog* dialog) {
                QApplication::setActiveWindow(dialog);
                QWidget* focused = dialog->focusWidget() ? dialog->focusWidget() : dialog;
                QTest::keyClicks(focused, QStringLiteral("Line A"));
                QTest::keyClick(focused, k);
            });
        if (k == Qt::Key_Escape)
            EXPECT_FALSE(answer.has_value());
        else
            EXPECT_EQ(answer.value_or(QString()), QStringLiteral("Line A"));
    }
}

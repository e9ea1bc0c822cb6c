/*
 * Answers the program's real modal prompts for a test, from outside their own event loops.
 * RealPrompts takes the prompts that installPrompts hands back at construction, holds them in
 * m_scripted and installs them again on destruction. Each static method starts a 20 ms poll for a
 * shown modal dialog. Once hasKeyboard says the dialog has the keyboard, the poll writes the
 * dialog's text or title to `seen`, runs the answer and stops.
 */
#include "realprompts_support.h"

#include "program_support.h"
#include "windowmanager_support.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace zem::test {

namespace {

// Polls for the program's modal prompt until it has the keyboard, then
// answers it; closes it unanswered after a long wait.
void answerWhenItHasTheKeyboard(QString* seen, std::function<void(QDialog*)> answer)
{
    // Both timers live on the heap because the call returns at once; the timeout handler frees
    // them when it stops.
    auto* poll = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, seen, answer] {
        QDialog* prompt = nullptr;
        // When several modal dialogs are shown, the last one in the top-level list is taken.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal())
                prompt = d;
        if (prompt && hasKeyboard(prompt)) {
            auto* box = qobject_cast<QMessageBox*>(prompt);
            *seen = box ? box->text() : prompt->windowTitle();
            answer(prompt);
        } else if (waited->elapsed() < 20000) {
            return;
        } else if (prompt) {
            prompt->reject();
        }
        poll->stop();
        poll->deleteLater();
        delete waited;
    });
    poll->start(20);
}

} // namespace

RealPrompts::RealPrompts()
    : m_scripted(installPrompts(nullptr))
{
}

RealPrompts::~RealPrompts() { installPrompts(std::move(m_scripted)); }

void RealPrompts::answerNextPrompt(Qt::Key k, QString* seen)
{
    answerWhenItHasTheKeyboard(seen, [k](QDialog* prompt) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : prompt, k);
    });
}

void RealPrompts::answerNextPromptOnTheKeyboard(const QString& keys, QString* seen, const QString& typed)
{
    answerWhenItHasTheKeyboard(seen, [keys, typed](QDialog*) {
        if (!typed.isEmpty())
            typeOnTheKeyboard(typed);
        pressOnTheKeyboard(keys);
    });
}

void RealPrompts::actOnNextPrompt(std::function<void(QDialog*)> act, QString* seen)
{
    answerWhenItHasTheKeyboard(seen, [act = std::move(act)](QDialog* prompt) {
        // The QPointer turns null if `act` deletes the dialog, so the reject below skips a freed
        // prompt.
        const QPointer<QDialog> shown = prompt;
        act(prompt);
        if (shown && shown->isVisible())
            shown->reject();
    });
}

} // namespace zem::test

#pragma once
// The program's real prompts, for one test: answered by a key once they
// have the keyboard. A box still open after a long wait is closed, so the
// test never blocks.

#include "platform/prompts.h"

#include <QString>
#include <Qt>
#include <functional>
#include <memory>

class QDialog;

namespace zem::test {

class RealPrompts {
public:
    RealPrompts();
    ~RealPrompts();
    RealPrompts(const RealPrompts&) = delete;
    RealPrompts& operator=(const RealPrompts&) = delete;

    // The next prompt (a message box, a colour dialog...) that gets the
    // keyboard is answered with `k`, sent to its focused control; `seen`
    // receives its text (a message box's) or its title.
    static void answerNextPrompt(Qt::Key k, QString* seen);
    // The same, answered on the display's keyboard (pressOnTheKeyboard of
    // windowmanager_support.h) once the window system has given the prompt
    // the keyboard too.
    // `typed`, when given, is typed on it first (a file name).
    static void answerNextPromptOnTheKeyboard(const QString& keys, QString* seen, const QString& typed = {});

    // `act` runs on the next prompt once it has the keyboard, for Qt and
    // the window system; `seen` receives its text or title. A prompt still
    // open when `act` returns is closed unanswered.
    static void actOnNextPrompt(std::function<void(QDialog*)> act, QString* seen);

private:
    std::unique_ptr<Prompts> m_scripted;
};

} // namespace zem::test

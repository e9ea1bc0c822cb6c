#pragma once
// Prompts for tests: answers come from a script in order, and every prompt
// shown is recorded. Nothing ever waits on a real dialog.

#include "platform/prompts.h"

#include <QStringList>
#include <deque>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

namespace zem::test {

struct Shown {
    enum Kind { Message, Input, OpenFile, SaveFile, Color } kind;
    QString text;   // message text, input prompt or dialog title
    QString title;  // message or input title ("Zem Line" where none was named)
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString filter; // file dialogs
    QString fileName;
    int filterIndex = 0; // file dialogs: the filter preselected on entry
    std::optional<Answer> defaultAnswer = std::nullopt; // message boxes: the real box's default button
};

// One scripted reply. A file dialog takes a path (or Cancel); an input box
// takes a text (or Cancel); a message box takes an Answer (or Cancel); the
// colour dialog takes a colour (or Cancel). A reply of another kind than the
// prompt shown fails the test there: the script has gone out of step with
// the program.
struct Reply {
    enum Kind { AnswerReply, TextReply, FileReply, CancelReply, ColorReply };
    static Reply answer(Answer a) { Reply r(AnswerReply); r.m_answer = a; return r; }
    static Reply text(const QString& t) { Reply r(TextReply); r.m_text = t; return r; }
    static Reply cancel() { return Reply(CancelReply); }
    static Reply color(const QColor& c) { Reply r(ColorReply); r.m_color = c; return r; }
    static Reply file(const QString& path, int filterIndex = 0)
    {
        Reply r(FileReply);
        r.m_text = path;
        r.m_filterIndex = filterIndex;
        return r;
    }

    Kind m_kind;
    std::optional<Answer> m_answer;
    QString m_text;
    QColor m_color;
    int m_filterIndex = 0;

private:
    explicit Reply(Kind kind)
        : m_kind(kind)
    {
    }
};

class ScriptedPrompts final : public Prompts {
public:
    // Replies are consumed in order. When the script has run out, a message
    // box answers with its first button (OK or Yes) and dialogs are cancelled;
    // `unscripted` counts these. A reply of the wrong kind is a test failure
    // (and the prompt is answered as if the script had run out).
    void push(Reply reply) { m_script.push_back(std::move(reply)); }
    void pushAnswer(Answer a) { push(Reply::answer(a)); }

    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList messages() const; // texts of the message boxes, in order
    QString lastMessage() const;
    void clear() { m_shown.clear(); m_script.clear(); unscripted = 0; }
    std::size_t pending() const { return m_script.size(); }
    int unscripted = 0;

    Answer message(QWidget*, const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    Answer messageWithDefault(QWidget*, const QString& text, Buttons buttons, Icon icon, const QString& title,
                              Answer defaultAnswer) override;
    std::optional<QString> input(QWidget*, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    bool openFile(QWidget*, FileDialogRequest& request) override;
    bool saveFile(QWidget*, FileDialogRequest& request) override;
    std::optional<QColor> color(QWidget*, const QColor& initial) override;
    // Records the title as the text and the starting colour's name as the
    // file name.
    std::optional<QColor> colorWithTitle(QWidget*, const QColor& initial, const QString& title) override;

private:
    // The next reply for the prompt just recorded, if it is of one of the
    // kinds it takes.
    std::optional<Reply> next(std::initializer_list<Reply::Kind> takes);
    bool fileDialog(Shown::Kind kind, FileDialogRequest& request);
    std::deque<Reply> m_script;
    std::vector<Shown> m_shown;
};

// Installs a ScriptedPrompts for the life of the object and gives it back.
class PromptsScope {
public:
    PromptsScope();
    ~PromptsScope();
    ScriptedPrompts& operator*() { return *m_prompts; }
    ScriptedPrompts* operator->() { return m_prompts; }

private:
    ScriptedPrompts* m_prompts;
    std::unique_ptr<Prompts> m_previous;
};

} // namespace zem::test

/*
 * Implements the test Prompts: each prompt method first appends a Shown entry to m_shown, then
 * takes its answer from the scripted queue through next(). next() checks the reply's kind against
 * what the prompt accepts, lets Cancel through everywhere, and counts in `unscripted` every prompt
 * it leaves unanswered; each method then picks its own fallback for that case. Message boxes also
 * record the default button the real QMessageBox would have, from a box that is built but never
 * run. PromptsScope installs a fresh ScriptedPrompts for its lifetime and puts the previous
 * Prompts back when it goes.
 */
#include "scriptedprompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace zem::test {

namespace {
// The button Enter presses in the box the program would show: read from
// the real message box (made, never run) where there is a GUI.
Answer defaultButtonOf(const QString& text, Buttons buttons, Icon icon, const QString& title,
                       std::optional<Answer> named)
{
    // With no QApplication (for example under a QCoreApplication) no widget can be built, so the
    // named default or else the first button is taken.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return named.value_or(firstButton(buttons));
    const auto box = makeMessageBox(nullptr, text, buttons, icon, title, named);
    // Any standard button other than Yes, No or Cancel is reported as Ok.
    switch (box->standardButton(box->defaultButton())) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}
} // namespace

namespace {
// Wording for the failure message in next() only.
const char* kindName(Reply::Kind kind)
{
    switch (kind) {
    case Reply::AnswerReply: return "an answer";
    case Reply::TextReply: return "a text";
    case Reply::FileReply: return "a file";
    case Reply::CancelReply: return "Cancel";
    case Reply::ColorReply: return "a colour";
    }
    return "?";
}

const char* promptName(Shown::Kind kind)
{
    switch (kind) {
    case Shown::Message: return "message box";
    case Shown::Input: return "input box";
    case Shown::OpenFile: return "open dialog";
    case Shown::SaveFile: return "save dialog";
    case Shown::Color: return "colour dialog";
    }
    return "?";
}
} // namespace

std::optional<Reply> ScriptedPrompts::next(std::initializer_list<Reply::Kind> takes)
{
    // Running out of script is not a failure: the caller sees nullopt and answers with its own
    // fallback.
    if (m_script.empty()) {
        ++unscripted;
        return std::nullopt;
    }
    // The reply is removed from the queue even when it is rejected below, so the script still
    // moves on by one.
    Reply r = std::move(m_script.front());
    m_script.pop_front();
    // m_shown.back() is the prompt this reply is for: every caller pushes its Shown entry before
    // calling next(), so the vector is never empty here.
    if (r.m_kind != Reply::CancelReply && std::find(takes.begin(), takes.end(), r.m_kind) == takes.end()) {
        const Shown& shown = m_shown.back();
        ADD_FAILURE() << "The " << promptName(shown.kind) << " \"" << shown.text.toStdString() << "\" ("
                      << shown.title.toStdString() << ") got " << kindName(r.m_kind) << " reply"
                      << (r.m_text.isEmpty() ? std::string() : " \"" + r.m_text.toStdString() + "\"")
                      << ": the script is out of step with the prompts shown";
        // A wrong-kind reply is counted and answered exactly as if the script had run out.
        ++unscripted;
        return std::nullopt;
    }
    return r;
}

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == Shown::Message)
            out << s.text;
    return out;
}

QString ScriptedPrompts::lastMessage() const
{
    const QStringList m = messages();
    return m.isEmpty() ? QString() : m.last();
}

Answer ScriptedPrompts::message(QWidget*, const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    // An empty title is recorded as programTitle(), the title the program would show.
    m_shown.push_back({Shown::Message, text, title.isEmpty() ? programTitle() : title, buttons, icon, {}, {}});
    // No named default here; messageWithDefault overwrites this entry afterwards.
    m_shown.back().defaultAnswer = defaultButtonOf(text, buttons, icon, title, std::nullopt);
    const auto r = next({Reply::AnswerReply});
    // Only Reply::answer sets m_answer, so this is an accepted AnswerReply.
    if (r && r->m_answer)
        return *r->m_answer;
    // A YesNo box has no Cancel button, so Cancel there means No.
    if (r && r->m_kind == Reply::CancelReply)
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    // No usable reply: the first button, Yes for YesNo and YesNoCancel boxes, Ok otherwise.
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

Answer ScriptedPrompts::messageWithDefault(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
                                           const QString& title, Answer defaultAnswer)
{
    // Recorded before the reply is taken, so the entry is this box's.
    const std::size_t at = m_shown.size();
    const Answer a = message(parent, text, buttons, icon, title);
    // message() pushes exactly one entry, at index `at`; its default is recomputed so the named
    // default is taken into account.
    m_shown.at(at).defaultAnswer = defaultButtonOf(text, buttons, icon, title, defaultAnswer);
    return a;
}

std::optional<QString> ScriptedPrompts::input(QWidget*, const QString& prompt, const QString& title,
                                              const QString& defaultText)
{
    // The default text is kept in the fileName field, since Shown has no other slot for it.
    m_shown.push_back({Shown::Input, prompt, title.isEmpty() ? programTitle() : title, Buttons::OkCancel,
                       Icon::None, {}, defaultText});
    const auto r = next({Reply::TextReply});
    if (!r || r->m_kind == Reply::CancelReply)
        return std::nullopt;
    return r->m_text;
}

bool ScriptedPrompts::fileDialog(Shown::Kind kind, FileDialogRequest& request)
{
    // The title is recorded as both text and title; the incoming file name and filter index show
    // what the dialog started with.
    m_shown.push_back({kind, request.title, request.title, Buttons::OkCancel, Icon::None, request.filter,
                       request.fileName, request.filterIndex});
    const auto r = next({Reply::FileReply});
    if (!r || r->m_kind == Reply::CancelReply)
        return false;
    // The request is changed only when a file reply is accepted; a reply filter index of 0 or less
    // keeps the request's own.
    request.fileName = r->m_text;
    if (r->m_filterIndex > 0)
        request.filterIndex = r->m_filterIndex;
    return true;
}

bool ScriptedPrompts::openFile(QWidget*, FileDialogRequest& request) { return fileDialog(Shown::OpenFile, request); }

bool ScriptedPrompts::saveFile(QWidget*, FileDialogRequest& request) { return fileDialog(Shown::SaveFile, request); }

std::optional<QColor> ScriptedPrompts::color(QWidget* parent, const QColor& initial)
{
    return colorWithTitle(parent, initial, QString());
}

std::optional<QColor> ScriptedPrompts::colorWithTitle(QWidget*, const QColor& initial, const QString& title)
{
    m_shown.push_back({Shown::Color, title, {}, Buttons::OkCancel, Icon::None, {}, initial.name()});
    const auto r = next({Reply::ColorReply});
    // A reply colour that is not valid is treated like Cancel.
    if (!r || r->m_kind == Reply::CancelReply || !r->m_color.isValid())
        return std::nullopt;
    return r->m_color;
}

PromptsScope::PromptsScope()
{
    // The raw pointer is taken before ownership moves to installPrompts, which hands back the
    // Prompts it replaces.
    auto p = std::make_unique<ScriptedPrompts>();
    m_prompts = p.get();
    m_previous = installPrompts(std::move(p));
}

// The previous Prompts is reinstalled, and the scoped one is released by installPrompts.
PromptsScope::~PromptsScope() { installPrompts(std::move(m_previous)); }

} // namespace zem::test

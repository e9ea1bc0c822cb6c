#pragma once
// A window that other windows drive owns a command channel: writing a short
// code runs the matching operation synchronously and the channel is empty
// again afterwards. Only an exactly matching code runs anything ("17" is not
// "1", " 1" and "01" are nothing). It works whether or not its window is
// shown or enabled.

#include <QString>
#include <functional>
#include <vector>

namespace zem {

class CommandChannel {
public:
    // Codes are tested in the order they were added.
    void on(const QString& code, std::function<void()> operation);
    // Runs the operation of `code`, if any; returns whether one ran.
    bool send(const QString& code);
    // The pending text: the code being handled, empty at rest.
    const QString& text() const { return m_text; }
    // Forgets every operation (its window is gone).
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        QString code;
        std::function<void()> operation;
    };
    std::vector<Entry> m_entries;
    QString m_text;
};

// The program's channels by name: "MainCommand", "FileOptionsCommand",
// "OutPutCommand", "RtvinCommand", "RtvoutCommand", "FormCustomLineCommand".
// A window adds its operations when it is created and clears them when it
// is destroyed; a sender writes a code with commandChannel(name).send(code).
CommandChannel& commandChannel(const QString& name);

} // namespace zem

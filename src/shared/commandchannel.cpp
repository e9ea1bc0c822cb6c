#include "commandchannel.h"

#include <map>

namespace zem {

CommandChannel& commandChannel(const QString& name)
{
    // Each channel lives until the program's end; a map's elements stay where
    // they are as channels are added, so a channel handed out stays valid.
    static std::map<QString, CommandChannel> channels;
    return channels[name];
}

void CommandChannel::on(const QString& code, std::function<void()> operation)
{
    m_entries.push_back({code, std::move(operation)});
}

bool CommandChannel::send(const QString& code)
{
    m_text = code;
    // The channel is empty again afterwards, also when an operation raised
    // an error that passes on to the sender.
    struct EmptyAfterwards {
        QString& text;
        ~EmptyAfterwards() { text.clear(); }
    } emptyAfterwards{m_text};
    bool ran = false;
    // Each test reads the pending text anew, as the box would be read again.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_text == m_entries[i].code) {
            ran = true;
            const auto operation = m_entries[i].operation; // may outlive a re-registration
            operation();
        }
    }
    return ran;
}

} // namespace zem

#include "windowregistry.h"

#include "platform/desktop.h"

#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace zem {

namespace {
struct Registry {
    QHash<QString, WindowFactory> factories;
    QHash<QString, QPointer<QWidget>> windows;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// One owner lock: the opener stays disabled while the tool window is open.
// The lock ends when the tool window's own code hides or closes it (a Hide
// the program sends), or when the tool window is destroyed. A minimise
// hides a window too, but that Hide comes from the window system, and a
// restore shows it again: neither touches the lock.
class OwnerLock : public QObject {
public:
    OwnerLock(QWidget* tool, QWidget* opener)
        : QObject(tool)
        , m_tool(tool)
        , m_opener(opener)
        , m_locked(opener->window())
    {
        tool->installEventFilter(this);
        m_locked->installEventFilter(this);
        locks().insert(m_locked, this);
    }
    ~OwnerLock() override { release(); }

    QWidget* tool() const { return m_tool; }
    QWidget* opener() const { return m_opener; }
    QWidget* locked() const { return m_locked; }

    static QHash<QWidget*, OwnerLock*>& locks()
    {
        static QHash<QWidget*, OwnerLock*> held;
        return held;
    }

    // The opener enabled again; the lock is gone.
    void release()
    {
        if (m_locked)
            m_locked->removeEventFilter(this);
        locks().removeIf([this](const auto& entry) { return entry.value() == this; });
        if (m_tool)
            m_tool->removeEventFilter(this);
        if (m_opener)
            m_opener->setEnabled(true);
        m_opener = nullptr;
        m_locked = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_tool && event->type() == QEvent::Hide && !event->spontaneous()) {
            // A tool window that had the keyboard gives it back to its
            // opener (or to the window the opener waits on in turn).
            const bool hadKeyboard = m_tool->isActiveWindow();
            QPointer<QWidget> opener = m_opener;
            release();
            deleteLater();
            if (hadKeyboard && opener && opener->isVisible() && !opener->window()->isMinimized())
                if (QWidget* back = lockHolder(opener))
                    back->activateWindow();
        } else if (watched == m_locked && event->type() == QEvent::WindowActivate) {
            // The locked window was activated (clicked, or switched to):
            // the window the user must answer takes the activation.
            QTimer::singleShot(0, this, [this] { handOverActivation(); });
        }
        return false;
    }

private:
    void handOverActivation()
    {
        if (!m_locked || !m_locked->isActiveWindow())
            return;
        QWidget* holder = lockHolder(m_locked);
        if (!holder || holder == m_locked || !holder->isVisible())
            return;
        if (holder->isMinimized())
            holder->showNormal();
        holder->raise();
        holder->activateWindow();
    }

    QPointer<QWidget> m_tool;
    QPointer<QWidget> m_opener;
    QPointer<QWidget> m_locked;
};
}

void registerWindowFactory(const QString& name, WindowFactory factory)
{
    registry().factories.insert(name, std::move(factory));
}

QWidget* window(const QString& name)
{
    Registry& r = registry();
    if (QWidget* w = r.windows.value(name))
        return w;
    const auto it = r.factories.constFind(name);
    if (it == r.factories.constEnd())
        return nullptr;
    QWidget* w = (*it)();
    if (w) {
        if (w->objectName().isEmpty())
            w->setObjectName(name);
        r.windows.insert(name, w);
    }
    return w;
}

QWidget* existingWindow(const QString& name) { return registry().windows.value(name); }

void forgetWindow(const QString& name) { registry().windows.remove(name); }

void resetWindowRegistry()
{
    Registry& r = registry();
    for (auto& w : r.windows)
        delete w.data();
    r.windows.clear();
    r.factories.clear();
}

void ownerLock(QWidget* tool, QWidget* opener)
{
    if (!tool || !opener)
        return;
    keepAboveOwner(tool, opener);
    // A tool window shown again keeps its lock on the same opener; a lock on
    // another opener ends.
    QList<OwnerLock*> held;
    for (OwnerLock* lock : std::as_const(OwnerLock::locks()))
        if (lock->tool() == tool)
            held.append(lock);
    bool kept = false;
    for (OwnerLock* lock : held) {
        if (lock->opener() == opener && !kept) {
            kept = true;
            continue;
        }
        lock->release();
        lock->deleteLater();
    }
    opener->setEnabled(false);
    if (!kept)
        new OwnerLock(tool, opener);
}

QWidget* lockHolder(QWidget* w)
{
    if (!w)
        return nullptr;
    QWidget* top = w->window();
    // A chain of locks ends at a window nobody locks; the bound only guards
    // against a loop.
    for (int depth = 0; depth < 16; ++depth) {
        OwnerLock* lock = OwnerLock::locks().value(top);
        QWidget* tool = lock && lock->locked() == top ? lock->tool() : nullptr;
        if (!tool || !tool->isVisible() || tool->window() == top)
            break;
        top = tool->window();
    }
    return top;
}

} // namespace zem

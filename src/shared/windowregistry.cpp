#include "windowregistry.h"

#include "platform/desktop.h"
#include "platform/activation.h"
#include "platform/keyboard.h"
#include "platform/placement.h"
#include "platform/waiting.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPointer>

#include <algorithm>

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
//
// A window may be locked by more than one tool window at a time: it stays
// disabled until the last of them has closed, and the newest open one is
// the one it hands the activation to. The control that had the keyboard in
// it before its first lock has it again when its last lock ends (disabling
// a window takes the focus from it, and Qt would otherwise give it to the
// first control in the Tab order; platform/keyboard.h remembers it). While
// locked, the window waits on the tool window (platform/waiting.h): what
// reaches it goes to the tool window, and it keeps its state and place.
class OwnerLock : public QObject {
public:
    OwnerLock(QWidget* tool, QWidget* opener)
        : QObject(tool)
        , m_tool(tool)
        , m_opener(opener)
        , m_locked(opener->window())
        , m_lockedKey(opener->window())
        , m_waiting(waitOn(m_locked, [tool = QPointer<QWidget>(tool)]() -> QWidget* { return tool; }))
    {
        tool->installEventFilter(this);
        // A locked window that goes away takes its lock with it.
        connect(m_locked, &QObject::destroyed, this, [this] { release(); });
        locks().append(this);
    }
    ~OwnerLock() override { release(); }

    QWidget* tool() const { return m_tool; }
    QWidget* opener() const { return m_opener; }

    // Every lock held, oldest first.
    static QList<OwnerLock*>& locks()
    {
        static QList<OwnerLock*> held;
        return held;
    }

    static bool isLocked(const QWidget* window)
    {
        return std::any_of(locks().cbegin(), locks().cend(),
                           [window](const OwnerLock* lock) { return lock->m_lockedKey == window; });
    }

    // The newest lock on `window` whose tool window is shown, if any.
    static OwnerLock* newest(const QWidget* window)
    {
        for (auto it = locks().crbegin(); it != locks().crend(); ++it)
            if ((*it)->m_lockedKey == window && (*it)->m_tool && (*it)->m_tool->isVisible())
                return *it;
        return nullptr;
    }

    // The opener enabled again, unless another lock still holds it; the
    // lock is gone.
    void release()
    {
        if (!locks().removeOne(this))
            return;
        if (m_tool)
            m_tool->removeEventFilter(this);
        const bool openerStillHeld = std::any_of(locks().cbegin(), locks().cend(), [this](const OwnerLock* lock) {
            return lock->m_opener && lock->m_opener == m_opener;
        });
        if (m_opener && !openerStillHeld)
            m_opener->setEnabled(true);
        if (m_locked && !isLocked(m_lockedKey) && m_locked->isEnabled())
            restoreKeyboard(m_locked);
        m_waiting.reset();
        m_opener = nullptr;
        m_locked = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_tool && event->type() == QEvent::Hide && !event->spontaneous()) {
            // A tool window that had the keyboard gives it back to its
            // opener (or to the window the opener waits on in turn). (Closed
            // from its frame, the window no longer counts as active by now,
            // but the window system's keyboard is still in it.)
            const bool hadKeyboard = m_tool->isActiveWindow()
                || (m_tool->windowHandle() && QGuiApplication::focusWindow() == m_tool->windowHandle());
            const Return why = hadKeyboard ? returnAfterClosing(m_tool) : Return::AfterHandler;
            QPointer<QWidget> opener = m_opener;
            release();
            deleteLater();
            if (hadKeyboard && opener && opener->isVisible() && !opener->window()->isMinimized())
                returnActivationTo(opener, why);
            return false;
        }
        return false;
    }

private:
    QPointer<QWidget> m_tool;
    QPointer<QWidget> m_opener;
    QPointer<QWidget> m_locked;
    // The locked window's address, which keys the table also once the
    // window is gone.
    const QWidget* const m_lockedKey;
    std::unique_ptr<QObject> m_waiting;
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
    // The lock first notes where the keyboard is, then greys the opener.
    if (!kept)
        new OwnerLock(tool, opener);
    opener->setEnabled(false);
}

void openToolWindow(QWidget* tool, QWidget* opener, OpenAt at)
{
    if (!tool)
        return;
    const bool opening = !tool->isVisible();
    if (opener)
        ownerLock(tool, opener);
    const bool placed = tool->testAttribute(Qt::WA_Moved);
    if (opening) {
        switch (at) {
        case OpenAt::OverOpener:
            if (!placed && opener)
                centreOverOwner(tool, opener);
            break;
        case OpenAt::OverOpenerEachTime:
            if (opener)
                centreOverOwner(tool, opener);
            break;
        case OpenAt::ScreenCentre:
            if (!placed)
                centreOnScreen(tool, opener);
            break;
        case OpenAt::ScreenCentreEachTime:
            centreOnScreen(tool, opener);
            break;
        }
    }
    tool->show();
    if (tool->isMinimized())
        tool->showNormal();
    tool->raise();
    tool->activateWindow();
}

QWidget* lockHolder(QWidget* w)
{
    if (!w)
        return nullptr;
    QWidget* top = w->window();
    // A chain of locks ends at a window nobody locks; the bound only guards
    // against a loop.
    for (int depth = 0; depth < 16; ++depth) {
        const OwnerLock* lock = OwnerLock::newest(top);
        QWidget* tool = lock ? lock->tool() : nullptr;
        if (!tool || tool->window() == top)
            break;
        top = tool->window();
    }
    return top;
}

} // namespace zem

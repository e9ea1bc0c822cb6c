#include "windowregistry.h"

#include "platform/desktop.h"

#include <QEvent>
#include <QHash>
#include <QPointer>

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

// Re-enables the opener when the tool window is hidden or destroyed.
class OwnerLockFilter : public QObject {
public:
    OwnerLockFilter(QWidget* tool, QWidget* opener)
        : QObject(tool)
        , m_opener(opener)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
            release();
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
    ~OwnerLockFilter() override { release(); }

private:
    void release()
    {
        if (m_opener)
            m_opener->setEnabled(true);
        m_opener = nullptr;
    }
    QPointer<QWidget> m_opener;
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
    opener->setEnabled(false);
    tool->installEventFilter(new OwnerLockFilter(tool, opener));
}

} // namespace zem

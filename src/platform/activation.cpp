#include "activation.h"

#include "desktop.h"
#include "keyboard.h"
#include "waiting.h"
#include "windowsystem.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace zem {

namespace {

bool shownWindow(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

// Milliseconds on a clock that only goes forward.
qint64 nowMs() { return QDeadlineTimer::current().deadline(); }

// The windows of the program that close: a window hidden while it has the
// keyboard hands it on, and where the activation was when a window was
// asked to close is kept for the close that follows.
class Closes final : public QObject {
public:
    explicit Closes(QApplication& app)
        : QObject(&app)
    {
        app.installEventFilter(this);
    }

    static Closes*& instance()
    {
        static Closes* closes = nullptr;
        return closes;
    }

    // Whether another program had the activation when `w` was asked to
    // close just now; nullopt when it was not.
    std::optional<bool> elsewhereAtCloseRequest(const QWidget* w) const
    {
        const auto it = m_requests.constFind(w);
        if (it == m_requests.constEnd() || nowMs() - it->at > kJustNow)
            return std::nullopt;
        return it->elsewhere;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::Hide && event->type() != QEvent::Close) || !watched->isWidgetType()
            || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // A window the program hides while Qt counts it as the one with the
        // keyboard keeps it in Qt's eyes until the window system reports
        // another: a window whose activation Qt asked for and the window
        // manager never gave (the window system then reports nothing)
        // would keep it for good, and keys would go to it unseen. The
        // window shown in its stead takes it.
        if (event->type() == QEvent::Hide && !event->spontaneous() && w->windowHandle()
            && QGuiApplication::focusWindow() == w->windowHandle())
            returnActivationTo(w, returnAfterClosing(w));
        // Asked before the window goes (a close from the frame or by the
        // program's close() comes before the window is hidden), as the
        // window manager may give the activation to another program by
        // itself as it goes.
        if (event->type() == QEvent::Close) {
            if (!m_requests.contains(w))
                connect(w, &QObject::destroyed, this, [this, w] { m_requests.remove(w); });
            m_requests.insert(w, {nowMs(), anotherProgramIsActive()});
        }
        return false;
    }

private:
    // A close request counts for the close that follows at once.
    static constexpr qint64 kJustNow = 1000;
    struct Request {
        qint64 at;
        bool elsewhere;
    };
    QHash<const QWidget*, Request> m_requests;
};

int& leftAlone()
{
    static int held = 0;
    return held;
}

// One return of the activation, asked once, when the handler that asked
// for it has finished.
class ActivationReturn final : public QObject {
public:
    ActivationReturn(QWidget* window, Return why)
        : QObject(qApp)
        , m_from(window)
        , m_why(why)
    {
        m_made.start();
        QTimer::singleShot(0, this, [this] {
            if (QWidget* to = target(m_why == Return::AfterClose && m_made.elapsed() < kOverruled)) {
                restoreKeyboard(to);
                // Asked of the window system itself (QWidget::activateWindow()
                // asks nothing when Qt already counts the window as active,
                // whatever the window manager did since), as the user's
                // request: the return follows the user's own action, which the
                // window manager's focus-stealing rules must not hold back.
                activateForTheUser(to);
            }
            deleteLater();
        });
    }

private:
    // How long after a close another program's activation counts as the
    // window manager's choice as the closed window went: longer than the
    // program takes to finish the handler that closed it, shorter than a
    // user takes to see the window go and move to another program.
    static constexpr int kOverruled = 1000;

    // The window to activate, or none. `overruling`: another program's
    // activation is the window manager's choice as a window went.
    QWidget* target(bool overruling) const
    {
        QWidget* w = m_from ? m_from->window() : nullptr;
        // Hidden by now: the window it belongs to is shown in its stead.
        for (int depth = 0; depth < 16 && w && !w->isVisible(); ++depth)
            w = keptAbove(w);
        // Waiting on another window: that one.
        w = answerWindow(w);
        if (!shownWindow(w) || !w->isEnabled() || (!overruling && anotherProgramIsActive()))
            return nullptr;
        return w;
    }

    QPointer<QWidget> m_from;
    const Return m_why;
    QElapsedTimer m_made;
};

} // namespace

void startActivationRules()
{
    if (!Closes::instance() && qApp)
        Closes::instance() = new Closes(*qApp);
}

Return returnAfterClosing(QWidget* closing)
{
    const Closes* closes = Closes::instance();
    const std::optional<bool> atRequest =
        closes && closing ? closes->elsewhereAtCloseRequest(closing->window()) : std::nullopt;
    return atRequest.value_or(anotherProgramIsActive()) ? Return::AfterHandler : Return::AfterClose;
}

void returnActivationTo(QWidget* window, Return why)
{
    if (window && qApp && !leftAlone())
        new ActivationReturn(window, why);
}

ActivationLeftAlone::ActivationLeftAlone() { ++leftAlone(); }

ActivationLeftAlone::~ActivationLeftAlone() { --leftAlone(); }

} // namespace zem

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
#include <QWindow>

#include <optional>

namespace zem {

namespace {

bool shownWindow(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

bool ownedBy(const QWidget* w, const QWidget* owner)
{
    // The bound only guards against a loop.
    for (int depth = 0; depth < 16 && w; ++depth) {
        w = keptAbove(w);
        if (w == owner)
            return true;
    }
    return false;
}

// Another shown window of the program that stands over `target`: a modal
// dialog, or a window of its own (a dialog, a tool window) opened since.
bool somethingStandsOver(const QWidget* target)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->window() != target && shownWindow(modal))
        return true;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != target && shownWindow(w) && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip
            && ownedBy(w, target))
            return true;
    return false;
}

// Milliseconds on a clock that only goes forward.
qint64 nowMs() { return QDeadlineTimer::current().deadline(); }

// The windows of the program that close: a window hidden while it has the
// keyboard hands it on, and where the activation was when a close request
// came from a window's frame is kept for the close that follows.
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

    // Whether another program had the activation when the close request
    // just now came from the frame of `w`; nullopt when none came.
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
        // Asked before the window goes, as the window manager may give the
        // activation to another program by itself as it goes.
        if (event->type() == QEvent::Close && event->spontaneous()) {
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

// One return of the activation: asked when the handler that asked for it
// has finished, then answering the window manager's own choice for a
// moment, as it may make that choice after the program's request (when it
// sees a window go).
class ActivationReturn final : public QObject {
public:
    ActivationReturn(QWidget* window, Return why)
        : QObject(qApp)
        , m_from(window)
        , m_why(why)
    {
        m_made.start();
        // Only the newest return stands: an earlier one asks nothing more.
        // One that replaces a close's return not yet asked (the handler that
        // closed a window asks for a return of its own) is that close's.
        static QPointer<ActivationReturn> newest;
        if (newest) {
            if (newest->m_why == Return::AfterClose && !newest->m_target) {
                m_why = Return::AfterClose;
                m_made = newest->m_made;
            }
            newest->deleteLater();
        }
        newest = this;
        QTimer::singleShot(0, this, [this] {
            m_target = target(m_why == Return::AfterClose && m_made.elapsed() < kOverruled);
            if (!m_target) {
                deleteLater();
                return;
            }
            ask();
            m_settling.start();
            connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationReturn::answer);
            QTimer::singleShot(kSettle, this, [this] { deleteLater(); });
        });
    }

private:
    // How long the window manager's own choice is answered after the
    // request; a user needs longer to move to another window.
    static constexpr int kSettle = 1500;
    static constexpr int kMostAsked = 3;
    // How long after a close another program's activation counts as the
    // window manager's choice as the closed window went: longer than the
    // program takes to finish the handler that closed it, shorter than a
    // user takes to see the window go and move to another program.
    static constexpr int kOverruled = 1000;

    // The window to activate, or none. `overruling`: another program's
    // activation is the window manager's choice as a window went.
    QWidget* target(bool overruling = false) const
    {
        QWidget* w = m_from ? m_from->window() : nullptr;
        // Hidden by now: the window it belongs to is shown in its stead.
        for (int depth = 0; depth < 16 && w && !w->isVisible(); ++depth)
            w = keptAbove(w);
        w = answerWindow(w);
        if (!shownWindow(w) || !w->isEnabled() || somethingStandsOver(w) || (!overruling && anotherProgramIsActive()))
            return nullptr;
        return w;
    }

    void ask()
    {
        ++m_asked;
        restoreKeyboard(m_target);
        // Asked of the window system itself (QWidget::activateWindow() asks
        // nothing when Qt already counts the window as active, whatever the
        // window manager did since), as the user's request: the return
        // follows the user's own action, which the window manager's
        // focus-stealing rules must not hold back.
        activateForTheUser(m_target);
    }

    // The window manager's choice: a window of the program that cannot
    // take the keyboard (hidden, or greyed with nothing to hand it on to)
    // is answered with the request again; the user's own choice (another
    // usable window, another program) ends the return.
    void answer(QWindow* now)
    {
        if (!m_target || m_asked >= kMostAsked || m_settling.elapsed() > kSettle) {
            deleteLater();
            return;
        }
        if (!now) {
            deleteLater();
            return;
        }
        if (now == m_target->windowHandle())
            return;
        QWidget* chosen = programWindowOf(now);
        if (!chosen) {
            deleteLater();
            return;
        }
        const bool cannotTakeIt = !shownWindow(chosen) || (!chosen->isEnabled() && answerWindow(chosen) == chosen);
        if (!cannotTakeIt) {
            // A greyed window hands the activation on by itself; anything
            // else is the user's choice.
            if (chosen->isEnabled())
                deleteLater();
            return;
        }
        if (m_target != target()) {
            deleteLater();
            return;
        }
        ask();
    }

    QPointer<QWidget> m_from;
    Return m_why;
    QPointer<QWidget> m_target;
    QElapsedTimer m_made;
    QElapsedTimer m_settling;
    int m_asked = 0;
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

#include "waiting.h"

#include "activation.h"
#include "desktop.h"
#include "windowsystem.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace zem {

namespace {

// How long after a window was minimised the window manager's activation of
// the window that waits on it counts as the window manager's own choice.
constexpr qint64 kJustMinimised = 1000;
constexpr char kMinimisedAt[] = "zemMinimisedAt";

// Milliseconds on a clock that only goes forward.
qint64 nowMs() { return QDeadlineTimer::current().deadline(); }

bool justMinimised(const QWidget* w)
{
    const QVariant at = w->property(kMinimisedAt);
    return at.isValid() && nowMs() - at.toLongLong() < kJustMinimised;
}

class Waiter;

QList<Waiter*>& waiters()
{
    static QList<Waiter*> all;
    return all;
}

QWidget* waitsOn(const QWidget* top);
void reached(QWidget* top, Reach reach);
void handOver(QWidget* waiting, Reach reach);

// One window waiting on another. It hears the requests from the waiting
// window's frame itself, before the window does.
class Waiter final : public QObject {
public:
    Waiter(QWidget* waiting, std::function<QWidget*()> answerFirst)
        : m_waiting(waiting->window())
        , m_answerFirst(std::move(answerFirst))
    {
        waiters().append(this);
        m_waiting->installEventFilter(this);
    }
    ~Waiter() override
    {
        waiters().removeOne(this);
        if (m_waiting)
            m_waiting->removeEventFilter(this);
    }

    QWidget* waiting() const { return m_waiting; }

    // The window to answer, while it is shown (minimised counts as shown).
    QWidget* answer() const
    {
        QWidget* a = m_answerFirst ? m_answerFirst() : nullptr;
        return a && a->isVisible() ? a->window() : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_waiting || !event->spontaneous() || waitsOn(m_waiting) != answer() || !answer())
            return false;
        if (event->type() == QEvent::Close) {
            // A close request from the frame ends nothing. (The program's
            // own closes pass.)
            event->ignore();
            reached(m_waiting, Reach::CloseRequest);
            return true;
        }
        if (event->type() == QEvent::WindowStateChange)
            keepState(static_cast<QWindowStateChangeEvent*>(event)->oldState());
        return false;
    }

private:
    void keepState(Qt::WindowStates before)
    {
        static constexpr Qt::WindowStates kKept = Qt::WindowMaximized | Qt::WindowFullScreen;
        const Qt::WindowStates kept = before & kKept;
        if ((m_waiting->windowState() & kKept) == kept || (m_waiting->windowState() & Qt::WindowMinimized))
            return;
        // Undone once the window system has finished telling of it.
        QTimer::singleShot(0, this, [this, kept] {
            if (!m_waiting)
                return;
            const Qt::WindowStates now = m_waiting->windowState();
            if ((now & kKept) != kept && !(now & Qt::WindowMinimized))
                m_waiting->setWindowState((now & ~(kKept | Qt::WindowActive)) | kept);
            handOver(m_waiting, Reach::Input);
        });
    }

    QPointer<QWidget> m_waiting;
    std::function<QWidget*()> m_answerFirst;
};

// The window `top` waits on now: the newest whose window is shown.
QWidget* waitsOn(const QWidget* top)
{
    for (auto it = waiters().crbegin(); it != waiters().crend(); ++it)
        if ((*it)->waiting() == top)
            if (QWidget* a = (*it)->answer(); a && a != top)
                return a;
    return nullptr;
}

// Whether a window other than `waiting` has the activation now: another
// program's, or another shown window of the program.
bool activatedElsewhere(const QWidget* waiting)
{
    if (anotherProgramIsActive())
        return true;
    const QWidget* active = QApplication::activeWindow();
    return active && active != waiting && active->isVisible() && !active->isMinimized();
}

// The window to answer takes what reached the waiting window.
void handOver(QWidget* waiting, Reach reach)
{
    if (!waiting || !waitsOn(waiting))
        return;
    // The window manager may pass the activation through a window on its
    // way: a waiting window that has lost it to another window by now
    // passes nothing on. (One that lost it to none, as a window manager
    // restoring a window with its dialog may leave it, passes it on.)
    if (reach == Reach::Activation && !windowSystemKeyboardIn(waiting) && activatedElsewhere(waiting))
        return;
    QWidget* answer = answerWindow(waiting);
    if (!answer || answer == waiting || !answer->isVisible())
        return;
    if (answer->isMinimized()) {
        if (reach == Reach::Activation && justMinimised(answer))
            return;
        answer->showNormal();
    }
    answer->raise();
    returnActivationTo(answer);
}

// A reach is handled once the event that tells of it has been handled.
void reached(QWidget* top, Reach reach)
{
    if (!top || !waitsOn(top))
        return;
    QTimer::singleShot(0, top, [top = QPointer<QWidget>(top), reach] { handOver(top, reach); });
}

// What reaches a waiting window through Qt, and the minimise of every
// window of the program.
class Rules final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // Once, on the native window (the widget under the pointer or
            // with the focus hears it again).
            if (watched->isWindowType())
                reached(programWindowOf(static_cast<QWindow*>(watched)), Reach::Input);
            return false;
        case QEvent::WindowActivate:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                reached(static_cast<QWidget*>(watched), Reach::Activation);
            return false;
        case QEvent::WindowStateChange:
            noteMinimise(watched, event);
            return false;
        default:
            return false;
        }
    }

private:
    static void noteMinimise(QObject* watched, QEvent* event)
    {
        if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return;
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if ((w->windowState() & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
            w->setProperty(kMinimisedAt, nowMs());
    }
};

} // namespace

void startWaitingWindows()
{
    static QCoreApplication* startedOn = nullptr;
    if (!qApp || startedOn == qApp)
        return;
    startedOn = qApp;
    qApp->installEventFilter(new Rules(qApp));
    // Input to a window held up by a modal dialog never reaches Qt's
    // events: the window system tells of it.
    listenToTheWindowSystem([](QWindow* window, Reach reach) { reached(programWindowOf(window), reach); });
}

std::unique_ptr<QObject> waitOn(QWidget* waiting, std::function<QWidget*()> answerFirst)
{
    if (!waiting)
        return nullptr;
    return std::make_unique<Waiter>(waiting, std::move(answerFirst));
}

QWidget* answerWindow(QWidget* w)
{
    if (!w)
        return nullptr;
    QWidget* top = w->window();
    // The bound only guards against a loop.
    for (int depth = 0; depth < 16; ++depth) {
        QWidget* next = waitsOn(top);
        if (!next)
            break;
        top = next;
    }
    return top;
}

} // namespace zem

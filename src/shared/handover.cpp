#include "handover.h"

#include "platform/activation.h"
#include "platform/keyboard.h"
#include "platform/windowsystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QList>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace zem {

namespace {
constexpr char kHandedFrame[] = "zemHandedFrame";
constexpr char kThickestFrame[] = "zemThickestFrame";

QSize drawnFrame(const QWidget& window)
{
    return (window.frameGeometry().size() - window.size()).expandedTo(QSize(0, 0));
}

constexpr Qt::WindowStates kNotNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// The normal place of a window, from its moves and resizes while it is shown
// in the normal state. A window manager that tells of a maximise by the new
// geometry first leaves the maximised size among them (from the resize, and
// the move that follows it); those are not normal places.
class NormalPlace final : public QObject {
public:
    explicit NormalPlace(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
        note();
    }

    static NormalPlace* find(const QWidget& window)
    {
        for (QObject* child : window.children())
            if (auto* place = dynamic_cast<NormalPlace*>(child))
                return place;
        return nullptr;
    }
    static NormalPlace& of(QWidget& window)
    {
        NormalPlace* place = find(window);
        return place ? *place : *new NormalPlace(window);
    }

    std::optional<QRect> place() const
    {
        for (auto it = m_places.crbegin(); it != m_places.crend(); ++it)
            if ((!m_maximisedSize || it->size() != *m_maximisedSize) && !fillsItsScreen(*it))
                return *it;
        return std::nullopt;
    }

    // Whether the window is maximised, or, while hidden, was when it was
    // hidden.
    bool maximised() const
    {
        if (!m_window.isVisible() && m_hiddenMaximised)
            return *m_hiddenMaximised;
        return m_window.isMaximized();
    }

    void handed(const QRect& place)
    {
        m_places = {place};
        m_maximisedSize.reset();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            note(true);
            break;
        case QEvent::WindowStateChange:
            note(false);
            break;
        case QEvent::Show:
            m_hiddenMaximised.reset();
            note();
            break;
        case QEvent::Hide:
            m_hiddenMaximised = m_window.isMaximized();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A client area that fills the free area of its screen, or nearly (a
    // frame's title and borders aside), is a maximised window's.
    static bool fillsItsScreen(const QRect& r)
    {
        const QScreen* screen = QGuiApplication::screenAt(r.center());
        if (!screen)
            return false;
        const QRect area = screen->availableGeometry();
        constexpr int kBorders = 16, kTitleAndBorders = 64;
        return r.width() >= area.width() - kBorders && r.height() >= area.height() - kTitleAndBorders;
    }

    // `geometryChanged`: a move or resize, which tells of a maximised size.
    // (A window maximised by the program reads as maximised at once, still
    // at its normal size, until the window manager resizes it.)
    void note(bool geometryChanged = false)
    {
        if (!m_window.isVisible() || m_window.isMinimized())
            return;
        if (m_window.windowState() & kNotNormal) {
            if (m_window.isMaximized() && geometryChanged)
                m_maximisedSize = m_window.size();
            return;
        }
        const QRect now = m_window.geometry();
        if (!m_places.isEmpty() && m_places.constLast() == now)
            return;
        m_places.append(now);
        constexpr qsizetype kKept = 8;
        if (m_places.size() > kKept)
            m_places.remove(0, m_places.size() - kKept);
    }

    QWidget& m_window;
    QList<QRect> m_places;
    std::optional<QSize> m_maximisedSize;
    std::optional<bool> m_hiddenMaximised;
};

} // namespace

void keepNormalPlace(QWidget& window) { NormalPlace::of(window); }

QSize windowFrame(const QWidget& window)
{
    QSize frame = drawnFrame(window);
    if (frame.isNull())
        frame = window.property(kHandedFrame).toSize().expandedTo(QSize(0, 0));
    // A window restored from maximised may still read as having the
    // thinner frame of a maximised window for a moment: a window that is
    // not maximised has the thickest frame it has had.
    if (!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        frame = frame.expandedTo(window.property(kThickestFrame).toSize());
    return frame;
}

QSize outerSize(const QWidget& window) { return window.size() + windowFrame(window); }

void setLeastOuterSize(QWidget& window, const QSize& leastOuter)
{
    const QSize frame = windowFrame(window).expandedTo(window.property(kThickestFrame).toSize());
    window.setProperty(kThickestFrame, frame);
    if (window.isMaximized() || window.isFullScreen())
        return;
    window.setMinimumSize((leastOuter - frame).expandedTo(QSize(0, 0)));
}

void HandOverGeometry(const QWidget& from, QWidget& to)
{
    // Until it is framed, `to` takes the frame of `from`; the least size it
    // keeps, an outer size less its frame, follows that frame.
    // A maximised window may have a thinner frame: the frame handed over is
    // the thickest `from` has had, the one a restored window has.
    const QSize frameBefore = windowFrame(to);
    const QSize handed = windowFrame(from).expandedTo(from.property(kThickestFrame).toSize());
    to.setProperty(kHandedFrame, handed);
    to.setProperty(kThickestFrame, handed.expandedTo(to.property(kThickestFrame).toSize()));
    const QSize frameGrown = windowFrame(to) - frameBefore;
    if (!frameGrown.isNull())
        to.setMinimumSize((to.minimumSize() - frameGrown).expandedTo(QSize(0, 0)));
    NormalPlace& toPlace = NormalPlace::of(to);
    const NormalPlace* fromPlace = NormalPlace::find(from);
    if (fromPlace ? fromPlace->maximised() : from.isMaximized()) {
        if (!to.isVisible()) {
            // The window is shown maximised over its normal place: the
            // window manager keeps that place to restore it to.
            std::optional<QRect> normal = fromPlace ? fromPlace->place() : std::nullopt;
            if (!normal)
                normal = toPlace.place();
            if (normal) {
                to.setWindowState(to.windowState() & ~kNotNormal);
                to.setGeometry(*normal);
                toPlace.handed(*normal);
            }
        }
        to.setWindowState((to.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    to.setWindowState(to.windowState() & ~kNotNormal);
    // The client area takes the place of the other's client area, and the
    // frame, alike for both, goes around it: the two windows cover the same
    // place on screen, also while the window manager has not framed `to` yet.
    to.setGeometry(from.geometry());
    toPlace.handed(from.geometry());
}

void showInPlaceOf(QWidget& from, QWidget& to)
{
    HandOverGeometry(from, to);
    showInstead(from, to);
}

void showInstead(QWidget& from, QWidget& to)
{
    restoreKeyboard(&to);
    // Asked before `from` goes: as it goes, the window manager may give the
    // activation to another program by itself.
    if (!anotherProgramIsActive()) {
        from.hide();
        to.show();
        return;
    }
    // The user has gone to another program meanwhile (the program was busy
    // when the request came): it keeps the activation.
    const ActivationLeftAlone leftAlone;
    from.hide();
    showWithoutActivating(to);
}

FrameWatch::Change FrameWatch::check(const QWidget& window)
{
    if (!window.isVisible() || window.isMinimized())
        return None;
    const QSize frame = drawnFrame(window);
    if (frame.isNull() || frame == m_frame)
        return None;
    const bool first = m_frame.isNull();
    m_frame = frame;
    return first ? Came : Changed;
}

} // namespace zem

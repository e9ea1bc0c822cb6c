// The program's own modality between a tool window and the window that
// opened it: what ends the lock and what leaves it, and where an activation
// of the locked window goes.

#include "shared/windowregistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zem;

namespace {

// A tool window that may refuse to be closed (as a dialog that closes by
// its Cancel button only does).
class Tool : public QWidget {
public:
    Tool()
        : QWidget(nullptr, Qt::Dialog)
    {
        resize(200, 100);
    }
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
};

struct Windows {
    Windows()
    {
        opener.resize(400, 300);
        opener.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&opener));
    }
    void open()
    {
        ownerLock(tool, &opener);
        tool->show();
        tool->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == tool->windowHandle(); }));
    }
    QWidget opener;
    QPointer<Tool> tool = new Tool;
    ~Windows() { delete tool.data(); }
};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST(OwnerLock, AMinimiseOrRestoreOfEitherWindowKeepsIt)
{
    Windows w;
    w.open();
    ASSERT_FALSE(w.opener.isEnabled());
    for (QWidget* minimised : {static_cast<QWidget*>(&w.opener), static_cast<QWidget*>(w.tool.data())}) {
        minimised->showMinimized();
        settle();
        EXPECT_FALSE(w.opener.isEnabled());
        minimised->showNormal();
        settle();
        EXPECT_FALSE(w.opener.isEnabled());
    }
    // Shown again while open: still one lock, which the next hide ends.
    w.open();
    w.tool->hide();
    settle();
    EXPECT_TRUE(w.opener.isEnabled());
}

TEST(OwnerLock, EndsWhenTheToolIsClosedHiddenOrDestroyed)
{
    struct Case {
        const char* name;
        std::function<void(Windows&)> end;
        bool ended;
    };
    const Case cases[] = {
        {"closed", [](Windows& w) { w.tool->close(); }, true},
        {"hidden by its code", [](Windows& w) { w.tool->hide(); }, true},
        {"closed while minimised", [](Windows& w) { w.tool->showMinimized(); settle(); w.tool->close(); }, true},
        {"destroyed", [](Windows& w) { delete w.tool.data(); }, true},
        {"close refused", [](Windows& w) { w.tool->refuseClose = true; w.tool->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows w;
        w.open();
        c.end(w);
        settle();
        EXPECT_EQ(w.opener.isEnabled(), c.ended);
        EXPECT_EQ(lockHolder(&w.opener), c.ended ? &w.opener : w.tool.data());
    }
}

// An activation of the locked window goes on to the tool window, through a
// chain of locks to the last one.
TEST(OwnerLock, AnActivationOfTheLockedWindowGoesToItsTool)
{
    Windows w;
    w.open();
    Tool inner;
    ownerLock(&inner, w.tool);
    inner.show();
    EXPECT_EQ(lockHolder(&w.opener), &inner);
    EXPECT_EQ(lockHolder(w.tool), &inner);

    w.opener.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == inner.windowHandle(); }));
    inner.close();
    settle();
    EXPECT_TRUE(w.tool->isEnabled());
    EXPECT_EQ(lockHolder(&w.opener), w.tool.data());
}

// Two tool windows lock one window: it stays greyed until both have
// closed, an activation goes to the newest open one and then to the other,
// a close request from its frame ends nothing, and the box that had the
// keyboard before the first lock has it again after the last.
TEST(OwnerLock, TwoLocksOnOneWindowAreBothKept)
{
    Windows w;
    QLineEdit first(&w.opener);
    QLineEdit second(&w.opener);
    second.move(0, 40);
    first.show();
    second.show();
    w.opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w.opener.windowHandle(); }));
    QTest::mouseClick(&second, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), &second);

    w.open();
    Tool other;
    ownerLock(&other, &w.opener);
    other.show();
    EXPECT_EQ(lockHolder(&w.opener), &other);

    QCloseEvent request; // as the window system hands over the frame's close
    QCoreApplication::sendEvent(w.opener.windowHandle(), &request);
    settle();
    EXPECT_TRUE(w.opener.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == other.windowHandle(); }));

    other.close();
    settle();
    EXPECT_FALSE(w.opener.isEnabled());
    EXPECT_EQ(lockHolder(&w.opener), w.tool.data());
    w.opener.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w.tool->windowHandle(); }));

    w.tool->close();
    settle();
    EXPECT_TRUE(w.opener.isEnabled());
    EXPECT_EQ(lockHolder(&w.opener), &w.opener);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &second; }));
}

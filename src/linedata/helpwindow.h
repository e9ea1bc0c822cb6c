#pragma once
// The help window (role "Help1", caption "Help"): the program's HTML help
// pages from the program folder in a browser pane, with Back, Home and About.
// It is modeless and independent of every other window, so it stays usable
// while a dialog keeps the main window disabled. There is at most one; each
// Help button reuses it, and closing it destroys it.

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

class QToolButton;
class QPushButton;

namespace zem {

// The browser pane: shows a page, and a short notice in place of a page that
// cannot be found.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void navigate(const QString& path);
    void Command1_Click(); // Back
    void Command2_Click(); // Home: the page asked for last
    void Command3_Click(); // About
    // The window whose Help button showed the window: it gets the
    // activation back when the help window is closed.
    void setAskedFrom(QWidget* window);

    QToolButton* Command1 = nullptr;
    QToolButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    HelpBrowser* WB1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_askedFrom;
};

// Shows a help page ("Hmain.htm", "Hnew.htm", "Hrtvin.htm", "Hrtvoutt.htm",
// "Hrtvoutg.htm") from the program folder; it becomes the Home page.
void ShowHelpPage(const QString& page);

// The text of the About box.
QString helpAboutText();

void registerHelpWindow();

} // namespace zem

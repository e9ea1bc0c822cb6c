#pragma once
// A tab control whose pages share the control's own coordinates: a control
// placed on a page at (left, top) in twips stands at that place measured from
// the tab control's top-left corner, tab headers included, as the window
// layouts are written. The tab headers fill the control's width.

#include <QWidget>

class QTabBar;

namespace zem::tools {

class TabControl : public QWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    // Adds a page with its tab caption; returns the page.
    QWidget* addPage(const QString& caption);
    QWidget* page(int index) const;
    int count() const;

    int tab() const; // the selected tab
    void setTab(int index);

    QTabBar* tabBar() const { return m_bar; }
    // Height of the tab headers in pixels.
    int headerHeight() const;

    // Places a control of a page at twips measured from the tab control's
    // top-left corner.
    void place(QWidget* control, double left, double top, double width, double height);

signals:
    // The selected tab changed (by a click on a tab or by setTab).
    void tabClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutPages();
    void showPage(int index);
    QTabBar* m_bar;
    QList<QWidget*> m_pages;
};

} // namespace zem::tools

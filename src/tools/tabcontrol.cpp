/*
 * Lays a full-width QTabBar across the top with every page below it, shows only the selected tab's
 * page, and paints the tab-widget frame itself. layoutPages sizes the bar and pages on each
 * resize. A tab change, by click or by setTab, runs showPage and then emits tabClicked. place
 * shifts page controls up by the header height so that twips measured from the control's corner
 * land correctly.
 */
#include "tabcontrol.h"

#include "platform/twips.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace zem::tools {

TabControl::TabControl(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
{
    m_bar->setExpanding(true);
    m_bar->setDrawBase(false);
    m_bar->setUsesScrollButtons(false);
    m_bar->setElideMode(Qt::ElideNone);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        showPage(index);
        emit tabClicked(index);
    });
}

QWidget* TabControl::addPage(const QString& caption)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page%1").arg(m_pages.size()));
    m_pages << page;
    // Blocked so that the bar's currentChanged, fired when the first tab is added, never emits
    // tabClicked while pages are being built; showPage is called directly instead.
    const QSignalBlocker block(m_bar);
    m_bar->addTab(caption);
    layoutPages();
    showPage(m_bar->currentIndex());
    return page;
}

QWidget* TabControl::page(int index) const { return m_pages.value(index); }

int TabControl::count() const { return m_pages.size(); }

int TabControl::tab() const { return m_bar->currentIndex(); }

void TabControl::setTab(int index)
{
    if (index == m_bar->currentIndex())
        return;
    m_bar->setCurrentIndex(index);
}

int TabControl::headerHeight() const { return m_bar->sizeHint().height(); }

void TabControl::place(QWidget* control, double left, double top, double width, double height)
{
    QRect r = twipsRect(left, top, width, height);
    // A page starts headerHeight pixels down, so with a 22-pixel header a top that converts to 30
    // pixels stands 8 pixels below the page's top, 30 below the control's.
    r.translate(0, -headerHeight());
    control->setGeometry(r);
}

void TabControl::resizeEvent(QResizeEvent*) { layoutPages(); }

void TabControl::layoutPages()
{
    const int h = headerHeight();
    m_bar->setGeometry(0, 0, width(), h);
    for (QWidget* page : std::as_const(m_pages))
        page->setGeometry(0, h, width(), height() - h);
    m_bar->raise();
}

void TabControl::showPage(int index)
{
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setVisible(i == index);
}

void TabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    // Starting one pixel up, under the headers' bottom edge, makes the tabs and the frame join.
    option.rect = QRect(0, headerHeight() - 1, width(), height() - headerHeight() + 1);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = m_bar->size();
    option.tabBarRect = m_bar->geometry();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

} // namespace zem::tools

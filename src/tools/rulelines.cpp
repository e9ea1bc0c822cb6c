/*
 * Keeps a list of rules, each a line and a pen width, and repaints itself each time one is added.
 * The constructor sizes the widget to its page and watches the page, so a later page resize keeps
 * it covering the page. Mouse events pass through to whatever lies under it.
 */
#include "rulelines.h"

#include <QEvent>
#include <QPainter>

namespace zem::tools {

RuleLines::RuleLines(QWidget* page)
    : QWidget(page)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(page->rect());
    // Put beneath the page's other children so the page's controls are drawn over the rules.
    lower();
    page->installEventFilter(this);
}

bool RuleLines::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Returning false lets the page handle its own resize as usual; the filter only follows it.
    return false;
}

void RuleLines::addLine(const QLineF& line, int width)
{
    m_rules << Rule{line, width};
    update();
}

QList<QLineF> RuleLines::lines() const
{
    QList<QLineF> out;
    for (const Rule& r : m_rules)
        out << r.line;
    return out;
}

void RuleLines::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (const Rule& r : std::as_const(m_rules)) {
        // A two-pixel rule is drawn as an engraved line: dark over light.
        if (r.width >= 2) {
            p.setPen(QPen(palette().color(QPalette::Dark), 1));
            p.drawLine(r.line);
            p.setPen(QPen(palette().color(QPalette::Light), 1));
            p.drawLine(r.line.translated(0, 1));
        } else {
            // A width of 2 or more takes the engraved branch, so only widths below 2 use the pen
            // width given.
            p.setPen(QPen(palette().color(QPalette::WindowText), r.width));
            p.drawLine(r.line);
        }
    }
}

} // namespace zem::tools

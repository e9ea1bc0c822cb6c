#pragma once
// Straight rules drawn over a page: table rulings and separators. The widget
// covers its page, lets the mouse through and draws only its lines.

#include <QLineF>
#include <QWidget>

namespace zem::tools {

class RuleLines : public QWidget {
    Q_OBJECT
public:
    explicit RuleLines(QWidget* page);

    // A rule from (x1, y1) to (x2, y2), in pixels of the page, `width` pixels wide.
    void addLine(const QLineF& line, int width = 1);
    // The rules drawn, in the order they were added.
    QList<QLineF> lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rule {
        QLineF line;
        int width;
    };
    QList<Rule> m_rules;
};

} // namespace zem::tools

/*
 * Lays out and paints formulas built from text, minus and fraction terms, with fractions holding
 * their numerator and denominator rows. A local Layout class gives every term a width and a height
 * above and below a shared horizontal axis, recursing through fractions. It then draws with the
 * same measurements, so each drawn position matches the measured one. FormulaFrame stores formulas
 * and legend lines placed in twips and repaints on each addition. In paintEvent each formula's
 * font shrinks in quarter-point steps until the formula fits its room or reaches 6.5 points, and
 * the legends are drawn afterwards in the widget's own font.
 */
#include "formulaframe.h"

#include "platform/twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

namespace zem::tools {

FormulaTerm FormulaTerm::word(const QString& text)
{
    FormulaTerm t;
    t.kind = Text;
    t.text = text;
    return t;
}

FormulaTerm FormulaTerm::minus()
{
    FormulaTerm t;
    t.kind = Minus;
    return t;
}

FormulaTerm FormulaTerm::fraction(const FormulaRow& numerator, const FormulaRow& denominator)
{
    FormulaTerm t;
    t.kind = Fraction;
    // The rows are copied into shared pointers, so copies of the returned term share the same rows
    // instead of duplicating them.
    t.numerator = std::make_shared<FormulaRow>(numerator);
    t.denominator = std::make_shared<FormulaRow>(denominator);
    return t;
}

namespace {

// Extent of a term around its axis, in pixels.
struct Extent {
    qreal width = 0;
    // Distance from the axis up to the term's top; below is the distance down to its bottom, so
    // the full height is above + below.
    qreal above = 0;
    qreal below = 0;
};

class Layout {
public:
    explicit Layout(const QFont& font)
        : m_font(font)
        , m_metrics(font)
    {
    }

    // Stacked lines of one text sit closer than lines of running text.
    qreal lineStep(int lines) const { return lines > 1 ? m_metrics.height() * 0.78 : m_metrics.height(); }
    qreal spacing() const { return m_metrics.horizontalAdvance(QLatin1Char(' ')) * 1.2; }
    // Clearance between a fraction's rule and each of its rows, 18% of the line height.
    qreal gap() const { return m_metrics.height() * 0.18; }
    qreal minusWidth() const { return m_metrics.horizontalAdvance(QLatin1Char('n')) * 1.2; }

    Extent measure(const FormulaTerm& t) const
    {
        Extent e;
        switch (t.kind) {
        case FormulaTerm::Text: {
            const QStringList lines = t.text.split(QLatin1Char('\n'));
            for (const QString& line : lines)
                e.width = qMax(e.width, m_metrics.horizontalAdvance(line));
            // The block is centred on the axis: with a line height of 20, one line gives above =
            // below = 10, and two lines use a step of 15.6, giving 31.2 in all and 15.6 on each
            // side.
            const qreal h = lineStep(lines.size()) * lines.size();
            e.above = e.below = h / 2;
            break;
        }
        case FormulaTerm::Minus:
            e.width = minusWidth();
            e.above = e.below = m_metrics.height() / 2;
            break;
        case FormulaTerm::Fraction: {
            const Extent n = measure(*t.numerator);
            const Extent d = measure(*t.denominator);
            // The wider row plus one spacing on each side; the rule is drawn half a spacing in
            // from each edge, so it overhangs the wider row by half a spacing.
            e.width = qMax(n.width, d.width) + 2 * spacing();
            // The numerator sits wholly above the axis, so its full height plus the gap counts as
            // this term's height above; the denominator mirrors this below.
            e.above = n.above + n.below + gap();
            e.below = d.above + d.below + gap();
            break;
        }
        }
        return e;
    }

    Extent measure(const FormulaRow& row) const
    {
        Extent e;
        for (int i = 0; i < row.size(); ++i) {
            const Extent t = measure(row.at(i));
            // Neighbouring terms are separated by one spacing: widths 10, 5 and 10 with a spacing
            // of 4 give 33. The row's height comes from its tallest term above and below the axis,
            // taken separately.
            e.width += t.width + (i > 0 ? spacing() : 0);
            e.above = qMax(e.above, t.above);
            e.below = qMax(e.below, t.below);
        }
        return e;
    }

    // Advances x by exactly the amounts measure(row) adds up, so a row drawn from x ends at x plus
    // its measured width.
    void draw(QPainter& p, const FormulaRow& row, qreal x, qreal axis) const
    {
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                x += spacing();
            const FormulaTerm& t = row.at(i);
            draw(p, t, x, axis);
            x += measure(t).width;
        }
    }

    void draw(QPainter& p, const FormulaTerm& t, qreal x, qreal axis) const
    {
        const Extent e = measure(t);
        switch (t.kind) {
        case FormulaTerm::Text: {
            const QStringList lines = t.text.split(QLatin1Char('\n'));
            const qreal step = lineStep(lines.size());
            // Each line's ink is centred in its step.
            const qreal baseline = (step + m_metrics.ascent() - m_metrics.descent()) / 2;
            // Lines start at the top of the extent, which measure centred on the axis.
            qreal top = axis - e.above;
            for (const QString& line : lines) {
                const qreal w = m_metrics.horizontalAdvance(line);
                // Each line is centred horizontally within the width of the term's widest line.
                p.drawText(QPointF(x + (e.width - w) / 2, top + baseline), line);
                top += step;
            }
            break;
        }
        case FormulaTerm::Minus: {
            const qreal w = minusWidth();
            const qreal y = axis;
            // The minus is a rule on the axis covering the middle 60% of its width.
            p.drawLine(QPointF(x + w * 0.2, y), QPointF(x + w * 0.8, y));
            break;
        }
        case FormulaTerm::Fraction: {
            p.drawLine(QPointF(x + spacing() * 0.5, axis), QPointF(x + e.width - spacing() * 0.5, axis));
            const Extent n = measure(*t.numerator);
            const Extent d = measure(*t.denominator);
            // The numerator row's own axis is placed so that its bottom lies one gap above the
            // rule; the denominator's axis is placed so that its top lies one gap below it.
            draw(p, *t.numerator, x + (e.width - n.width) / 2, axis - gap() - n.below);
            draw(p, *t.denominator, x + (e.width - d.width) / 2, axis + gap() + d.above);
            break;
        }
        }
    }

    const QFont& font() const { return m_font; }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
};

} // namespace

FormulaFrame::FormulaFrame(QWidget* parent)
    : QGroupBox(parent)
{
    // Families are tried in the listed order, and the serif style hint guides the fallback when
    // none is installed.
    m_formulaFont.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Nimbus Roman"),
                               QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")});
    m_formulaFont.setPointSizeF(10);
    m_formulaFont.setStyleHint(QFont::Serif);
    // Formulas stand on white, as on paper.
    setBackgroundRole(QPalette::Base);
}

void FormulaFrame::addFormula(const FormulaRow& row, double axisTop, double left, double width, double points)
{
    // Only stored here; layout and any shrinking happen at the next paint.
    m_formulas << Placed{row, axisTop, left, width, points};
    update();
}

void FormulaFrame::addLegend(const QString& text, double top, double left)
{
    m_legends << Legend{text, top, left};
    update();
}

int FormulaFrame::naturalWidth(int formulaIndex) const
{
    if (formulaIndex < 0 || formulaIndex >= m_formulas.size())
        return 0;
    // An out-of-range index gives 0. The width is measured at the frame's formula font, not at the
    // formula's own point size, and without the shrinking done in paintEvent.
    return qRound(Layout(m_formulaFont).measure(m_formulas.at(formulaIndex).row).width);
}

void FormulaFrame::paintEvent(QPaintEvent* event)
{
    // The group box's frame and title are painted first, so formulas and legends are drawn over
    // them.
    QGroupBox::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    for (const Placed& f : std::as_const(m_formulas)) {
        const qreal room = twipsToPixels(f.width);
        QFont font = m_formulaFont;
        font.setPointSizeF(f.points);
        Extent e = Layout(font).measure(f.row);
        // Shrink a formula that does not fit its room, down to a readable size.
        while (e.width > room && font.pointSizeF() > 6.5) {
            font.setPointSizeF(font.pointSizeF() - 0.25);
            e = Layout(font).measure(f.row);
        }
        const Layout layout(font);
        p.setFont(font);
        // A formula that fits is centred in its room; one that still overflows starts at the
        // room's left edge and runs past the right edge.
        const qreal x = twipsToPixels(f.left) + qMax<qreal>(0, (room - e.width) / 2);
        layout.draw(p, f.row, x, twipsToPixels(f.axisTop));
    }
    // The stored top of a legend is the top of its text, so the ascent is added to reach the
    // baseline.
    p.setFont(font());
    const QFontMetricsF fm(font());
    for (const Legend& l : std::as_const(m_legends))
        p.drawText(QPointF(twipsToPixels(l.left), twipsToPixels(l.top) + fm.ascent()), l.text);
}

} // namespace zem::tools

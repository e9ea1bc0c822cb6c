/*
 * Computes a corrected percentage by one of four formulas from box texts, and reports the result
 * as Computed, Refused or Failed. A Refused outcome names the box to focus and gives a message and
 * title, while Failed points at the formula's last box. A Boxes wrapper reads each text only when
 * the formula's checks reach it, so the order of reads decides which problem is reported. A
 * Computed outcome carries the input cells followed by the result formatted with the two-decimal
 * pattern, and tableText joins such rows into tab-separated lines.
 */
#include "reduction.h"

#include "platform/numbertext.h"

#include <cmath>
#include <optional>

namespace zem::reduction {

namespace {

const QString refusalTitle = QStringLiteral("invaled value!");

Outcome failed(Formula formula)
{
    Outcome o;
    o.kind = Outcome::Failed;
    // Focus goes to the last box: index 1 for the two-box formulas and index 3 for
    // HendersonTilton.
    o.focusBox = boxCount(formula) - 1;
    o.message = QStringLiteral("invaled value!");
    return o;
}

Outcome refused(int box, const QString& message)
{
    Outcome o;
    o.kind = Outcome::Refused;
    o.focusBox = box;
    o.message = message;
    o.title = refusalTitle;
    return o;
}

// The boxes are read one at a time, in the order the rule needs them: a box
// that cannot be read stops the computation on the failure path, even when a
// later box would have been refused.
class Boxes {
public:
    explicit Boxes(const QStringList& texts)
        : m_texts(texts)
    {
    }
    std::optional<double> read(int i) const
    {
        // An index past the end reads as no number, which leads to the failure path.
        if (i >= m_texts.size())
            return std::nullopt;
        return readNumber(m_texts.at(i));
    }
    QString text(int i) const { return i < m_texts.size() ? m_texts.at(i) : QString(); }

private:
    // Holds only a reference, so a Boxes object must not outlive the list it was given; in compute
    // it lives only for the call.
    const QStringList& m_texts;
};

Outcome computed(double r, QStringList inputs)
{
    Outcome o;
    o.kind = Outcome::Computed;
    o.corrected = r;
    o.cells = std::move(inputs);
    o.cells << formatPattern(r, QStringLiteral("0.00"));
    return o;
}

} // namespace

int boxCount(Formula formula)
{
    return formula == Formula::HendersonTilton ? 4 : 2;
}

Outcome compute(Formula formula, const QStringList& boxTexts, const RefusalTexts& texts)
{
    const Boxes boxes(boxTexts);
    switch (formula) {
    case Formula::Abbott: {
        const auto treated = boxes.read(0);
        if (!treated)
            return failed(formula);
        // Treated may be zero, but control must be strictly positive, so the division cannot be by
        // zero. For example, treated 20 and control 80 give (1 − 0.25) × 100 = 75.
        if (*treated < 0)
            return refused(0, texts.treatedAfterTip + QStringLiteral(" value must be greater than 0"));
        const auto control = boxes.read(1);
        if (!control)
            return failed(formula);
        if (*control <= 0)
            return refused(1, texts.controlAfterTip + QStringLiteral(" value must be greater than 0"));
        const double r = (1 - *treated / *control) * 100;
        // Catches an overflow or NaN from extreme inputs.
        if (!std::isfinite(r))
            return failed(formula);
        return computed(r, {boxes.text(0), boxes.text(1)});
    }
    case Formula::HendersonTilton: {
        const auto treatedBefore = boxes.read(0);
        if (!treatedBefore)
            return failed(formula);
        // Only the two factors of the divisor are checked for zero, in the order box 0 then box 3,
        // before boxes 1 and 2 are read.
        if (*treatedBefore == 0)
            return refused(0, QStringLiteral("Can't accept 0 value"));
        const auto controlAfter = boxes.read(3);
        if (!controlAfter)
            return failed(formula);
        if (*controlAfter == 0)
            return refused(3, QStringLiteral("Can't accept 0 value"));
        const auto treatedAfter = boxes.read(2);
        const auto controlBefore = boxes.read(1);
        if (!treatedAfter || !controlBefore)
            return failed(formula);
        // Example: treated before 50, control before 40, treated after 10 and control after 40
        // give 1 − 400/2000 = 0.8, so 80.
        const double r = (1 - (*treatedAfter * *controlBefore) / (*treatedBefore * *controlAfter)) * 100;
        if (!std::isfinite(r))
            return failed(formula);
        return computed(r, {boxes.text(0), boxes.text(1), boxes.text(2), boxes.text(3)});
    }
    case Formula::SchneiderOrelli: {
        const auto treated = boxes.read(0);
        if (!treated)
            return failed(formula);
        if (*treated < 0 || *treated > 100)
            return refused(0, texts.treatedCaption + QStringLiteral(" value must be tween 0 and 100"));
        const auto control = boxes.read(1);
        if (!control)
            return failed(formula);
        // Control must stay below 100, so 100 − control is never zero. For example, treated 60 and
        // control 20 give 40/80 × 100 = 50.
        if (*control < 0 || *control >= 100)
            return refused(1, texts.controlCaption + QStringLiteral(" value must be tween 0 and 100"));
        const double r = (*treated - *control) / (100 - *control) * 100;
        if (!std::isfinite(r))
            return failed(formula);
        // These cells hold the plain form of the parsed numbers, whereas Abbott and
        // HendersonTilton keep the raw box texts.
        return computed(r, {plainText(*treated), plainText(*control)});
    }
    case Formula::SunShepard: {
        // Box 1 is read and checked before box 0. A divisor that comes out zero ends on the finite
        // check below. For example, treated 10 and change 20 give 30/120 × 100 = 25.
        const auto change = boxes.read(1);
        if (!change)
            return failed(formula);
        if (*change == 100)
            return refused(1, texts.changeCaption + QStringLiteral(" value mustn't be = 100"));
        const auto treated = boxes.read(0);
        if (!treated)
            return failed(formula);
        const double r = (*treated + *change) / (*change + 100) * 100;
        if (!std::isfinite(r))
            return failed(formula);
        return computed(r, {plainText(*treated), plainText(*change)});
    }
    }
    // Reached only for a formula value outside the four cases above.
    return failed(formula);
}

QString tableText(const QVector<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        // Each row becomes one tab-separated line followed by a newline, the last row included.
        text += row.join(QLatin1Char('\t'));
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace zem::reduction

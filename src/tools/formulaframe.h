#pragma once
// A frame that draws a formula the way it is written on paper: texts,
// minus signs and fractions (a row over a rule over a row), centred on one
// axis, with a legend line below. A formula too wide for its room is drawn
// in a smaller font.

#include <QGroupBox>
#include <QList>
#include <memory>

namespace zem::tools {

struct FormulaTerm;
using FormulaRow = QList<FormulaTerm>;

struct FormulaTerm {
    enum Kind { Text, Minus, Fraction } kind = Text;
    QString text; // Text: lines separated by '\n', each centred
    std::shared_ptr<FormulaRow> numerator;
    std::shared_ptr<FormulaRow> denominator;

    static FormulaTerm word(const QString& text);
    static FormulaTerm minus();
    static FormulaTerm fraction(const FormulaRow& numerator, const FormulaRow& denominator);
};

class FormulaFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit FormulaFrame(QWidget* parent = nullptr);

    // A formula whose axis lies `axisTop` twips below the frame's top, drawn
    // within `left` .. `left + width` twips (centred there).
    void addFormula(const FormulaRow& row, double axisTop, double left, double width, double points = 10);
    // A legend line whose top lies `top` twips below the frame's top.
    void addLegend(const QString& text, double top, double left);

    // The formulas' width in pixels at the design font (for tests and layout).
    int naturalWidth(int formulaIndex) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        FormulaRow row;
        double axisTop, left, width, points;
    };
    struct Legend {
        QString text;
        double top, left;
    };
    QList<Placed> m_formulas;
    QList<Legend> m_legends;
    QFont m_formulaFont;
};

} // namespace zem::tools

#pragma once
// The four control-mortality corrections of the Reduction % window and the
// tab-separated text of its result tables. No window is needed here.

#include <QString>
#include <QStringList>
#include <QVector>

namespace zem::reduction {

enum class Formula { Abbott, HendersonTilton, SchneiderOrelli, SunShepard };

// Number of entry boxes of a formula (and of input columns of its table).
int boxCount(Formula formula);

// The texts a refusal message is built from; the window hands in what its
// labels actually say, the defaults are the labels' design texts.
struct RefusalTexts {
    QString treatedAfterTip = QStringLiteral("Population in treated plot after treatment");
    QString controlAfterTip = QStringLiteral("Population in control plot after treatment");
    QString treatedCaption = QStringLiteral("treated");
    QString controlCaption = QStringLiteral("control");
    QString changeCaption = QStringLiteral(" Change% in control plot");
};

struct Outcome {
    enum Kind {
        Computed, // a result row is ready
        Refused,  // a validation refused a box: message with its own title
        Failed,   // a box empty or no number, or no finite result: "invaled value!"
    } kind = Failed;
    // Index (0-based, in the formula's box order) of the box that takes the
    // focus afterwards: the refused box, or the last box on the failure path.
    int focusBox = 0;
    QString message;
    QString title; // empty: the program's title
    // Computed: the cells of the row after its number (inputs, then the
    // corrected percentage with two decimals).
    QStringList cells;
    double corrected = 0;
};

// Runs one computation on the texts of the formula's entry boxes, in order.
Outcome compute(Formula formula, const QStringList& boxTexts, const RefusalTexts& texts = RefusalTexts());

// A table as tab-separated text: every row, the cells joined by TAB, each
// row ended by LF.
QString tableText(const QVector<QStringList>& rows);

} // namespace zem::reduction

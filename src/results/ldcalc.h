#pragma once
// The results window's use of the calculators on the fitted line: the dose
// at a response percentage with its fiducial limits, the limits at a log
// dose and the response at a dose, as numbers and as the texts the LD table
// and the calculators show.

#include <QString>

class QWidget;

namespace zem {

struct DoseAnswer {
    double dose = 0;          // user's unit; 0 when the dose cannot be represented
    bool limitsComputed = false;
    double lower = 0;         // fiducial limits, meaningful when computed
    double upper = 0;
};

// The dose at `percent` on the current FittedLine (through DoseForResponse
// and the calculator registers). Doses and limits that would read 0 at four
// decimals keep their value.
DoseAnswer doseAtPercent(double percent);

// The fiducial limits at the scaled log dose m (through FiducialLimits);
// nothing is computed when g withholds limits.
DoseAnswer limitsAtLogDose(double m);

struct ResponseAnswer {
    bool inScale = false;
    double percent = 0;
};
// The response percentage at `dose` (through ResponseForDose). When the
// response is out of scale the calculator has shown its message.
ResponseAnswer responseAtDose(double dose, QWidget* messageParent = nullptr);

// The text of a dose, an LD value or a limit in the LD table and the
// calculator: empty for one that cannot be shown (an antilog that
// overflowed or is 0), as in the comparison.
QString ldCellText(double value);

// One of the LD table's fixed rows: the dose and its limits as texts (limits
// empty when not computed, and each cell empty when it cannot be shown).
struct LdRowTexts {
    QString dose;
    QString lower;
    QString upper;
};
LdRowTexts ldRowTexts(const DoseAnswer& answer);

// Sets ResponseDoseRange for the current line: the doses at 1 % and 99 %.
void setResponseDoseRange();

} // namespace zem

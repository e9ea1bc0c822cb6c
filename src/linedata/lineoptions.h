#pragma once
// The twelve options of a line, in the order they are stored (line 2 of a
// data file, the only line of the defaults file). The New Line dialog's
// controls hold the current line's options; this record carries them to
// and from files.

#include <QString>

namespace zem {

struct LineOptions {
    int InputDataType = 0;          // 0 responded/non responded, 1 total/responded, 2 response %
    int UnitsMode = 0;              // 0 "Adjust units", 1 "Customize units"
    QString Unit1;
    QString Unit2;
    int FactorChoice = 1;           // 1 Dose, 2 Con., 3 Time, 0 none
    QString FactorType = QStringLiteral("Dose");
    QString Abbreviation = QStringLiteral("LD");
    QString CustomUnit;
    int ControlEachTreatment = 0;
    QString Alpha = QStringLiteral("0.05");
    int ReplicatesWeighting = 1;
    int AlwaysUseLastState = 0;

    bool operator==(const LineOptions&) const = default;
};

} // namespace zem

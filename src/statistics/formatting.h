#pragma once
// Numbers as display text with a pattern chosen by their magnitude, so that
// doses, limits and axis values of very different sizes keep a readable
// number of significant digits.

#include <QString>
#include <optional>

namespace zem {

// The main window's rule: "0.000", "0.0000", "0.00000" or "00000E+0".
// A value of 0 gives `previous` back unchanged.
QString formatByMagnitude(double value, const QString& previous = QString());
// The results window's rule: as above but "0.000000" below 0.0001.
QString formatByMagnitudeResults(double value, const QString& previous = QString());
// Doses, LD values and fiducial limits in the comparison: the main
// window's rule, except that from 0.00001 up to 0.01 a value keeps three
// significant digits (0.00118, 0.000118, 0.0000104), written with the
// pattern's trailing zeros as the other patterns are (0.00120).
QString formatDoseByMagnitude(double value, const QString& previous = QString());
// The axis rule: "0", "0.00", "0.0000", "0.000000" or "0E+0".
QString formatByMagnitudeWide(double value, const QString& previous = QString());

// The results window's rule for a dose, an LD value or a fiducial limit
// below 0.01, the same three digits as formatDoseByMagnitude: from
// 0.00001 up, three significant digits in plain decimals (0.00118, 0.000118, 0.0000104);
// below 0.00001 the exponent pattern "00000E+0". nullopt for 0, for values
// of 0.01 and up, and for what is no finite number: the caller's own rule
// holds there.
std::optional<QString> smallDoseText(double value);

// A dose, an LD value or a fiducial limit that the tables can show: one
// above 0 and within the number range. An antilog that overflowed, or that
// underflowed to 0, has no value to show: its cell stays empty (nullopt).
std::optional<double> shownDose(double value);

// The register forms: format CalcRegisters.WorkValue into WorkText (a
// WorkValue of 0 leaves WorkText as it was).
void FormatByMagnitude();
void FormatByMagnitudeWide();

} // namespace zem

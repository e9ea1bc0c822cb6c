#pragma once
// Numbers as display text with a pattern chosen by their magnitude, so that
// doses, limits and axis values of very different sizes keep a readable
// number of significant digits.

#include <QString>

namespace zem {

// The main window's rule: "0.000", "0.0000", "0.00000" or "00000E+0".
// A value of 0 gives `previous` back unchanged.
QString formatByMagnitude(double value, const QString& previous = QString());
// The results window's rule: as above but "0.000000" below 0.0001.
QString formatByMagnitudeResults(double value, const QString& previous = QString());
// Doses, LD values and fiducial limits: the main window's rule, except
// that from 0.00001 up to 0.01 a value keeps three significant digits
// (0.00118, 0.000118, 0.0000104).
QString formatDoseByMagnitude(double value, const QString& previous = QString());
// The axis rule: "0", "0.00", "0.0000", "0.000000" or "0E+0".
QString formatByMagnitudeWide(double value, const QString& previous = QString());

// The register forms: format CalcRegisters.WorkValue into WorkText (a
// WorkValue of 0 leaves WorkText as it was).
void FormatByMagnitude();
void FormatByMagnitudeWide();

} // namespace zem

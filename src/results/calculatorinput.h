#pragma once
// The checks of the results window's two calculators (the dose at a response
// percentage and the response at a dose), kept apart from the window.

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

namespace zem {

struct ResponseDoseRange;

inline QString outOfScaleMessage() { return QStringLiteral("This value is out of scale"); }
inline QString invalidValueMessage() { return QStringLiteral("invaled value!"); }

// The percentage of the dose calculator: 0.1 to 99.9, both included.
bool percentInScale(double percent);

// The doses the response calculator accepts: between the doses at 1 % and at
// 99 % response (the other way round when the slope is 0 or negative), both
// ends included. A bound counts both as the exact dose and as the LD table
// shows it, so a dose typed as the table shows it is never refused. A bound
// held as 0 (a dose that overflowed, or one too small for a double) leaves
// that side open: low 0 or high infinity. A dose of 0 or less is never in
// range.
struct DoseBounds {
    double low = 0;
    double high = 0;
};
DoseBounds acceptedDoseBounds(const ResponseDoseRange& range, double slope);
bool doseInRange(double dose, const ResponseDoseRange& range, double slope);

// The two input boxes' further characters for the number boxes' key filter
// (platform/keyfilter.h): with the digits, ",", ".", Backspace and Enter
// pass; any other character is dropped without a message, the control
// characters of shortcuts such as Ctrl+V included.
inline constexpr QStringView calculatorKeys = u",.\b\r";

// The number an input box holds, as the box writes it once it is left (its
// plain text: 15 significant digits), so that an answer, the box and the
// row added from them agree on one number. No value for an empty box or a
// text that is no number.
std::optional<double> inputNumber(const QString& text);

// Whether two texts of an input box hold the same number, whatever their
// form ("1.50", "1,5", "01.5" and "1.5" do); a text that is no number holds
// none.
bool sameInputNumber(const QString& a, const QString& b);

// The "is" button of an input box is enabled when the box holds a number
// other than 0.
bool computeEnabledFor(const QString& text);

// The text a box is given when it is left: the plain text of its number; an
// empty box stays empty. No value when the text is no number.
bool normalisedInput(const QString& text, QString* normalised);

} // namespace zem

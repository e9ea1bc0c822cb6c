#pragma once
// Numbers as text, the same on every machine whatever its locale:
// "." is the decimal separator, reading also takes ",".

#include <QString>
#include <optional>

namespace zem {

// Plain text of a number: rounded to 15 significant digits, no trailing
// zeros; plain decimals for 1E-05 <= |x| < 1E+15, exponent form outside
// ("2.5E-06", "1E+20"). Zero is "0". A NaN or infinity gives an empty text.
QString plainText(double value);

// plainText(value).left(characters), without the whole text.
QString plainTextCut(double value, int characters);

// The double that plainText shows: the value rounded to 15 significant digits.
double roundTo15(double value);

// The number a fixed pattern of `decimals` places ("0.0000" for 4) shows:
// readNumber(formatPattern(value, pattern)) without the text.
double fixedPatternValue(double value, int decimals);

// The number read from the first `characters` characters of the plain
// text: readNumber(plainText(value).left(characters)).
std::optional<double> cutPlainTextValue(double value, int characters);

// Reads a number: surrounding blanks, a sign, "." or "," as decimal
// separator and an exponent are accepted; anything else is no number.
// Values that overflow a double are no number.
std::optional<double> readNumber(const QString& text);
std::optional<double> readNumber(QStringView text);

// Formats a number with a fixed pattern such as "0.000", "0.0000",
// "0.00000000000", "0", "00000E+0" or "0E+0". The value is taken to
// 15 significant digits first, then rounded half away from zero to the
// pattern. A result that rounds to zero carries no minus sign.
// A NaN or infinity gives an empty text.
QString formatPattern(double value, const QString& pattern);

} // namespace zem

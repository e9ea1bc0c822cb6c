/*
 * Checks one replicate entry, typed into the entry boxes or read in bulk, against the rules of its
 * input data type, and turns an accepted entry into data sheet texts, a C or T marker and a sort
 * key. Both checkers read the dose first and refuse it outside a magnitude window. They then
 * switch on the data type: 0 takes responded and not-responded counts, 1 a total and a responded
 * count, 2 a response percentage. Unreadable text gives a verdict in the typed check, but the bulk
 * check throws EntryConversionError.
 */
#include "datasheet.h"

#include "platform/numbertext.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

const QString kExtremeTail = u"Zem Line can't operate with these extreme values"_s;

QString nilTotalMessage() { return u"Nil value can't be accepted as total number of individuals."_s; }
QString respondedAboveTotalMessage() { return u"Illogic data, Responded can't be greater than total"_s; }
QString zeroWithOwnControlMessage()
{
    return u"Cant accept 0 value when you have control associated each treatment."_s;
}

// showSheetFirst defaults to false; only bulk refusals set it, and not all of them.
EntryVerdict refuse(const QString& message, EntryField focus, bool showSheetFirst = false)
{
    EntryVerdict v;
    v.message = message;
    v.focus = focus;
    v.showSheetFirst = showSheetFirst;
    return v;
}

QString percentText(double value) { return formatPattern(value, u"0.000"_s); }

// Marker and key of an accepted entry.
void finish(EntryVerdict& v, const EntryBoxes& boxes, double dose)
{
    v.accepted = true;
    v.marker = isControlEntry(boxes.controlBoxShown, boxes.controlTicked, dose) ? u"C"_s : u"T"_s;
    v.sortKey = doseSortKey(dose, v.marker);
}

double readOrThrow(const QString& text)
{
    const std::optional<double> value = readNumber(text);
    if (!value)
        throw EntryConversionError();
    return *value;
}

} // namespace

QString missingDataMessage() { return u"Missing data"_s; }
QString invalidValueMessage() { return u"invaled value!"_s; }

// Column count of the data sheet for each input data type; an unknown type gives 0.
int dataSheetColumns(int inputDataType)
{
    switch (inputDataType) {
    case 0:
        return 7;
    case 1:
        return 6;
    case 2:
        return 4;
    default:
        return 0;
    }
}

// The hundredth root puts every accepted positive dose at one digit before the point (1e-50 gives
// about 0.316, 1e50 about 3.162), so the fixed-decimal texts compare in dose order. Dose 1 gives
// "1.00000000000T", and zero gives all zeros, which sorts first. The marker ends the key, so at
// equal dose C sorts before T.
QString doseSortKey(double dose, const QString& marker)
{
    const double root = dose > 0 ? std::pow(dose, 0.01) : 0.0;
    return formatPattern(root, u"0.00000000000"_s) + marker;
}

bool isControlEntry(bool controlBoxShown, bool controlTicked, double dose)
{
    // With the control box shown, the tick alone decides; without it, a zero dose is the only sign
    // of a control.
    return controlBoxShown ? controlTicked : dose == 0;
}

bool sortKeyLess(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

EntryVerdict checkTypedEntry(const EntryBoxes& boxes)
{
    if (boxes.dose.isEmpty())
        return refuse(missingDataMessage(), EntryField::Dose);
    const std::optional<double> doseRead = readNumber(boxes.dose);
    if (!doseRead)
        return refuse(invalidValueMessage(), EntryField::Dose);
    const double dose = *doseRead;
    // Typed doses must lie between 1e-8 and 1e40, with zero allowed; a negative dose fails the
    // lower test.
    if (dose > 1e40)
        return refuse(boxes.factorName + u" value is verrry high.\n"_s + kExtremeTail, EntryField::Dose);
    if (dose != 0 && dose < 1e-8)
        return refuse(boxes.factorName + u" value is verrry low.\n"_s + kExtremeTail, EntryField::Dose);
    if (boxes.controlBoxShown && dose == 0)
        return refuse(zeroWithOwnControlMessage(), EntryField::Dose);

    EntryVerdict v;
    const QString doseText = plainText(dose);
    switch (boxes.inputDataType) {
    case 2: {
        if (boxes.value1.isEmpty())
            return refuse(missingDataMessage(), EntryField::Value1);
        const std::optional<double> p = readNumber(boxes.value1);
        if (!p)
            return refuse(invalidValueMessage(), EntryField::Value1);
        // A negative percentage is as illogical as one above 100.
        if (*p > 100 || *p < 0)
            return refuse(u"Illogic data, Response percentage can't exceed 100"_s, EntryField::Value1);
        v.cells = {doseText, percentText(*p)};
        v.emptyValue1 = true;
        break;
    }
    case 1: {
        if (boxes.value1.isEmpty())
            return refuse(missingDataMessage(), EntryField::Value1);
        if (boxes.value2.isEmpty())
            return refuse(missingDataMessage(), EntryField::Value2);
        const std::optional<double> t = readNumber(boxes.value1);
        if (!t)
            return refuse(invalidValueMessage(), EntryField::Value1);
        const std::optional<double> r = readNumber(boxes.value2);
        if (!r)
            return refuse(invalidValueMessage(), EntryField::Value2);
        // The order of the tests decides the message: total 0 with responded 5 is caught here as
        // responded above total, and only total 0 with responded 0 reaches the nil-total test.
        if (*r > *t)
            return refuse(respondedAboveTotalMessage(), EntryField::Value1);
        if (*t == 0)
            return refuse(nilTotalMessage(), EntryField::Value1);
        if (*t < 0)
            return refuse(respondedAboveTotalMessage(), EntryField::Value1);
        if (*r < 0)
            return refuse(respondedAboveTotalMessage(), EntryField::Value2);
        v.cells = {doseText, plainText(*t), plainText(*r), percentText(*r / *t * 100)};
        // Only the value boxes are flagged for emptying; the dose box keeps its text.
        v.emptyValue1 = v.emptyValue2 = true;
        break;
    }
    case 0: {
        if (boxes.value1.isEmpty())
            return refuse(missingDataMessage(), EntryField::Value1);
        if (boxes.value2.isEmpty())
            return refuse(missingDataMessage(), EntryField::Value2);
        const std::optional<double> r = readNumber(boxes.value1);
        if (!r)
            return refuse(invalidValueMessage(), EntryField::Value1);
        const std::optional<double> n = readNumber(boxes.value2);
        if (!n)
            return refuse(invalidValueMessage(), EntryField::Value2);
        // value1 is responded and value2 not responded, so the total is their sum: 3 and 7 give 10
        // and a response of 30 %.
        const double total = *r + *n;
        // isfinite catches a sum that overflows, such as 1e308 plus 1e308, which would otherwise
        // pass as a nonzero total.
        if (total == 0 || !std::isfinite(total))
            return refuse(nilTotalMessage(), EntryField::Value1);
        // Negatives are tested after the total, so -5 with 5 gives a zero total and the nil
        // message on value1.
        if (*r < 0)
            return refuse(nilTotalMessage(), EntryField::Value1);
        if (*n < 0)
            return refuse(nilTotalMessage(), EntryField::Value2);
        v.cells = {doseText, plainText(*r), plainText(*n), plainText(total), percentText(*r / total * 100)};
        v.emptyValue1 = v.emptyValue2 = true;
        break;
    }
    default:
        // A data type the sheet has no layout for: marker and key only.
        break;
    }
    finish(v, boxes, dose);
    return v;
}

EntryVerdict checkBulkEntry(const EntryBoxes& boxes)
{
    const double dose = readOrThrow(boxes.dose);
    // Bulk doses have the wider window of 1e-50 to 1e50; as in the typed check, a negative dose
    // falls below the lower bound.
    if (dose != 0 && (dose > 1e50 || dose < 1e-50))
        return refuse(boxes.factorName + u" value is verrry high or verry low.\n"_s + kExtremeTail, EntryField::Dose,
                      true);
    // Of the bulk refusals, only this one leaves showSheetFirst false.
    if (boxes.controlBoxShown && dose == 0)
        return refuse(zeroWithOwnControlMessage(), EntryField::Dose);

    EntryVerdict v;
    const QString doseText = plainText(dose);
    switch (boxes.inputDataType) {
    case 0: {
        const double r = readOrThrow(boxes.value1);
        const double n = readOrThrow(boxes.value2);
        const double total = r + n;
        if (total == 0 || !std::isfinite(total))
            return refuse(nilTotalMessage(), EntryField::Value1, true);
        if (r < 0)
            return refuse(nilTotalMessage(), EntryField::Value1, true);
        if (n < 0)
            return refuse(nilTotalMessage(), EntryField::Value2, true);
        v.cells = {doseText, plainText(r), plainText(n), plainText(total), percentText(r / total * 100)};
        // Bulk entries flag the dose box for emptying as well as the value boxes.
        v.emptyDose = v.emptyValue1 = v.emptyValue2 = true;
        break;
    }
    case 1: {
        const double t = readOrThrow(boxes.value1);
        const double r = readOrThrow(boxes.value2);
        if (r > t)
            return refuse(respondedAboveTotalMessage(), EntryField::Value1, true);
        if (t == 0)
            return refuse(nilTotalMessage(), EntryField::Value1, true);
        if (t < 0)
            return refuse(respondedAboveTotalMessage(), EntryField::Value1, true);
        if (r < 0)
            return refuse(respondedAboveTotalMessage(), EntryField::Value2, true);
        v.cells = {doseText, plainText(t), plainText(r), percentText(r / t * 100)};
        v.emptyDose = v.emptyValue1 = v.emptyValue2 = true;
        break;
    }
    case 2: {
        const double p = readOrThrow(boxes.value1);
        if (p > 100 || p < 0)
            return refuse(u"Illogic data, Response Percentage can't exceed 100"_s, EntryField::Value1, true);
        v.cells = {doseText, percentText(p)};
        v.emptyDose = v.emptyValue1 = true;
        break;
    }
    default:
        break;
    }
    // An unknown data type still reaches finish, so it is accepted with a marker and a key but no
    // cells.
    finish(v, boxes, dose);
    return v;
}

} // namespace zem

#pragma once
// The rules of the data sheet, kept apart from the window: what an entry
// typed into the entry boxes must satisfy, what it writes into the sheet,
// its marker ("T" treated, "C" control) and its sort key.
//
// Two routines take entries. The Accept button (one entry typed by the
// user) and the bulk routine (imports, older data files, the comparison's
// loaders, one entry per call) keep their own limits and wording; both are
// described by the functions below.

#include <QColor>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zem {

// Back colour of the cells of a control replicate.
inline QColor controlCellColor() { return QColor(200, 255, 200); }
// Back colour of every second treated dose group (common control).
inline QColor stripeCellColor() { return QColor(225, 225, 255); }

// Columns of the data sheet for an input data type (0 responded and non
// responded, 1 total and responded, 2 response percentage); 0 for a type
// the program does not know.
int dataSheetColumns(int inputDataType);

// The sort key of an entry: dose ^ 0.01 with 11 decimals, then the marker.
// Entry rows stay in ascending text order of it (case ignored), which is
// ascending dose with the control rows first at equal doses.
QString doseSortKey(double dose, const QString& marker);

// Whether an entry is a control replicate: with a control per treatment
// (the "C" box shown) when the box is ticked, otherwise when the dose is 0.
bool isControlEntry(bool controlBoxShown, bool controlTicked, double dose);

// Text-order comparison of two sort keys, case ignored.
bool sortKeyLess(const QString& a, const QString& b);

// The entry boxes as the routines read them.
struct EntryBoxes {
    QString dose;
    QString value1; // responded / total / response %
    QString value2; // non responded / responded / unused
    bool controlBoxShown = false; // each dose has its own control
    bool controlTicked = false;
    int inputDataType = 0;
    QString factorName; // names the dose in its messages
};

enum class EntryField { Dose, Value1, Value2 };

struct EntryVerdict {
    bool accepted = false;

    // A refusal: its message, the box that takes the focus, and whether
    // the sheet is to be shown before the message (the bulk routine's
    // callers hide it while they work).
    QString message;
    EntryField focus = EntryField::Dose;
    bool showSheetFirst = false;

    // An accepted entry: the texts of columns 1, 2, ... of its row (dose,
    // the counts, the response %), its marker and its sort key, and which
    // boxes are emptied afterwards.
    QStringList cells;
    QString marker;
    QString sortKey;
    bool emptyDose = false;
    bool emptyValue1 = false;
    bool emptyValue2 = false;
};

// Raised by the bulk routine for a box that holds no number (an empty box
// included); its callers treat it as an unreadable record.
class EntryConversionError : public std::runtime_error {
public:
    EntryConversionError()
        : std::runtime_error("Type mismatch")
    {
    }
};

// The Accept button's rules: doses 1e-8 .. 1e40 (and 0), separate "high" and
// "low" messages, "Missing data" for an empty box, "invaled value!" for a box
// that is not a number. Never throws.
EntryVerdict checkTypedEntry(const EntryBoxes& boxes);

// The bulk routine's rules: doses 1e-50 .. 1e50 (and 0) with one combined
// message, no check for empty boxes. Throws EntryConversionError when a box
// it reads holds no number.
EntryVerdict checkBulkEntry(const EntryBoxes& boxes);

// Shared texts.
QString missingDataMessage();
QString invalidValueMessage(); // "invaled value!"

} // namespace zem

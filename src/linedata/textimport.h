#pragma once
// The text import file: records in the program's field syntax, one record
// per line as a rule (line ends mean nothing). The fields of a record follow
// the current line's options:
//
//   each dose has its own control   two values   record
//   yes                             yes          marker, dose, value 1, value 2
//   yes                             no (%)       marker, dose, value 1
//   no                              yes          dose, value 1, value 2
//   no                              no (%)       dose, value 1
//
// The marker "C" or "c" makes a control replicate, any other a treated one.
// Fields are separated by commas or line ends; blanks or tabs between two
// fields on a line separate them too, so tab-separated text reads alike.
// A number field that holds no number (an empty one included) cannot be
// read.
//
// Reading is plain parsing: the caller puts each record into the entry
// boxes and passes it through the data sheet's validation.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace zem {

struct TextImportRecord {
    QString marker;       // as read; empty without a control for each dose
    bool control = false; // the marker is "C" or "c"
    QString dose;         // plain number texts
    QString value1;
    QString value2;       // empty for one-value records
};

struct TextImportResult {
    enum class Stop {
        None,            // every field of the file was read into whole records
        EndedInRecord,   // the file ended in the middle of the record
        UnreadableField, // a number field of the record held no number
        EntryLimit,      // the records reached the most a line holds and more follow
    };

    std::vector<TextImportRecord> records; // the records read completely, in file order
    Stop stop = Stop::None;
    // The number, counting from 1, of the record that could not be read
    // (records.size() + 1); 0 when the import did not stop early.
    int stoppedAtRecord = 0;

    // The file could not be read at all (then there are no records):
    // fileMissing for a file that does not exist ("File not found"), or
    // another failure to open or read it.
    bool fileMissing = false;
    std::optional<QString> openError;

    bool stopped() const { return stop != Stop::None; }
};

// Reads the records of a text import file: at most MaxLineEntries of them
// (Stop::EntryLimit when more follow).
TextImportResult readTextImportFile(const QString& path, bool controlPerTreatment, bool twoValues);
TextImportResult parseTextImport(const QByteArray& bytes, bool controlPerTreatment, bool twoValues);

// The message for an import that stopped at a record it could not read.
QString textImportStoppedMessage(int stoppedAtRecord);

} // namespace zem

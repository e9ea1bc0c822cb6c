#pragma once
// The defaults file "zeDef" in the program folder: one line holding the
// twelve line options in their fixed order, in the field syntax of the
// program's own files. New loads it into the New Line dialog; "Save as
// default" (and every OK while "Always use last state as default" is
// ticked) writes it.

#include "linedata/fieldsyntax.h"
#include "linedata/lineoptions.h"

#include <QString>

namespace zem {

// The path of the defaults file: the program folder and "zeDef".
QString defaultsFilePath();

// Appends the twelve options as one statement (the line ends with CR LF).
void writeLineOptions(FieldWriter& writer, const LineOptions& options);
// Reads the twelve options in order. False when the fields run out or one
// is of the wrong kind; reader.error() then says why and `out` is unchanged.
bool readLineOptions(FieldReader& reader, LineOptions& out);

// Why the New Line dialog's controls could not take these options (a data
// type other than 0..2, a tab other than 0 and 1, a check-box value other
// than 0, 1 and 2, an alpha that is not "0.10", "0.05" or "0.01"); empty
// when they can.
QString lineOptionsProblem(const LineOptions& options);

// The defaults file's whole content for these options.
QByteArray defaultsFileContent(const LineOptions& options);

struct DefaultsRead {
    enum Status { Loaded, NoFile, Failed } status = NoFile;
    LineOptions options; // when Loaded
    QString error;       // when Failed
};
// Reads a defaults file. A file that does not exist is NoFile; one that
// cannot be read (also one that is no regular file or is larger than a few
// KB), holds fewer than twelve fields, a field of the wrong kind or a value
// the dialog cannot take is Failed.
DefaultsRead readDefaultsFile(const QString& path);
// The same for the file's bytes (never NoFile).
DefaultsRead parseDefaultsFile(const QByteArray& bytes);

// Writes the defaults file atomically (an earlier file stays as it was when
// the write fails). nullopt on success, the error's text otherwise.
std::optional<QString> writeDefaultsFile(const QString& path, const LineOptions& options);

// The message shown when the defaults cannot be loaded.
QString loadDefaultsErrorMessage();
// The message shown when the defaults cannot be saved, with the error's text.
QString saveDefaultsErrorMessage(const QString& error);

} // namespace zem

#pragma once
// What a name chosen in a save dialog meets before anything is written: a
// name too long for its folder is refused, and a name whose save would
// replace a file is asked about. Every save dialog of the program (data
// files, exported tables, bitmaps, PDF files) goes through both.

#include <QString>

class QWidget;

namespace zem {

// When the name of `path`, as it is written (with its extension), is longer
// than its folder takes, says so in a message box with OK and returns true:
// the caller shows its save dialog again. False when the name fits.
bool refuseTooLongName(QWidget* parent, const QString& path);

// The text of that message, for a name of `bytes` in a folder that takes
// `limit`.
QString tooLongNameText(qint64 bytes, qint64 limit);

// The overwrite question: asked when a save to `path` replaces an existing
// file, naming that file as its folder holds it (Yes/No, stop icon, No the
// default). True when the save goes on: nothing is replaced, or Yes.
bool ConfirmOverwrite(QWidget* parent, const QString& path);

} // namespace zem

#pragma once
// Reading a saved line again into the hidden main window for a comparison,
// exactly as if it had been opened there: the options go into the New Line
// dialog's fields and are applied, the data sheet takes the entries (an
// older file entry by entry through the main window's validation), the
// information sheet is set and the calculation sheet is rebuilt. Nothing is
// shown: a failure sets BatchFailed and BatchMessage ("An error occurred
// while opening " + BatchLineName + LF + the error's text).

#include <QString>

namespace zem {

// Reads the data file at `path` (either version) into the main window.
void LoadLineFile(const QString& path);
// Reads a version-1 data file into the main window.
void LoadVersion1LineFile(const QString& path);

} // namespace zem

#pragma once
// Plain rules of the save dialogs that need no window: the file name
// proposed for a new line, the extension a typed name receives, and whether
// a chosen name is already taken.

#include <QString>

namespace zem {

// The name the save dialog proposes for a line: its treatment name with
// every character a file name cannot hold removed (" | < > * ? : \ /).
// An empty treatment name proposes an empty name.
QString proposedFileName(const QString& treatmentName);

// The name chosen in a save dialog as it is written: a name typed without
// an extension gets the extension of the dialog's file type (the first
// pattern of filter number `filterIndex`, counting from 1, of a filter in
// the program's "Description (*.zem)|*.zem" form), so the program's own
// dialogs list the file; a name with an extension is kept as typed.
// An extension is a dot and up to eight letters and digits, at least one a
// letter, after the name's first character: "Insecticide A" and "Line 0.5"
// get one, "Line A.zem" and "results.txt" keep theirs.
QString withTypeExtension(const QString& path, const QString& filter, int filterIndex = 1);

// Whether the folder of `path` already holds an entry whose name is the
// chosen one, compared without regard to letter case, whatever extension
// (or none) the name has. The overwrite question is asked whenever this
// holds.
bool fileNameTaken(const QString& path);

} // namespace zem

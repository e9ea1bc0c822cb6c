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

// The name chosen in a save dialog as it is written: it ends with the
// extension of the dialog's file type (the patterns of filter number
// `filterIndex`, counting from 1, of a filter in the program's
// "Description (*.zem)|*.zem" form), so the program's own dialogs list the
// file. A name that already ends with it, in any letter case, is kept as
// typed; any other gets the type's first extension, whatever dots it holds:
// "Deltamethrin 2.5EC" becomes "Deltamethrin 2.5EC.zem", "notes.txt" saved
// as a data file "notes.txt.zem", while "Line A.ZEM" stays. A name that ends
// in a dot takes the extension after it ("trial." becomes "trial.zem"); a
// type without an extension of its own ("*.*") adds nothing.
QString withTypeExtension(const QString& path, const QString& filter, int filterIndex = 1);

// Whether the folder of `path` already holds an entry whose name is the
// chosen one, compared without regard to letter case, whatever extension
// (or none) the name has. The overwrite question is asked whenever this
// holds.
bool fileNameTaken(const QString& path);

} // namespace zem

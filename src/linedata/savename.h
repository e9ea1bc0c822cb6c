#pragma once
// Plain rules of the Save command that need no window: the file name
// proposed for a new line, and whether a chosen name is already taken.

#include <QString>

namespace zem {

// The name the save dialog proposes for a line: its treatment name with
// every character a file name cannot hold removed (" | < > * ? : \ /).
// An empty treatment name proposes an empty name.
QString proposedFileName(const QString& treatmentName);

// Whether the folder of `path` already holds an entry whose name is the
// chosen one, compared without regard to letter case, whatever extension
// (or none) the name has. The overwrite question is asked whenever this
// holds.
bool fileNameTaken(const QString& path);

} // namespace zem

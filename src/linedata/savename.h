#pragma once
// Plain rules of the save dialogs that need no window: the file name
// proposed for a new line, the extension a typed name receives, whether a
// chosen name fits its folder, and which file a save under it replaces.

#include <QString>
#include <optional>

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

// The name of the file that a save to `path` replaces, as the folder holds
// it; nullopt when the save makes a new file. The write replaces exactly
// the entry the file system finds under that name: on a file system that
// tells letter cases apart "TWIN.zem" leaves "Twin.zem" alone, while on one
// that does not it replaces "Twin.zem", and that is the name given. A
// symbolic link counts as the file it names (that file is written); a
// folder of that name is never replaced.
std::optional<QString> replacedFileName(const QString& path);

// A chosen name that is longer than its folder takes, in bytes of the file
// system's encoding: the name's length and the folder's limit.
struct NameLength {
    qint64 bytes = 0;
    qint64 limit = 0;
};

// The length of the name of `path` against the limit of its folder; nullopt
// when the name fits (or the folder is not there to ask).
std::optional<NameLength> nameTooLong(const QString& path);

} // namespace zem

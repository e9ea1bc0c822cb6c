#pragma once
// The limits of the readers of outside input (data files of both layouts,
// the defaults file, text import files). Each is checked before anything is
// set aside for what a file announces; a file beyond one is refused with the
// reader's error and the program stays usable.

#include <QString>
#include <QtGlobal>

namespace zem {

// Data files, version-1 files and text import files: far above anything the
// program writes or reads sensibly (32,765 entries of seven short cells take
// a few MB).
inline constexpr qint64 MaxLineFileBytes = 64 * 1024 * 1024;

// The defaults file holds one line of twelve options.
inline constexpr qint64 MaxDefaultsFileBytes = 8 * 1024;

// The most entries a line can hold: a data file stores the sheet's row
// count (header and input row included) as a 16-bit number, 32,767 at most.
inline constexpr int MaxLineEntries = 32765;

// The message of an import (text, worksheet, version-1 file) that stops at
// that limit; the entries before it stay.
inline QString entryLimitMessage()
{
    return QStringLiteral("Zem Line stopped importing here: a line holds at most 32,765 entries,\n"
                          "the most a data file can store. The entries imported so far are kept.");
}

// Non-empty cells of one block of a version-1 file: the replicates of a full
// line twice over, with the rows above the values, and room to spare.
inline constexpr qint64 MaxVersion1BlockCells = 1024 * 1024;

} // namespace zem

#pragma once
// Writing a file atomically: into a temporary file in the target's folder,
// then renamed over the target, so that a failed save leaves the earlier
// file as it was.
//
// QSaveFile alone is not enough: its commit() flushes the last buffered
// piece while closing and (in Qt 6.4) renames the file even when that flush
// failed, so a full disk replaced the earlier file by a cut one and reported
// success. Every write here is checked, the buffer is flushed and the bytes
// are synced to the disk before the rename; any failure cancels the write.
// The error's text is the system's reason ("No space left on device",
// "Read-only file system"), never "Unknown error".

#include <QByteArray>
#include <QString>
#include <optional>

class QSaveFile;

namespace zem {

// Opens `file` for writing; the error's text on failure.
std::optional<QString> openSaveFile(QSaveFile& file);

// Ends a QSaveFile opened for writing: checks that every write went through,
// flushes, syncs and renames it over its target. On any failure the
// temporary file is removed (the earlier file stays) and the error's text
// is returned.
std::optional<QString> commitSaveFile(QSaveFile& file);

// Writes the bytes into `path` atomically. nullopt on success, the error's
// text on failure (the earlier file then stays as it was).
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace zem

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
#include <QSaveFile>
#include <QString>
#include <optional>

namespace zem {

// The file a save writes into. A write either goes through whole or fails:
// the system may take only part of a piece (a disk that fills up takes what
// still fits and reports no error), and a writer that does not look at the
// count, such as the PDF writer, would then drop the rest and go on. Here
// the rest is written at once; when the system refuses it, the write fails,
// the reason is kept and every later write fails too, so the commit cancels
// and the earlier file stays.
class SaveFile : public QSaveFile {
public:
    explicit SaveFile(const QString& name);
    ~SaveFile() override;

    // The system's reason of the first failed write; nullopt while every
    // write went through.
    std::optional<QString> failure() const { return m_failure; }

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    std::optional<QString> m_failure;
};

// Opens `file` for writing; the error's text on failure.
std::optional<QString> openSaveFile(SaveFile& file);

// Ends a SaveFile opened for writing: checks that every write went through,
// flushes, syncs and renames it over its target. On any failure the
// temporary file is removed (the earlier file stays) and the error's text
// is returned.
std::optional<QString> commitSaveFile(SaveFile& file);

// Writes the bytes into `path` atomically. nullopt on success, the error's
// text on failure (the earlier file then stays as it was).
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace zem

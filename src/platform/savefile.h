#pragma once
// Writing a file atomically: into a temporary file in the target's folder,
// then renamed over the target, so that a failed save leaves the earlier
// file as it was.
//
// Every write is checked, the buffer is flushed and the bytes are synced to
// the disk before the rename; any failure cancels the write. The error's
// text is the system's reason ("No space left on device", "Read-only file
// system"), never "Unknown error".
//
// The temporary file's name does not grow with the target's: it is short
// and of a fixed length, so a file whose name fills the folder's limit is
// saved over as often as it was saved (a name made of the target's and a
// few more characters would be too long for the folder). Where the file
// system can hold a file without a name until it is complete, the file has
// none until the commit, and the commit names it and renames it over the
// target one right after the other, with nothing that waits on the disk
// between them: a save cut short by a kill leaves nothing behind, unless
// the kill falls within those two calls themselves (some tens of
// microseconds; no call gives a file without a name the name of an
// existing file in one step). Where the file system cannot, the file is
// named from the start: a save that fails removes it, a kill leaves it.
//
// The folder is synced before the temporary file is named, so that a folder
// that cannot be synced fails the save while the earlier file is still
// whole, and again after the rename, so that the new name survives a crash
// of the machine. A failure of the sync after the rename no longer fails the
// save: the earlier file has already been replaced by the new one, which is
// complete and in place, so "the earlier file stays" could not be kept.

#include <QByteArray>
#include <QFile>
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
//
// open() takes WriteOnly and makes the temporary file; commitSaveFile()
// puts it in the target's place; cancelWriting() (and the destructor of a
// file never committed) removes it.
class SaveFile : public QFile {
public:
    explicit SaveFile(const QString& name);
    ~SaveFile() override;

    bool open(OpenMode mode) override;
    // Drops what was written; the target stays as it was.
    void cancelWriting();

    // The file the save replaces or makes (a symbolic link is followed to
    // the file it names).
    QString targetName() const { return m_target; }

    // The system's reason of the first failed write; nullopt while every
    // write went through.
    std::optional<QString> failure() const { return m_failure; }
    // The system's reason when open() failed.
    QString openError() const { return m_openError; }

    // Puts the written file in the target's place; the error's text when
    // the earlier file stays.
    std::optional<QString> commit();

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    void release();

    QString m_target;
    QString m_openError;
    std::optional<QString> m_failure;
    int m_folder = -1;     // the target's folder, open while a write is under way
    int m_fd = -1;         // the temporary file
    QByteArray m_tempName; // its name in the folder; empty while it has none
    QByteArray m_name;     // the target's name in the folder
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

// The call that syncs a folder, given its open descriptor (fsync). Tests put
// another in its place to see when a save syncs the folder and what a
// failing sync does; the one replaced is returned.
using FolderSync = int (*)(int folder);
FolderSync replaceFolderSync(FolderSync sync);

} // namespace zem

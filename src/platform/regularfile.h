#pragma once
// Reading a file that comes from outside the program, whole and bounded.
//
// Only a regular file is read: a folder, a device (such as /dev/zero, also
// behind a link), a named pipe or a socket is refused before a byte is read,
// so a reader can neither block on a pipe nor stream without end. The file
// is read in chunks up to the cap plus one byte, so nothing is set aside for
// a size the file does not have, and a file larger than the cap (also one
// that grows while it is read) is refused.

#include <QByteArray>
#include <QString>
#include <optional>

namespace zem {

struct FileReadError {
    enum Kind {
        NotFound,   // no file at the path
        NotRegular, // a folder, a device, a pipe or a socket
        TooLarge,   // more bytes than the cap
        System,     // the system refused to open or read it
    };
    Kind kind = System;
    QString text; // the error's text, for the reader's message
};

// The text given for a path that is not a regular file.
QString notRegularFileText();

// The file's bytes, at most maxBytes of them; nullopt with the error
// otherwise. The texts are "File not found", notRegularFileText(),
// tooLargeText, or the system's reason.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, const QString& tooLargeText,
                                          FileReadError& error);

// Whether the path names a regular file (links followed).
bool isRegularFile(const QString& path);

} // namespace zem

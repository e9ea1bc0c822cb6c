#pragma once
// The save steps shared by every export of the results windows (tables as
// text, graph as bitmap, and the comparison's own two saves): the save
// dialog loop with the program's overwrite question, and the atomic write
// with the program's save error message.

#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

namespace zem {

// The file chosen in the save dialog.
struct SavePath {
    QString path;   // the full name as chosen, ending with the type's extension
    QString title;  // the name without its folder
    QString folder; // the folder, with its closing separator
};

// The save dialog with `dialogTitle` and `filter` (the program's
// "Description (*.x)|*.x" form), no name proposed. A name that does not end
// with the filter's extension gets it (withTypeExtension). A final name too
// long for its folder is refused with a message, and the dialog opens again
// with an empty name; when a save under the final name replaces a file,
// ConfirmOverwrite asks, and No opens the dialog again the same way.
// nullopt when the user cancels the dialog (nothing shown, nothing written).
std::optional<SavePath> AskSavePath(QWidget* parent, const QString& dialogTitle, const QString& filter);

// The name of the PDF file that takes a Print press's pages where the
// system has no printer: the save dialog "Print to PDF file" with the
// overwrite question, as every other save. nullopt when cancelled.
std::optional<QString> AskPdfPath(QWidget* parent);

// "An error occurred while saving this file." LF and the error's text.
QString exportSaveErrorText(const QString& error);

// Writes `bytes` into `path` atomically (the earlier file stays as it was
// when the write fails). On failure shows the save error message with an OK
// button and returns false.
bool writeExportFile(QWidget* parent, const QString& path, const QByteArray& bytes);

} // namespace zem

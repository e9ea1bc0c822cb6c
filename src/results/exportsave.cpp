/*
 * Shared save steps for exports: AskSavePath repeats the save dialog until a name passes the
 * length and overwrite checks or the user cancels, AskPdfPath keeps only its path, and
 * writeExportFile writes atomically, showing the save error text on failure.
 */
#include "results/exportsave.h"

#include "linedata/savename.h"
#include "linedata/savequestions.h"
#include "platform/prompts.h"
#include "platform/savefile.h"
#include "shared/records.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zem {

std::optional<SavePath> AskSavePath(QWidget* parent, const QString& dialogTitle, const QString& filter)
{
    for (;;) {
        // Set afresh at every opening: nothing of an earlier choice is proposed.
        FileDialogRequest request;
        request.title = dialogTitle;
        request.filter = filter;
        request.fileName = QString();
        if (!prompts().saveFile(parent, request))
            return std::nullopt;
        SavePath chosen;
        chosen.path = withTypeExtension(request.fileName, filter, request.filterIndex);
        chosen.title = QFileInfo(chosen.path).fileName();
        // The folder is the path before the file name, keeping its separator: "/tmp/a.txt" gives
        // "a.txt" and "/tmp/".
        chosen.folder = chosen.path.left(chosen.path.size() - chosen.title.size());
        // Both checks see the name with the filter's extension already added.
        if (refuseTooLongName(parent, chosen.path))
            continue;
        if (ConfirmOverwrite(parent, chosen.path))
            return chosen;
    }
}

std::optional<QString> AskPdfPath(QWidget* parent)
{
    const auto chosen = AskSavePath(parent, u"Print to PDF file"_s, u"PDF files (*.pdf)|*.pdf"_s);
    if (!chosen)
        return std::nullopt;
    return chosen->path;
}

QString exportSaveErrorText(const QString& error)
{
    return u"An error occurred while saving this file.\n"_s + error;
}

bool writeExportFile(QWidget* parent, const QString& path, const QByteArray& bytes)
{
    // writeFileAtomically gives an error text on failure and nothing on success.
    if (const auto error = writeFileAtomically(path, bytes)) {
        showMessage(parent, exportSaveErrorText(*error));
        return false;
    }
    return true;
}

} // namespace zem

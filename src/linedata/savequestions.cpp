/*
 * Checks a name chosen in a save dialog before anything is written. refuseTooLongName compares the
 * name's byte length with its folder's limit through nameTooLong and shows a message when it does
 * not fit. ConfirmOverwrite learns from replacedFileName which existing file the save would
 * replace and asks Yes or No about it, with No preselected so that Enter keeps the file.
 */
#include "linedata/savequestions.h"

#include "linedata/savename.h"
#include "platform/prompts.h"
#include "shared/records.h"

using namespace Qt::StringLiterals;

namespace zem {

QString tooLongNameText(qint64 bytes, qint64 limit)
{
    return u"This file name is too long for its folder: with its extension it takes %1 bytes, "
           u"and the folder holds names of at most %2 bytes.\nPlease choose a shorter name."_s.arg(bytes).arg(limit);
}

bool refuseTooLongName(QWidget* parent, const QString& path)
{
    const auto length = nameTooLong(path);
    if (!length)
        return false;
    showMessage(parent, tooLongNameText(length->bytes, length->limit), Icon::Exclamation);
    return true;
}

bool ConfirmOverwrite(QWidget* parent, const QString& path)
{
    const auto replaced = replacedFileName(path);
    // A nullopt means the save makes a new file, so no question is asked.
    if (!replaced)
        return true;
    const QString& quote = shared().appSettings.QuoteChar;
    const Answer answer = prompts().messageWithDefault(
        parent,
        u"File with the same name "_s + quote + *replaced + quote
            + u" already exist.\nDo you want to replace the existing file?"_s,
        Buttons::YesNo, Icon::Critical, QString(), Answer::No);
    return answer == Answer::Yes;
}

} // namespace zem

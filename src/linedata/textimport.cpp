#include "linedata/textimport.h"

#include "linedata/fieldsyntax.h"
#include "linedata/readerlimits.h"
#include "platform/numbertext.h"

#include <QFile>

namespace zem {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isSeparator(QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// The text with every run of blanks or tabs that stands between two fields
// of a line turned into a comma; quoted texts are left as they are, and so
// are blanks next to a comma or a line end (the field reader drops them).
QString blanksAsSeparators(const QString& text)
{
    const qsizetype n = text.size();
    const QChar* chars = text.constData();
    // A text without blanks or tabs stands as it is.
    qsizetype first = 0;
    while (first < n && !isBlank(chars[first]))
        ++first;
    if (first >= n)
        return text;
    QString out;
    out.reserve(n);
    bool atFieldStart = true;
    qsizetype i = 0;
    // Copies the characters from i to `end` in one piece.
    const auto take = [&](qsizetype end) {
        out.append(chars + i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = chars[i];
        if (isBlank(c)) {
            qsizetype end = i;
            while (end < n && isBlank(chars[end]))
                ++end;
            if (atFieldStart || end >= n || isSeparator(chars[end])) {
                take(end);
            } else {
                out += QLatin1Char(',');
                atFieldStart = true;
                i = end;
            }
            continue;
        }
        if (isSeparator(c)) {
            out += c;
            atFieldStart = true;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (c == QLatin1Char('"') && atFieldStart) {
            // A quoted text, to its closing quote (a doubled quote stays in it).
            for (;;) {
                while (end < n && chars[end] != QLatin1Char('"'))
                    ++end;
                if (end >= n)
                    break;
                ++end;
                if (end < n && chars[end] == QLatin1Char('"')) {
                    ++end;
                    continue;
                }
                break;
            }
        } else {
            // The rest of a field: up to the next blank or separator.
            while (end < n && !isBlank(chars[end]) && !isSeparator(chars[end]))
                ++end;
        }
        take(end);
        atFieldStart = false;
    }
    return out;
}

TextImportResult openFailure(const QString& error, bool missing = false)
{
    TextImportResult r;
    r.fileMissing = missing;
    r.openError = error;
    return r;
}

} // namespace

TextImportResult parseTextImport(const QByteArray& bytes, bool controlPerTreatment, bool twoValues)
{
    TextImportResult result;
    FieldReader in(blanksAsSeparators(decodeFileText(bytes)));

    // Reads the next number field; nullopt with the reason when it cannot.
    TextImportResult::Stop reason = TextImportResult::Stop::None;
    const auto number = [&](QString& out) {
        const auto field = in.nextView();
        if (!field) {
            reason = TextImportResult::Stop::EndedInRecord;
            return false;
        }
        const auto value = readNumber(*field);
        if (!value) {
            reason = TextImportResult::Stop::UnreadableField;
            return false;
        }
        out = plainText(*value);
        return true;
    };

    while (!in.atEnd()) {
        if (result.records.size() >= static_cast<size_t>(MaxLineEntries)) {
            result.stop = TextImportResult::Stop::EntryLimit;
            result.stoppedAtRecord = MaxLineEntries + 1;
            break;
        }
        TextImportRecord record;
        bool ok = true;
        if (controlPerTreatment) {
            const auto marker = in.next();
            record.marker = marker.value_or(QString());
            const QString m = record.marker.trimmed();
            record.control = m == QStringLiteral("C") || m == QStringLiteral("c");
        }
        ok = number(record.dose) && number(record.value1) && (!twoValues || number(record.value2));
        if (!ok) {
            result.stop = reason;
            result.stoppedAtRecord = static_cast<int>(result.records.size()) + 1;
            break;
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

TextImportResult readTextImportFile(const QString& path, bool controlPerTreatment, bool twoValues)
{
    if (!QFile::exists(path))
        return openFailure(QStringLiteral("File not found"), true);
    QString error;
    const auto bytes = readWholeFile(path, MaxLineFileBytes, QStringLiteral("The file is too large to be imported."), error);
    if (!bytes)
        return openFailure(error);
    return parseTextImport(*bytes, controlPerTreatment, twoValues);
}

QString textImportStoppedMessage(int stoppedAtRecord)
{
    return QStringLiteral("Zem Line stopped importing at record ") + QString::number(stoppedAtRecord) +
           QStringLiteral(": it could not be read.");
}

} // namespace zem

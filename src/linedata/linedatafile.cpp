/*
 * Writes and reads line data files. On writing, sheetToStore fixes the columns of an empty sheet,
 * and lineDataFileProblem checks the values with the same rules parseLineDataFile applies.
 * lineDataFileBytes then builds the text with FieldWriter, and the result is checked against
 * MaxLineFileBytes before writeFileAtomically. On reading, readWholeFile caps the size, and
 * parseLineDataFile reads the fields in the order they were written, checking ranges and counts
 * before it reserves anything. storedSheetOf and fillDataSheet move a sheet between the Grid and
 * StoredSheet.
 */
#include "linedatafile.h"

#include "linedata/defaultsfile.h"
#include "linedata/fieldsyntax.h"
#include "linedata/readerlimits.h"
#include "linedata/datasheet.h"
#include "platform/grid.h"
#include "platform/savefile.h"

#include <QFile>
#include <QSet>

namespace zem {

namespace {

// The strings must match exactly, so "0.1" or " 0.05" are refused.
bool isAlphaText(const QString& t)
{
    return t == QLatin1String("0.10") || t == QLatin1String("0.05") || t == QLatin1String("0.01");
}

LineDataReadResult failed(const QString& error)
{
    LineDataReadResult r;
    r.status = LineDataReadResult::Failed;
    r.error = error;
    return r;
}

} // namespace

QByteArray lineDataFileBytes(const LineOptions& o, const StoredSheet& sheet, const InfoSheet& info)
{
    using T = FieldWriter;
    FieldWriter w;
    // The version, 2, then five empty reserved texts, which the reader reads and discards.
    w.statement({T::integerItem(2), T::textItem(QString()), T::textItem(QString()), T::textItem(QString()),
                 T::textItem(QString()), T::textItem(QString())});
    // The order and kinds of these twelve items must match the chain of readInteger and readText
    // calls in parseLineDataFile.
    w.statement({T::integerItem(o.InputDataType), T::integerItem(o.UnitsMode), T::textItem(o.Unit1),
                 T::textItem(o.Unit2), T::integerItem(o.FactorChoice), T::textItem(o.FactorType),
                 T::textItem(o.Abbreviation), T::textItem(o.CustomUnit), T::integerItem(o.ControlEachTreatment),
                 T::textItem(o.Alpha), T::integerItem(o.ReplicatesWeighting), T::integerItem(o.AlwaysUseLastState)});
    w.statement({T::integerItem(sheet.rows), T::integerItem(sheet.cols)});
    // Cells are single items, not statements, so they continue the fourth line until the
    // information statement ends it. A short row is padded with empty texts, so each row writes
    // exactly cols items.
    for (const QStringList& row : sheet.entries)
        for (int c = 0; c < sheet.cols; ++c)
            w.item(T::textItem(c < row.size() ? row.at(c) : QString()));
    w.statement({T::textItem(info.TreatmentName), T::textItem(info.TreatedTarget), T::textItem(info.ExperimentDate),
                 T::textItem(info.MoreInformation)});
    return w.utf8();
}

StoredSheet sheetToStore(const LineOptions& options, StoredSheet sheet)
{
    // Only a sheet with just its header and input row (2 rows, no entries) is changed. For
    // example, a cleared sheet of 3 columns is stored with dataSheetColumns(options.InputDataType)
    // columns.
    if (sheet.entries.isEmpty() && sheet.rows == 2)
        sheet.cols = dataSheetColumns(options.InputDataType);
    return sheet;
}

QString lineDataFileProblem(const LineOptions& options, const StoredSheet& sheet, const InfoSheet&)
{
    // The options go back into the New Line dialog's controls.
    const QString optionsProblem = lineOptionsProblem(options);
    if (!optionsProblem.isEmpty())
        return optionsProblem;
    // parseLineDataFile reads the factor as a 16-bit integer, so a value outside this range could
    // not be read back.
    if (options.FactorChoice < -32768 || options.FactorChoice > 32767)
        return QStringLiteral("Invalid property value: factor %1").arg(options.FactorChoice);
    // The reader takes the counts as 16-bit numbers, and the sheet's columns
    // must be those of its data type.
    if (sheet.rows > 32767)
        return QStringLiteral("The sheet is too large to be stored in a data file.");
    // A sheet needs its header and input row, plus one entry per other row; for example, 5 rows
    // need 3 entries.
    if (sheet.rows < 2 || sheet.entries.size() != sheet.rows - 2)
        return QStringLiteral("The sheet has %1 rows for %2 entries.").arg(sheet.rows).arg(sheet.entries.size());
    if (sheet.cols != dataSheetColumns(options.InputDataType))
        return QStringLiteral("The sheet has %1 columns where its input data type has %2.")
            .arg(sheet.cols)
            .arg(dataSheetColumns(options.InputDataType));
    for (const QStringList& row : sheet.entries)
        if (row.size() != sheet.cols)
            return QStringLiteral("A row of the sheet has %1 cells where the sheet has %2 columns.")
                .arg(row.size())
                .arg(sheet.cols);
    return QString();
}

std::optional<QString> writeLineDataFile(const QString& path, const LineOptions& options, const StoredSheet& sheet,
                                         const InfoSheet& info)
{
    const StoredSheet stored = sheetToStore(options, sheet);
    const QString problem = lineDataFileProblem(options, stored, info);
    if (!problem.isEmpty())
        return problem;
    // The size can only be known after the text is built. The existing file stays untouched when
    // this or an earlier check fails.
    const QByteArray bytes = lineDataFileBytes(options, stored, info);
    // The reader refuses a larger file (a pasted text of that size in the
    // information sheet would make one).
    if (bytes.size() > MaxLineFileBytes)
        return QStringLiteral("The line is too large to be stored in a data file.");
    return writeFileAtomically(path, bytes);
}

std::optional<QString> WriteLineDataFile(const QString& path, const LineOptions& options, const Grid& dataSheet,
                                         const InfoSheet& info)
{
    return writeLineDataFile(path, options, storedSheetOf(dataSheet), info);
}

LineDataReadResult parseLineDataFile(const QByteArray& bytes)
{
    FieldReader in(decodeFileText(bytes));
    LineDataReadResult result;
    LineDataFile& f = result.file;
    auto fail = [&]() { return failed(in.error()); };

    // Any 16-bit version is accepted. Version 1 stops here with everything else left at its
    // defaults, and every other version is read with the current layout.
    if (!in.readInteger(f.version, -32768, 32767))
        return fail();
    if (f.version == 1) {
        result.status = LineDataReadResult::OlderVersion;
        return result;
    }
    QString reserved;
    for (int i = 0; i < 5; ++i)
        if (!in.readText(reserved))
            return fail();

    LineOptions& o = f.options;
    if (!in.readInteger(o.InputDataType, 0, 2) || !in.readInteger(o.UnitsMode, 0, 1) || !in.readText(o.Unit1)
        || !in.readText(o.Unit2) || !in.readInteger(o.FactorChoice, -32768, 32767) || !in.readText(o.FactorType)
        || !in.readText(o.Abbreviation) || !in.readText(o.CustomUnit)
        || !in.readInteger(o.ControlEachTreatment, 0, 2) || !in.readText(o.Alpha))
        return fail();
    if (!isAlphaText(o.Alpha))
        return failed(QStringLiteral("The file holds an alpha level the program does not know (\"%1\").")
                          .arg(o.Alpha.left(20)));
    if (!in.readInteger(o.ReplicatesWeighting, 0, 2) || !in.readInteger(o.AlwaysUseLastState, 0, 2))
        return fail();

    StoredSheet& s = f.sheet;
    if (!in.readInteger(s.rows, -32768, 32767) || !in.readInteger(s.cols, -32768, 32767))
        return fail();
    // A row count up to 32767 times a column count fixed by the data type cannot overflow a
    // qsizetype.
    if (s.rows < 2)
        return failed(QStringLiteral("The file's sheet has %1 rows; a sheet has at least 2.").arg(s.rows));
    if (s.cols != dataSheetColumns(o.InputDataType))
        return failed(QStringLiteral("The file's sheet has %1 columns where its input data type has %2.")
                          .arg(s.cols)
                          .arg(dataSheetColumns(o.InputDataType)));

    // Every announced cell and the four information texts must be there
    // before anything is set aside for them.
    const qsizetype cells = qsizetype(s.rows - 2) * s.cols;
    // Checks that every cell and the four information texts are present before reserve(). A file
    // that announces many rows but holds few cells fails here without allocating room for them.
    if (in.countRemaining(static_cast<int>(cells) + 4) < cells + 4)
        return failed(fileEndsEarlyError());

    // Equal cells share one text: the markers, the doses and sort keys of
    // the replicates, the totals repeat all through a sheet.
    QSet<QString> texts;
    // Row r of the grid is entry r - 1; the loop makes rows - 2 entries.
    s.entries.reserve(s.rows - 2);
    for (int r = 1; r <= s.rows - 2; ++r) {
        QStringList row;
        row.reserve(s.cols);
        for (int c = 0; c < s.cols; ++c) {
            QString cell;
            if (!in.readText(cell))
                return fail();
            const auto seen = texts.constFind(cell);
            // Assigning the stored QString makes this cell share its data (Qt's implicit sharing),
            // so repeated values take memory once.
            if (seen != texts.cend())
                cell = *seen;
            else
                texts.insert(cell);
            row.append(cell);
        }
        s.entries.append(row);
    }
    if (!in.readText(f.info.TreatmentName) || !in.readText(f.info.TreatedTarget)
        || !in.readText(f.info.ExperimentDate) || !in.readText(f.info.MoreInformation))
        return fail();
    // Anything after the information sheet is ignored.
    result.status = LineDataReadResult::Ok;
    return result;
}

LineDataReadResult readLineDataFile(const QString& path)
{
    QString error;
    // Returns no bytes and fills error when the file cannot be read or goes over MaxLineFileBytes;
    // the given text is the message used for the size case.
    const auto bytes = readWholeFile(path, MaxLineFileBytes,
                                     QStringLiteral("The file is too large to be a Zem Line data file."), error);
    if (!bytes)
        return failed(error);
    return parseLineDataFile(*bytes);
}

QString OlderVersionNotice(const QString& fileTitle)
{
    // The file title is wrapped in the quote character from the shared settings.
    const QString& q = shared().appSettings.QuoteChar;
    return q + fileTitle + q + QStringLiteral(" file belongs to older version.\n")
        + QStringLiteral("When you save this file, it'll be saved according to current version format.\n")
        + QStringLiteral("So it'll not be accessible by the older version.");
}

StoredSheet storedSheetOf(const Grid& dataSheet)
{
    StoredSheet s;
    s.rows = dataSheet.rows();
    s.cols = dataSheet.cols();
    // Row 0 is the header and row rows - 1 is the input row; only the rows between them are
    // copied.
    for (int r = 1; r <= s.rows - 2; ++r) {
        QStringList row;
        row.reserve(s.cols);
        for (int c = 0; c < s.cols; ++c)
            row.append(dataSheet.textMatrix(r, c));
        s.entries.append(row);
    }
    return s;
}

void fillDataSheet(Grid& dataSheet, StoredSheet sheet, const QColor& defaultBack)
{
    // The counts are set before any cell is written, so every setTextMatrix below falls inside the
    // grid.
    dataSheet.setRows(sheet.rows);
    dataSheet.setCols(sheet.cols);
    {
        // The cells written in one go, the sheet told once at the end.
        const Grid::Batch batch(dataSheet);
        // The loop runs up to the input row. That row has no stored entry and gets empty cells;
        // for example, with 4 rows, rows 1 and 2 take entries 0 and 1 and row 3 is cleared.
        for (int r = 1; r < sheet.rows; ++r) {
            const bool stored = r - 1 < sheet.entries.size();
            const QStringList empty;
            const QStringList& cells = stored ? sheet.entries.at(r - 1) : empty;
            for (int c = 0; c < sheet.cols; ++c)
                dataSheet.setTextMatrix(r, c, c < cells.size() ? cells.at(c) : QString());
            // A row marked "C" in column 0 has columns 2 onward shaded as control cells; every
            // other row gets defaultBack.
            const bool control = dataSheet.textMatrix(r, 0) == QLatin1String("C");
            for (int c = 2; c < sheet.cols; ++c)
                dataSheet.setCellBackColor(r, c, control ? controlCellColor() : defaultBack);
            if (stored)
                sheet.entries[r - 1] = QStringList();
        }
    }
    // Column 2 becomes current only when the sheet has that column.
    if (sheet.cols > 2)
        dataSheet.setCol(2);
}

} // namespace zem

#include "linedata/version1file.h"

#include "linedata/fieldsyntax.h"
#include "platform/numbertext.h"

#include <QFile>
#include <algorithm>

namespace zem {

namespace {

constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

QString typeMismatch() { return QStringLiteral("Type mismatch"); }
QString invalidCount() { return QStringLiteral("Invalid property value"); }

Version1ReadResult failed(const QString& error)
{
    Version1ReadResult r;
    r.error = error;
    return r;
}

// Reads an ignored field of any type.
bool skipField(FieldReader& in, QString& error)
{
    if (in.next())
        return true;
    error = fileEndsEarlyError();
    return false;
}

// Reads a block of (lastRow + 1) x (lastCol + 1) texts. The counts are
// checked against the 16-bit range and against the fields the file still
// holds before the block is made.
bool readBlock(FieldReader& in, int lastRow, int lastCol, TextBlock& block, QString& error)
{
    if (lastRow < 0 || lastCol < 0) {
        error = invalidCount();
        return false;
    }
    const qint64 rows = qint64(lastRow) + 1;
    const qint64 cols = qint64(lastCol) + 1;
    const qint64 cells = rows * cols; // at most 32768 * 32768, within an int
    if (in.countRemaining(static_cast<int>(cells)) < cells) {
        error = fileEndsEarlyError();
        return false;
    }
    block = TextBlock(static_cast<int>(rows), static_cast<int>(cols));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            QString text;
            if (!in.readText(text)) {
                error = in.error();
                return false;
            }
            block.set(r, c, text);
        }
    }
    return true;
}

} // namespace

TextBlock::TextBlock(int rows, int cols)
    : m_rows(rows > 0 && cols > 0 ? rows : 0)
    , m_cols(rows > 0 && cols > 0 ? cols : 0)
{
    m_cells.resize(qsizetype(m_rows) * m_cols);
}

QString TextBlock::at(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return QString();
    return m_cells.at(qsizetype(row) * m_cols + col);
}

void TextBlock::set(int row, int col, const QString& text)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return;
    m_cells[qsizetype(row) * m_cols + col] = text;
}

bool isVersion1Header(const QString& firstField)
{
    const auto number = readNumber(firstField);
    return number && *number == 1.0;
}

Version1ReadResult parseVersion1File(const QByteArray& bytes)
{
    FieldReader in(decodeFileText(bytes));
    Version1File f;
    Version1Options& o = f.options;
    QString error;

    // Header: the version, then five integers that are not used.
    QString version;
    if (!in.readText(version))
        return failed(in.error());
    if (!isVersion1Header(version))
        return failed(typeMismatch());
    for (int i = 0; i < 5; ++i) {
        if (!skipField(in, error))
            return failed(error);
    }

    // The 22 option fields.
    const auto readInt = [&in](int& out) { return in.readInt16(out); };
    const auto readText = [&in](QString& out) { return in.readText(out); };
    const bool optionsRead = readInt(o.InputDataType)     // 1
        && readText(o.Unit1)                              // 2
        && skipField(in, error)                           // 3
        && readText(o.Unit2)                              // 4
        && readInt(o.FactorCode)                          // 5
        && skipField(in, error)                           // 6
        && skipField(in, error)                           // 7
        && readInt(o.TreatedLastRow)                      // 8
        && readInt(o.TreatedLastColumn)                   // 9
        && skipField(in, error)                           // 10
        && readText(o.FactorType)                         // 11
        && readText(o.Abbreviation)                       // 12
        && readText(o.CustomUnit)                         // 13
        && readInt(o.ControlEachTreatment)                // 14
        && readText(o.Alpha)                              // 15
        && skipField(in, error) && skipField(in, error)   // 16, 17
        && readInt(o.ReplicatesWeighting)                 // 18
        && skipField(in, error) && skipField(in, error)   // 19, 20
        && skipField(in, error) && skipField(in, error);  // 21, 22
    if (!optionsRead)
        return failed(error.isEmpty() ? in.error() : error);

    if (!readBlock(in, o.TreatedLastRow, o.TreatedLastColumn, f.treated, error))
        return failed(error);
    int controlLastRow = 0;
    int controlLastColumn = 0;
    if (!in.readInt16(controlLastRow) || !in.readInt16(controlLastColumn))
        return failed(in.error());
    if (!readBlock(in, controlLastRow, controlLastColumn, f.control, error))
        return failed(error);

    if (!in.readText(f.info.TreatmentName) || !in.readText(f.info.TreatedTarget) ||
        !in.readText(f.info.ExperimentDate) || !in.readText(f.info.MoreInformation))
        return failed(in.error());

    Version1ReadResult result;
    result.file = std::move(f);
    return result;
}

Version1ReadResult readVersion1File(const QString& path)
{
    QString error;
    const auto bytes = readWholeFile(path, kMaxFileSize,
                                     QStringLiteral("The file is too large to be a Zem Line data file."), error);
    if (!bytes)
        return failed(error);
    return parseVersion1File(*bytes);
}

Version1Conversion version1Entries(const TextBlock& block, int firstRow, bool twoValues)
{
    Version1Conversion result;
    const auto isEmpty = [](const QString& text) { return text.trimmed().isEmpty(); };
    for (int j = 0; j < block.cols(); j += 2) {
        const QString doseCell = block.at(0, j);
        if (isEmpty(doseCell))
            continue;
        QString dose;
        if (doseCell.trimmed().compare(QStringLiteral("control"), Qt::CaseInsensitive) == 0) {
            dose = QStringLiteral("0");
        } else if (const auto number = readNumber(doseCell)) {
            dose = plainText(*number);
        } else {
            result.error = typeMismatch();
            return result;
        }
        for (int i = std::max(firstRow, 1); i < block.rows(); ++i) {
            const QString first = block.at(i, j);
            if (isEmpty(first))
                continue;
            Version1Entry entry;
            entry.dose = dose;
            entry.row = i;
            entry.column = j;
            const auto value1 = readNumber(first);
            if (!value1) {
                result.error = typeMismatch();
                return result;
            }
            entry.value1 = plainText(*value1);
            // The second column of the last pair of a block with an odd
            // column count is not there: at() gives an empty text for it.
            const QString second = block.at(i, j + 1);
            if (!isEmpty(second)) {
                if (const auto value2 = readNumber(second)) {
                    entry.value2 = plainText(*value2);
                } else if (twoValues) {
                    result.error = typeMismatch();
                    return result;
                }
            }
            result.entries.push_back(entry);
        }
    }
    return result;
}

} // namespace zem

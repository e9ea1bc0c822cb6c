/*
 * Reads the version 1 line data file: a stream of fields that holds a header, 22 option fields, a
 * treated block, the control block's size and block, and four information texts. parseVersion1File
 * reads them strictly in that order and stops at the first field that fails. Blocks go into
 * TextBlock, which stores only the filled cells, sorted by cell index, over one shared text
 * buffer. version1Entries turns a block into dose and value entries, and version1KeptEntries runs
 * those entries through checkBulkEntry to count the ones a line would accept. version1LineOptions
 * copies the read options over the current ones.
 */
#include "linedata/version1file.h"

#include "linedata/fieldsyntax.h"
#include "linedata/readerlimits.h"
#include "platform/numbertext.h"

#include <algorithm>

namespace zem {

namespace {

// The error texts given for an unreadable field or header and for an impossible block size.
QString typeMismatch() { return QStringLiteral("Type mismatch"); }
QString invalidCount() { return QStringLiteral("Invalid property value"); }

// A result that holds only the error, without a file.
Version1ReadResult failed(const QString& error)
{
    Version1ReadResult r;
    r.error = error;
    return r;
}

// Reads an ignored field of any type.
bool skipField(FieldReader& in, QString& error)
{
    // next() gives no field once the text is used up.
    if (in.next())
        return true;
    error = fileEndsEarlyError();
    return false;
}

// Reads a block of (lastRow + 1) x (lastCol + 1) texts. The counts are
// checked against the 16-bit range and against the fields the file still
// holds before the block is made; the block keeps only its filled cells,
// and at most MaxVersion1BlockCells of them.
bool readBlock(FieldReader& in, int lastRow, int lastCol, TextBlock& block, QString& error)
{
    // A last index of -1 or less would give a block with no rows or columns, so it is refused.
    if (lastRow < 0 || lastCol < 0) {
        error = invalidCount();
        return false;
    }
    const qint64 rows = qint64(lastRow) + 1;
    const qint64 cols = qint64(lastCol) + 1;
    const qint64 cells = rows * cols; // at most 32768 * 32768, within an int
    // The remaining fields are counted before the block is made, so a file that announces a huge
    // block but ends early fails here. For last row 2 and last column 3, 12 fields must remain.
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
            // Empty cells are neither stored nor counted against the cell limit, so a large block
            // that is mostly empty still reads.
            if (text.isEmpty())
                continue;
            if (block.filledCells() >= MaxVersion1BlockCells) {
                error = QStringLiteral("A block of the file holds more cells than a line can use.");
                return false;
            }
            block.set(r, c, text);
        }
    }
    return true;
}

} // namespace

// A block with either count zero or negative becomes 0 x 0, and so does one with more than 2^32
// cells; at() and set() then ignore every position.
TextBlock::TextBlock(int rows, int cols)
    : m_rows(rows > 0 && cols > 0 ? rows : 0)
    , m_cols(rows > 0 && cols > 0 ? cols : 0)
{
    // Indexes are kept in 32 bits: a block of the file is at most
    // 32768 x 32768 cells.
    if (qint64(m_rows) * m_cols > qint64(1) << 32) {
        m_rows = 0;
        m_cols = 0;
    }
}

QString TextBlock::at(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return QString();
    // Cells are numbered row by row. In a 4-column block, row 2 column 1 is 2 x 4 + 1 = 9.
    const quint32 index = quint32(row) * quint32(m_cols) + quint32(col);
    // The binary search relies on m_cells staying sorted by index, which set() keeps.
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), index,
                                     [](const Cell& c, quint32 i) { return c.index < i; });
    if (it == m_cells.end() || it->index != index)
        return QString();
    return m_texts.mid(it->offset, it->length);
}

void TextBlock::set(int row, int col, const QString& text)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return;
    const quint32 index = quint32(row) * quint32(m_cols) + quint32(col);
    auto it = m_cells.end();
    // When the new index is past the last stored one, `it` stays at end() and the cell is appended
    // without a search.
    if (!m_cells.empty() && m_cells.back().index >= index) // cells are mostly set in order
        it = std::lower_bound(m_cells.begin(), m_cells.end(), index,
                              [](const Cell& c, quint32 i) { return c.index < i; });
    const bool present = it != m_cells.end() && it->index == index;
    // An empty text removes the cell, so at() gives an empty text for it again.
    if (text.isEmpty()) {
        if (present)
            m_cells.erase(it);
        return;
    }
    // The text goes at the end of the shared buffer; its offset is the buffer's size before the
    // append.
    const Cell cell{index, static_cast<quint32>(text.size()), m_texts.size()};
    m_texts += text;
    if (present)
        *it = cell;
    else
        m_cells.insert(it, cell);
}

// The header's first field must read as the number 1.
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
    // The five fields after the version are read and discarded, whatever their types.
    for (int i = 0; i < 5; ++i) {
        if (!skipField(in, error))
            return failed(error);
    }

    // The 22 option fields.
    const auto readInt = [&in](int& out) { return in.readInt16(out); };
    const auto readText = [&in](QString& out) { return in.readText(out); };
    // The fields must come in this order. The && chain stops at the first failure, so later fields
    // are not read.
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
    // skipField reports the early end itself, through `error`; failures of readInt and readText
    // leave the reason in the reader.
    if (!optionsRead)
        return failed(error.isEmpty() ? in.error() : error);

    if (!readBlock(in, o.TreatedLastRow, o.TreatedLastColumn, f.treated, error))
        return failed(error);
    // The control block's size is not among the options: it sits between the two blocks.
    int controlLastRow = 0;
    int controlLastColumn = 0;
    if (!in.readInt16(controlLastRow) || !in.readInt16(controlLastColumn))
        return failed(in.error());
    if (!readBlock(in, controlLastRow, controlLastColumn, f.control, error))
        return failed(error);

    // The four information texts end the file.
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
    const auto bytes = readWholeFile(path, MaxLineFileBytes,
                                     QStringLiteral("The file is too large to be a Zem Line data file."), error);
    if (!bytes)
        return failed(error);
    return parseVersion1File(*bytes);
}

// Entries go to `take` one at a time. When take returns false the conversion stops with no error,
// and a cell that cannot be read stops it with a type mismatch.
Version1Conversion version1Entries(const TextBlock& block, int firstRow, bool twoValues,
                                   const std::function<bool(const Version1Entry&)>& take)
{
    Version1Conversion result;
    const auto isEmpty = [](QStringView text) { return text.trimmed().isEmpty(); };
    // Row 0 holds the doses, so value rows start at 1 at the earliest.
    const int startRow = std::max(firstRow, 1);

    // The filled first cells of every pair, found in one pass over the
    // filled cells (a block can announce far more cells than it holds):
    // the dose cells of row 0, and the rows of each pair in order.
    std::vector<int> dosePairs;             // pairs whose dose cell is filled, in order
    std::vector<std::pair<int, int>> rows;  // (pair column, row), rows in order within a pair
    block.forEachFilled([&](int row, int col, QStringView text) {
        // Only even columns start a pair: the dose and first value stand there, and each odd
        // column's cell is read through at(i, j + 1).
        if (col % 2 != 0 || isEmpty(text))
            return;
        if (row == 0)
            dosePairs.push_back(col);
        else if (row >= startRow)
            rows.emplace_back(col, row);
    });
    // The stable sort groups the rows by pair and keeps their visiting order within each pair.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    auto next = rows.begin();
    for (const int j : dosePairs) {
        // Rows of pairs with no dose cell are skipped, as no entry can be made for them.
        while (next != rows.end() && next->first < j)
            ++next;
        const QString doseCell = block.at(0, j);
        QString dose;
        // A dose cell reading "control", in any letter case, gives the dose 0.
        if (doseCell.trimmed().compare(QStringLiteral("control"), Qt::CaseInsensitive) == 0) {
            dose = QStringLiteral("0");
        } else if (const auto number = readNumber(doseCell)) {
            dose = plainText(*number);
        } else {
            result.error = typeMismatch();
            return result;
        }
        for (; next != rows.end() && next->first == j; ++next) {
            const int i = next->second;
            Version1Entry entry;
            entry.dose = dose;
            entry.row = i;
            entry.column = j;
            const auto value1 = readNumber(block.at(i, j));
            if (!value1) {
                result.error = typeMismatch();
                return result;
            }
            entry.value1 = plainText(*value1);
            // The second column of the last pair of a block with an odd
            // column count is not there: at() gives an empty text for it.
            const QString second = block.at(i, j + 1);
            // An empty second value is allowed. An unreadable one is an error only for two-value
            // lines; otherwise it is left out.
            if (!isEmpty(second)) {
                if (const auto value2 = readNumber(second)) {
                    entry.value2 = plainText(*value2);
                } else if (twoValues) {
                    result.error = typeMismatch();
                    return result;
                }
            }
            if (!take(entry))
                return result;
        }
    }
    return result;
}

// Collects every entry. On an error, the entries before it stay in the result.
Version1Conversion version1Entries(const TextBlock& block, int firstRow, bool twoValues)
{
    std::vector<Version1Entry> entries;
    Version1Conversion result = version1Entries(block, firstRow, twoValues, [&entries](const Version1Entry& e) {
        entries.push_back(e);
        return true;
    });
    result.entries = std::move(entries);
    return result;
}

int version1KeptEntries(const Version1File& file, const EntryBoxes& boxes, int limit)
{
    // Input type 2 has one value per entry and every other type two.
    const bool twoValues = boxes.inputDataType != 2;
    int kept = 0;
    bool unreadable = false;
    auto count = [&](const TextBlock& block, int firstRow, bool control) {
        EntryBoxes entryBoxes = boxes;
        entryBoxes.controlTicked = control;
        const Version1Conversion conversion =
            version1Entries(block, firstRow, twoValues, [&](const Version1Entry& entry) {
                entryBoxes.dose = entry.dose;
                entryBoxes.value1 = entry.value1;
                entryBoxes.value2 = entry.value2;
                // A conversion error marks the file as unreadable and ends the count at once.
                try {
                    if (checkBulkEntry(entryBoxes).accepted)
                        ++kept;
                } catch (const EntryConversionError&) {
                    unreadable = true;
                }
                // Counting goes on while kept is at most limit, so the result can be limit + 1.
                // For limit 3, counting stops when kept reaches 4, which tells the caller that
                // more entries than the limit are kept.
                return !unreadable && kept <= limit;
            });
        unreadable = unreadable || conversion.error.has_value();
    };
    count(file.treated, Version1TreatedFirstRow, false);
    // The control block is counted only when the control box is shown and the treated block
    // neither stopped on an unreadable entry nor went past the limit.
    if (boxes.controlBoxShown && !unreadable && kept <= limit)
        count(file.control, Version1ControlFirstRow, true);
    return kept;
}

LineOptions version1LineOptions(const Version1Options& o, const LineOptions& current)
{
    LineOptions out = current;
    out.InputDataType = o.InputDataType;
    out.Unit1 = o.Unit1;
    out.Unit2 = o.Unit2;
    out.Alpha = o.Alpha;
    out.ReplicatesWeighting = o.ReplicatesWeighting;
    // Factor codes 1 to 3 select the factor mode with that choice and code 4 the other units mode;
    // any other code leaves the current UnitsMode and FactorChoice as they are.
    if (o.FactorCode >= 1 && o.FactorCode <= 3) {
        out.UnitsMode = 0;
        out.FactorChoice = o.FactorCode;
    } else if (o.FactorCode == 4) {
        out.UnitsMode = 1;
    }
    out.FactorType = o.FactorType;
    out.Abbreviation = o.Abbreviation;
    out.CustomUnit = o.CustomUnit;
    out.ControlEachTreatment = o.ControlEachTreatment;
    return out;
}

} // namespace zem

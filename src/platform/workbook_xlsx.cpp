// Office Open XML workbooks (.xlsx): a zip of XML parts. The workbook part
// lists the sheets and points at each sheet's part through its relationships;
// texts are kept once in the shared strings part and cells refer to them by
// index.

#include "platform/workbook_p.h"

#include <optional>
#include <vector>

namespace zem::workbook_detail {

namespace {

// Runs `onChild` at every child element of the current element; `onChild`
// reads or skips the whole child. Returns after the current element's end.
template <typename F>
void forEachChild(PartReader& xml, F onChild)
{
    // The caller stands at an element's start tag. Each child must be consumed to its end by
    // onChild, otherwise the child's end element would be taken for the parent's and the walk
    // would return early.
    while (!xml.atEnd()) {
        const auto type = xml.next();
        if (type == QXmlStreamReader::StartElement)
            onChild();
        else if (type == QXmlStreamReader::EndElement)
            return;
    }
}

// Characters that XML cannot hold are written as _xHHHH_ (and an underscore
// that would read as such a sequence as _x005F_).
QString decodeEscapes(const QString& text)
{
    // Fast path: text with no "_x" cannot hold an escape and is returned unchanged.
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    const auto isHex = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    qsizetype i = 0;
    while (i < text.size()) {
        // Seven characters form an escape: underscore, x, four hex digits, underscore. Example:
        // "a_x000D_b" gives a, the character 0x000D, b; "_x12G4_" is not hex and is copied as it
        // stands.
        if (i + 6 < text.size() && text.at(i) == QLatin1Char('_') && text.at(i + 1) == QLatin1Char('x') &&
            isHex(text.at(i + 2)) && isHex(text.at(i + 3)) && isHex(text.at(i + 4)) &&
            isHex(text.at(i + 5)) && text.at(i + 6) == QLatin1Char('_')) {
            out += QChar(static_cast<char16_t>(text.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 7;
            continue;
        }
        out += text.at(i++);
    }
    return out;
}

// The text of a shared string item or an inline string: its own text, or
// the texts of its formatted runs; phonetic hints are left out.
QString readStringItem(PartReader& xml)
{
    QString text;
    // Text of direct t children and of t children inside r runs is joined in document order; any
    // other child, such as phonetic runs, is skipped whole. Escapes are decoded once, after
    // joining.
    forEachChild(xml, [&] {
        if (xml.name() == u"t") {
            text += xml.elementText();
        } else if (xml.name() == u"r") {
            forEachChild(xml, [&] {
                if (xml.name() == u"t")
                    text += xml.elementText();
                else
                    xml.skipCurrentElement();
            });
        } else {
            xml.skipCurrentElement();
        }
    });
    return decodeEscapes(text);
}

struct Relationship {
    QString id;
    QString type;
    QString target;
};

std::optional<WorkbookError> readRelationships(const QByteArray& bytes, std::vector<Relationship>& out)
{
    PartReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.next() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        // External targets point outside the package, so they never name a zip part and are left
        // out.
        if (xml.attr(u"TargetMode").compare(u"External", Qt::CaseInsensitive) == 0)
            continue;
        out.push_back(Relationship{xml.attr(u"Id"), xml.attr(u"Type"),
                                   xml.attr(u"Target")});
        // Bounded at four relationships per allowed sheet.
        if (out.size() > static_cast<size_t>(MaxSheets) * 4)
            return tooLarge();
    }
    if (xml.hasError())
        return invalidFormat();
    return std::nullopt;
}

// The zip name of the part a relationship of `source` points at.
QString resolvePart(const QString& source, const QString& target)
{
    QString t = target;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString path;
    // A target starting with a slash is taken from the package root; any other is relative to the
    // folder of source. Example: source "xl/workbook.xml", target "worksheets/s1.xml" gives
    // "xl/worksheets/s1.xml".
    if (t.startsWith(QLatin1Char('/'))) {
        path = t.mid(1);
    } else {
        const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
        path = (slash >= 0 ? source.left(slash + 1) : QString()) + t;
    }
    QStringList parts;
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& s : segments) {
        if (s == QStringLiteral("."))
            continue;
        // ".." removes the last segment but never climbs above the root: "../../a.xml" from
        // "xl/workbook.xml" gives "a.xml".
        if (s == QStringLiteral("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(s);
    }
    return parts.join(QLatin1Char('/'));
}

QString relationshipsPartOf(const QString& part)
{
    // Example: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; with no slash lastIndexOf is
    // -1, so "book.xml" gives "_rels/book.xml.rels".
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A cell reference such as "AB12": the column number of its letters, or 0
// when it is no reference.
int referenceColumn(QStringView ref)
{
    qint64 col = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const QChar c = ref.at(i).toUpper();
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        if (i >= 3)
            return 0;
        // Letters read as base 26 with A = 1, in either case: "AB12" gives 1 * 26 + 2 = 28. A
        // fourth letter fails, so the result stays at most 18278 ("ZZZ").
        col = col * 26 + (c.unicode() - u'A' + 1);
    }
    // No letters, or letters with no digits after them ("AB"), is no reference; any non-digit
    // after the letters also gives 0. The row digits are checked but not used.
    if (i == 0 || i == ref.size())
        return 0;
    for (qsizetype k = i; k < ref.size(); ++k) {
        if (!ref.at(k).isDigit())
            return 0;
    }
    return static_cast<int>(col);
}

class XlsxBackend : public Workbook::Backend {
public:
    std::optional<WorkbookError> load(const QByteArray& workbook);
    QStringList sheetNames() const override { return m_names; }
    WorkbookCell cell(int sheetIndex, int row, int col) override;

private:
    std::optional<WorkbookError> readSheet(const QByteArray& bytes, SheetCells& out) const;
    std::optional<WorkbookError> readCell(PartReader& xml, QString& value) const;

    ZipArchive m_zip;
    QStringList m_names;
    QStringList m_parts;
    std::vector<QString> m_shared;
    std::vector<std::optional<SheetCells>> m_sheets;
    std::vector<std::optional<WorkbookError>> m_errors;
};

std::optional<WorkbookError> XlsxBackend::load(const QByteArray& workbook)
{
    if (auto e = m_zip.open(workbook))
        return e;

    // The workbook part: named in the package relationships.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QByteArray bytes;
    // Without package relationships, or when none of them has an officeDocument type, the workbook
    // part stays xl/workbook.xml.
    if (m_zip.contains(QStringLiteral("_rels/.rels"))) {
        if (auto e = m_zip.read(QStringLiteral("_rels/.rels"), bytes))
            return e;
        std::vector<Relationship> rels;
        if (auto e = readRelationships(bytes, rels))
            return e;
        for (const Relationship& r : rels) {
            if (r.type.endsWith(QStringLiteral("/officeDocument"))) {
                // Package relationships resolve from the root, hence the empty source; the first
                // officeDocument relationship wins.
                workbookPart = resolvePart(QString(), r.target);
                break;
            }
        }
    }
    if (auto e = m_zip.read(workbookPart, bytes))
        return e;
    QStringList ids;
    {
        PartReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.next() != QXmlStreamReader::StartElement || xml.name() != u"sheet")
                continue;
            // Each sheet element gives a name and a relationship id, appended together so index i
            // of m_names and ids is the same sheet; attributes match by local name in any
            // namespace.
            m_names.append(xml.attr(u"name"));
            ids.append(xml.attr(u"id"));
            if (m_names.size() > MaxSheets)
                return tooLarge();
        }
        if (xml.hasError())
            return invalidFormat();
    }

    std::vector<Relationship> rels;
    const QString relsPart = relationshipsPartOf(workbookPart);
    if (m_zip.contains(relsPart)) {
        if (auto e = m_zip.read(relsPart, bytes))
            return e;
        if (auto e = readRelationships(bytes, rels))
            return e;
    }
    QString sharedPart;
    // When several relationships are of the sharedStrings type, the last one is used.
    for (const Relationship& r : rels) {
        if (r.type.endsWith(QStringLiteral("/sharedStrings")))
            sharedPart = resolvePart(workbookPart, r.target);
    }
    // m_parts stays parallel to m_names: a sheet whose id matches no relationship gets an empty
    // part, reported only when that sheet is first read.
    for (const QString& id : ids) {
        QString part;
        for (const Relationship& r : rels) {
            if (r.id == id) {
                part = resolvePart(workbookPart, r.target);
                break;
            }
        }
        m_parts.append(part);
    }
    // Fallback for workbooks whose relationships do not name the shared strings part.
    if (sharedPart.isEmpty() && m_zip.contains(QStringLiteral("xl/sharedStrings.xml")))
        sharedPart = QStringLiteral("xl/sharedStrings.xml");

    if (!sharedPart.isEmpty()) {
        if (auto e = m_zip.read(sharedPart, bytes))
            return e;
        PartReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.next() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"si") {
                m_shared.push_back(readStringItem(xml));
                // The shared strings table counts against the same limit as a sheet's stored
                // cells.
                if (static_cast<qint64>(m_shared.size()) > MaxStoredCells)
                    return tooLarge();
            }
        }
        if (xml.hasError())
            return invalidFormat();
    }
    // Sheet cells are read lazily by cell(); the caches only need one slot per sheet here.
    m_sheets.resize(static_cast<size_t>(m_names.size()));
    m_errors.resize(static_cast<size_t>(m_names.size()));
    return std::nullopt;
}

std::optional<WorkbookError> XlsxBackend::readCell(PartReader& xml, QString& value) const
{
    const QString type = xml.attr(u"t");
    QString stored;
    bool hasInline = false;
    QString inlineText;
    // Reading the children always consumes the cell to its end element, also when the type later
    // turns out bad, so readSheet keeps its place in the stream.
    forEachChild(xml, [&] {
        if (xml.name() == u"v") {
            stored = xml.elementText();
        } else if (xml.name() == u"is") {
            hasInline = true;
            inlineText = readStringItem(xml);
        } else {
            xml.skipCurrentElement();
        }
    });
    // Type s: v holds a zero-based index into m_shared; v="2" takes the third shared text.
    if (type == u"s") {
        // An s cell with no or a blank v reads as an empty cell, not as an error.
        if (stored.trimmed().isEmpty()) {
            value.clear();
            return std::nullopt;
        }
        bool ok = false;
        const qint64 index = stored.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= static_cast<qint64>(m_shared.size()))
            return invalidFormat(QStringLiteral("a cell refers to a missing text"));
        value = m_shared[static_cast<size_t>(index)];
    } else if (type == u"inlineStr") {
        // An inline string prefers its is child; without one, v is used, with escapes decoded.
        value = hasInline ? inlineText : decodeEscapes(stored);
    } else if (type == u"str" || type == u"e" || type == u"d") {
        value = decodeEscapes(stored);
    } else if (type == u"b") {
        const QString b = stored.trimmed();
        if (b == QStringLiteral("1") || b.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            value = QStringLiteral("1");
        else if (b == QStringLiteral("0") || b.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            value = QStringLiteral("0");
        else
            value = b;
    } else {
        // Numbers, cells with no t, and any unknown type pass their v through storedNumberText.
        value = storedNumberText(stored);
    }
    return std::nullopt;
}

std::optional<WorkbookError> XlsxBackend::readSheet(const QByteArray& bytes, SheetCells& out) const
{
    PartReader xml(bytes);
    qint64 rowNumber = 0;
    std::optional<WorkbookError> error;
    while (!xml.atEnd() && !error) {
        if (xml.next() != QXmlStreamReader::StartElement || xml.name() != u"row")
            continue;
        const QString r = xml.attr(u"r");
        // A row with no r follows the one before: rowNumber starts at 0, so unnumbered rows count
        // 1, 2, 3; after r="10" the next unnumbered row is 11.
        if (r.isEmpty()) {
            ++rowNumber;
        } else {
            bool ok = false;
            const qint64 n = r.trimmed().toLongLong(&ok);
            if (!ok || n < 1) {
                error = invalidFormat(QStringLiteral("bad row number"));
                break;
            }
            // Rows past the sheet are clamped to MaxRows + 1, which addRows drops, so no later
            // increment can overflow.
            rowNumber = std::min<qint64>(n, Workbook::MaxRows + 1);
        }
        std::vector<SheetCells::CellRun> cells;
        qint64 colNumber = 0;
        forEachChild(xml, [&] {
            // After an error every remaining child is skipped whole, so forEachChild still ends at
            // the row's end and the outer loop then stops.
            if (error || xml.name() != u"c") {
                xml.skipCurrentElement();
                return;
            }
            const QString ref = xml.attr(u"r");
            // Cells without r take the next column in the row, counted from 0 at each row: r="C3"
            // then a bare c gives columns 3 and 4. Only the letters of r are used; the row comes
            // from the row element.
            if (ref.isEmpty()) {
                ++colNumber;
            } else {
                const int col = referenceColumn(ref.trimmed());
                if (col < 1) {
                    error = invalidFormat(QStringLiteral("bad cell reference"));
                    // readCell is not reached here, so the cell must be skipped to keep the stream
                    // at the row level.
                    xml.skipCurrentElement();
                    return;
                }
                colNumber = col;
            }
            // Columns past the sheet clamp to MaxColumns + 1, where addCell clips them away.
            colNumber = std::min<qint64>(colNumber, Workbook::MaxColumns + 1);
            QString value;
            if (auto e = readCell(xml, value)) {
                error = e;
                return;
            }
            SheetCells::addCell(cells, colNumber, 1, value);
        });
        if (!error && !out.addRows(rowNumber, 1, std::move(cells)))
            error = tooLarge();
    }
    if (!error && xml.hasError())
        error = invalidFormat();
    if (!error)
        out.finish();
    return error;
}

WorkbookCell XlsxBackend::cell(int sheetIndex, int row, int col)
{
    WorkbookCell result;
    const auto i = static_cast<size_t>(sheetIndex);
    // Each sheet's part is read at most once: the cells or the error are cached and answered from
    // then on; sheetIndex must be in range, as it indexes the caches unchecked.
    if (!m_sheets[i] && !m_errors[i]) {
        // QStringList::value gives an empty string for an index out of range, which leads to the
        // no-part error below.
        const QString part = m_parts.value(sheetIndex);
        QByteArray bytes;
        std::optional<WorkbookError> error;
        if (part.isEmpty())
            error = invalidFormat(QStringLiteral("the sheet has no part"));
        else
            error = m_zip.read(part, bytes);
        SheetCells cells;
        if (!error)
            error = readSheet(bytes, cells);
        if (error)
            m_errors[i] = error;
        else
            m_sheets[i] = std::move(cells);
    }
    if (m_errors[i]) {
        result.error = m_errors[i];
        return result;
    }
    result.text = m_sheets[i]->at(row, col);
    return result;
}

} // namespace

std::unique_ptr<Workbook::Backend> openXlsx(const QByteArray& bytes, std::optional<WorkbookError>& error)
{
    return loadBackend<XlsxBackend>(bytes, error);
}

} // namespace zem::workbook_detail

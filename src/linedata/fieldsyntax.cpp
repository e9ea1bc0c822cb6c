#include "fieldsyntax.h"

#include "platform/numbertext.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace zem {

namespace {
const QChar kQuote = QLatin1Char('"');
const QChar kComma = QLatin1Char(',');
const QChar kCR = QLatin1Char('\r');
const QChar kLF = QLatin1Char('\n');

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isLineEnd(QChar c) { return c == kCR || c == kLF; }

// Windows-1252 characters 0x80 to 0x9F; the five unassigned bytes keep
// their own code points.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}

// ---- writing ----

QString FieldWriter::itemText(const Item& value)
{
    if (!value.isText)
        return QString::number(value.number);
    QString v = value.text;
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    v.replace(kCR, kLF);
    v.replace(kLF, QStringLiteral("\r\n"));
    v.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + v + kQuote;
}

void FieldWriter::statement(std::initializer_list<Item> items)
{
    bool first = true;
    for (const Item& i : items) {
        if (!first)
            m_out += kComma;
        first = false;
        m_out += itemText(i);
    }
    m_out += QStringLiteral("\r\n");
}

void FieldWriter::item(const Item& value) { m_out += itemText(value) + kComma; }

QString fileEndsEarlyError() { return QStringLiteral("Input past end of file"); }

QString decodeFileText(const QByteArray& bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // One character per byte.
    text = QString(data.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : data) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes, const QString& tooLargeText,
                                        QString& error)
{
    FileReadError failure;
    auto bytes = readRegularFile(path, maxBytes, tooLargeText, failure);
    if (!bytes)
        error = failure.text;
    return bytes;
}

// ---- reading ----

FieldReader::FieldReader(QString content)
    : m_text(std::move(content))
{
}

qsizetype FieldReader::skipLeading(const QString& text, qsizetype pos)
{
    while (pos < text.size() && (isBlank(text.at(pos)) || isLineEnd(text.at(pos))))
        ++pos;
    return pos;
}

// Reads the field that starts at `pos` (leading blanks already skipped) and
// its separator; returns the position after them. The field's characters
// are left in `value` when it is given: a view of the text itself where
// they stand there as they are, otherwise of `built`; `none` tells whether
// the field held no character at all (blanks trimmed off an unquoted field
// count as characters).
qsizetype FieldReader::scanField(const QString& text, qsizetype pos, QStringView* value, QString& built, bool* none)
{
    const qsizetype n = text.size();
    const QChar* chars = text.constData();
    // The end of the run of characters from `from` that holds none of the
    // two given.
    const auto runEnd = [chars, n](qsizetype from, QChar a, QChar b) {
        while (from < n && chars[from] != a && chars[from] != b)
            ++from;
        return from;
    };
    // The end of the field's unquoted characters: the next comma or line end.
    const auto separatorAt = [chars, n](qsizetype from) {
        while (from < n && chars[from] != kComma && !isLineEnd(chars[from]))
            ++from;
        return from;
    };
    QStringView v;
    if (chars[pos] == kQuote) {
        ++pos;
        // The text runs to the closing quote. Between a doubled quote or a
        // line end and the next, the characters are taken in one piece; a
        // field with neither is its text as it stands.
        qsizetype end = runEnd(pos, kQuote, kCR);
        const bool whole = end >= n || (chars[end] == kQuote && !(end + 1 < n && chars[end + 1] == kQuote));
        if (whole) {
            v = QStringView(chars + pos, end - pos);
            pos = std::min(end + 1, n);
        } else if (value) {
            built.clear();
        }
        while (!whole && pos < n) {
            end = runEnd(pos, kQuote, kCR);
            if (value)
                built.append(chars + pos, end - pos);
            pos = end;
            if (pos >= n)
                break;
            if (chars[pos] == kQuote) {
                if (pos + 1 < n && chars[pos + 1] == kQuote) {
                    if (value)
                        built += kQuote;
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            // A line break: CR LF or CR alone reads as LF.
            if (value)
                built += kLF;
            ++pos;
            if (pos < n && chars[pos] == kLF)
                ++pos;
        }
        if (!whole)
            v = built;
        if (none)
            *none = v.isEmpty();
        pos = separatorAt(pos);
    } else {
        const qsizetype end = separatorAt(pos);
        if (none)
            *none = end == pos;
        v = QStringView(chars + pos, end - pos).trimmed();
        pos = end;
    }
    // The separator: one comma, or one line end (CR LF, LF or CR).
    if (pos < n && chars[pos] == kComma) {
        ++pos;
    } else if (pos < n && chars[pos] == kCR) {
        ++pos;
        if (pos < n && chars[pos] == kLF)
            ++pos;
    } else if (pos < n && chars[pos] == kLF) {
        ++pos;
    }
    if (value)
        *value = v;
    return pos;
}

std::optional<QStringView> FieldReader::nextView()
{
    m_pos = skipLeading(m_text, m_pos);
    if (m_pos >= m_text.size())
        return std::nullopt;
    QStringView value;
    m_pos = scanField(m_text, m_pos, &value, m_built, &m_lastFieldNone);
    ++m_fieldsRead;
    return value;
}

std::optional<QString> FieldReader::next()
{
    const auto field = nextView();
    if (!field)
        return std::nullopt;
    // A field of no characters is a null text; one of blanks only is empty.
    return m_lastFieldNone ? QString() : field->toString();
}

bool FieldReader::atEnd() const { return skipLeading(m_text, m_pos) >= m_text.size(); }

int FieldReader::countRemaining(int max) const
{
    int count = 0;
    qsizetype pos = m_pos;
    QString unused;
    while (count < max) {
        pos = skipLeading(m_text, pos);
        if (pos >= m_text.size())
            break;
        pos = scanField(m_text, pos, nullptr, unused, nullptr);
        ++count;
    }
    return count;
}

bool FieldReader::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool FieldReader::readText(QString& out)
{
    const auto field = next();
    if (!field)
        return fail(fileEndsEarlyError());
    out = *field;
    return true;
}

bool FieldReader::readInteger(int& out, int min, int max)
{
    const auto field = nextView();
    if (!field)
        return fail(fileEndsEarlyError());
    const auto number = readNumber(*field);
    if (!number || *number != std::floor(*number))
        return fail(QStringLiteral("Type mismatch"));
    if (*number < min || *number > max)
        return fail(QStringLiteral("Overflow"));
    out = static_cast<int>(*number);
    return true;
}

} // namespace zem

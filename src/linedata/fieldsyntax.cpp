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
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(data.size());
    for (const char ch : data) {
        const auto b = static_cast<unsigned char>(ch);
        text += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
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
// its separator; returns the position after them.
qsizetype FieldReader::scanField(const QString& text, qsizetype pos, QString* value)
{
    const qsizetype n = text.size();
    QString v;
    if (text.at(pos) == kQuote) {
        ++pos;
        // A field without doubled quotes or line ends is taken in one piece,
        // its text no longer than it is.
        qsizetype end = pos;
        while (end < n && text.at(end) != kQuote && text.at(end) != kCR)
            ++end;
        const bool whole = end >= n || (text.at(end) == kQuote && !(end + 1 < n && text.at(end + 1) == kQuote));
        if (whole) {
            if (value && end > pos)
                v = text.mid(pos, end - pos);
            pos = std::min(end + 1, n);
        }
        while (!whole && pos < n) {
            const QChar c = text.at(pos);
            if (c == kQuote) {
                if (pos + 1 < n && text.at(pos + 1) == kQuote) {
                    v += kQuote;
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            if (c == kCR) {
                v += kLF;
                ++pos;
                if (pos < n && text.at(pos) == kLF)
                    ++pos;
                continue;
            }
            v += c;
            ++pos;
        }
        while (pos < n && text.at(pos) != kComma && !isLineEnd(text.at(pos)))
            ++pos;
    } else {
        while (pos < n && text.at(pos) != kComma && !isLineEnd(text.at(pos)))
            v += text.at(pos++);
        v = v.trimmed();
    }
    // The separator: one comma, or one line end (CR LF, LF or CR).
    if (pos < n && text.at(pos) == kComma) {
        ++pos;
    } else if (pos < n && text.at(pos) == kCR) {
        ++pos;
        if (pos < n && text.at(pos) == kLF)
            ++pos;
    } else if (pos < n && text.at(pos) == kLF) {
        ++pos;
    }
    if (value)
        *value = v;
    return pos;
}

std::optional<QString> FieldReader::next()
{
    m_pos = skipLeading(m_text, m_pos);
    if (m_pos >= m_text.size())
        return std::nullopt;
    QString value;
    m_pos = scanField(m_text, m_pos, &value);
    ++m_fieldsRead;
    return value;
}

int FieldReader::countRemaining(int max) const
{
    int count = 0;
    qsizetype pos = m_pos;
    while (count < max) {
        pos = skipLeading(m_text, pos);
        if (pos >= m_text.size())
            break;
        pos = scanField(m_text, pos, nullptr);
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
    const auto field = next();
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

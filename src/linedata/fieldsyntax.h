#pragma once
// The comma-separated field syntax of the program's own files (data files,
// the defaults file, the text import file).
//
// Writing: a statement writes its items in order with a comma (no blank)
// between them and ends with CR LF. Texts stand between double quotes (an
// empty text is two quotes; a quote inside a text is doubled; a line break
// inside a text is written as CR LF), integers are plain decimal numbers.
// The single-item form writes one item followed by a comma and no line end.
//
// Reading: fields are taken strictly in the order the reader expects them;
// a comma or a line end ends a field and how fields are spread over lines
// means nothing. Blanks (and line ends) before a field are skipped; a field
// that begins with a quote runs to its closing quote (a doubled quote reads
// as one quote; commas and line breaks inside are part of the text, a line
// break reading as LF); characters between a closing quote and the next
// separator are dropped. Running out of fields is a read error.

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>

namespace zem {

class FieldWriter {
public:
    struct Item {
        bool isText = true;
        QString text;
        long long number = 0;
    };
    static Item textItem(const QString& value) { return Item{true, value, 0}; }
    static Item integerItem(long long value) { return Item{false, QString(), value}; }

    // One statement: the items separated by commas, then CR LF.
    void statement(std::initializer_list<Item> items);
    // One item followed by a comma, no line end.
    void item(const Item& value);

    const QString& text() const { return m_out; }
    QByteArray utf8() const { return m_out.toUtf8(); }

    // An item as it stands in a file.
    static QString itemText(const Item& value);

private:
    QString m_out;
};

// The text of the read error when the fields run out.
QString fileEndsEarlyError();

// The text of a file's bytes: UTF-8 when they are valid UTF-8 (a byte order
// mark is dropped), Windows-1252 otherwise.
QString decodeFileText(const QByteArray& bytes);

// The bytes of a file that is read whole (data files, import files, the
// defaults file), at most maxBytes of them; only a regular file is read. On
// failure `error` holds the text to show: "File not found", the text for a
// folder, device or pipe, the system's reason, or `tooLargeText` for a
// larger file.
std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes, const QString& tooLargeText,
                                        QString& error);

class FieldReader {
public:
    explicit FieldReader(QString content);

    // The next field's characters; nullopt when none is left.
    std::optional<QString> next();
    // The same without a copy: valid until the next field is read.
    std::optional<QStringView> nextView();
    // Whether no field is left (nothing is consumed, no field is scanned).
    bool atEnd() const;
    // How many fields are left, counting at most `max` (nothing is consumed).
    int countRemaining(int max) const;

    // Typed reads; on failure they return false and error() says why.
    bool readText(QString& out);
    // A field that spells a whole number of 16 bits (a quoted "2" reads like
    // an unquoted 2).
    bool readInt16(int& out) { return readInteger(out, -32768, 32767); }
    bool readInt32(int& out) { return readInteger(out, -2147483647 - 1, 2147483647); }
    bool readInteger(int& out, int min, int max);

    const QString& error() const { return m_error; }
    // Number of fields read so far.
    int fieldsRead() const { return m_fieldsRead; }

private:
    static qsizetype skipLeading(const QString& text, qsizetype pos);
    static qsizetype scanField(const QString& text, qsizetype pos, QStringView* value, QString& built, bool* none);
    bool fail(const QString& message);
    QString m_text;
    qsizetype m_pos = 0;
    int m_fieldsRead = 0;
    QString m_error;
    QString m_built; // a field whose text differs from its characters in the file
    bool m_lastFieldNone = false;
};

} // namespace zem

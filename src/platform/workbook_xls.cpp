// Excel 97-2003 workbooks (.xls), read through libfreexl. The library does
// not withstand damaged files, so it runs in a process of its own, the
// zemxlsread helper beside the program (app/xlsread.cpp): a file that makes
// it crash, run away or eat memory only ends the helper, and the workbook is
// reported unreadable. The helper lists the sheets when the workbook is
// opened and gives the cells of a sheet on its first use.

#include "platform/numbertext.h"
#include "platform/workbook_p.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <freexl.h>

namespace zem::workbook_detail {

namespace {

constexpr qint64 MaxHelperOutput = 128 * 1024 * 1024;
constexpr int HelperTimeoutMs = 60000;

WorkbookError freexlError(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return WorkbookError{WorkbookError::FileNotFound, QStringLiteral("File not found")};
    case FREEXL_INSUFFICIENT_MEMORY:
        return tooLarge();
    case FREEXL_BIFF_OBFUSCATED:
        return invalidFormat(QStringLiteral("the workbook is protected by a password"));
    default:
        return invalidFormat();
    }
}

QString helperPath()
{
    QString folder;
    if (QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    else
        folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    return QDir(folder).filePath(QStringLiteral("zemxlsread"));
}

// Runs the helper and collects its answer (without the closing "END").
std::optional<WorkbookError> runHelper(const QStringList& arguments, QByteArray& out)
{
    out.clear();
    QProcess process;
    process.setProgram(helperPath());
    process.setArguments(arguments);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(10000))
        return WorkbookError{WorkbookError::InvalidFormat,
                             QStringLiteral("The reader of .xls workbooks (zemxlsread) could not be started")};
    const QDeadlineTimer deadline(HelperTimeoutMs);
    const auto stop = [&process](WorkbookError error) {
        process.kill();
        process.waitForFinished(5000);
        return error;
    };
    for (;;) {
        const bool ready = process.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        out += process.readAllStandardOutput();
        if (out.size() > MaxHelperOutput)
            return stop(tooLarge());
        if (!ready) {
            if (process.state() == QProcess::NotRunning)
                break;
            if (deadline.hasExpired())
                return stop(invalidFormat(QStringLiteral("reading the workbook takes too long")));
        }
    }
    process.waitForFinished(5000);
    out += process.readAllStandardOutput();
    if (out.size() > MaxHelperOutput)
        return tooLarge();
    if (process.exitStatus() != QProcess::NormalExit)
        return invalidFormat();
    if (out.startsWith("E ")) {
        bool ok = false;
        const int code = out.mid(2, out.indexOf('\n') - 2).trimmed().toInt(&ok);
        return freexlError(ok ? code : 0);
    }
    if (process.exitCode() != 0 || !(out.endsWith("\nEND\n") || out == "END\n"))
        return invalidFormat();
    out.chop(4);
    return std::nullopt;
}

// Reads the helper's answer item by item.
class AnswerReader {
public:
    explicit AnswerReader(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    bool atEnd() const { return m_pos >= m_bytes.size(); }

    // A word up to the next blank or line end (which is consumed).
    QByteArray word()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_bytes.size() && m_bytes.at(m_pos) != ' ' && m_bytes.at(m_pos) != '\n')
            ++m_pos;
        const QByteArray w = m_bytes.mid(start, m_pos - start);
        if (m_pos < m_bytes.size())
            ++m_pos;
        return w;
    }
    bool number(qint64& out)
    {
        bool ok = false;
        out = word().toLongLong(&ok);
        return ok;
    }
    // A text: its byte length, a blank, its bytes and a line end.
    bool text(QString& out)
    {
        qint64 length = 0;
        if (!number(length) || length < 0 || length > m_bytes.size() - m_pos)
            return false;
        out = QString::fromUtf8(m_bytes.constData() + m_pos, static_cast<qsizetype>(length));
        m_pos += static_cast<qsizetype>(length);
        if (m_pos >= m_bytes.size() || m_bytes.at(m_pos) != '\n')
            return false;
        ++m_pos;
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

class XlsBackend : public Workbook::Backend {
public:
    std::optional<WorkbookError> load(const QByteArray& workbook)
    {
        // The reader process reads a file: a copy of the bytes that were
        // checked, kept while the workbook is open.
        m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/zemline-XXXXXX.xls"));
        if (!m_file->open() || m_file->write(workbook) != workbook.size() || !m_file->flush())
            return WorkbookError{WorkbookError::PermissionDenied,
                                 QStringLiteral("The workbook could not be copied for its reader")};
        m_file->close();
        QByteArray answer;
        if (auto e = runHelper({m_file->fileName()}, answer))
            return e;
        if (auto e = parseXlsSheetList(answer, m_names))
            return e;
        m_sheets.resize(static_cast<size_t>(m_names.size()));
        m_errors.resize(static_cast<size_t>(m_names.size()));
        return std::nullopt;
    }

    QStringList sheetNames() const override { return m_names; }

    WorkbookCell cell(int sheetIndex, int row, int col) override
    {
        WorkbookCell result;
        const auto i = static_cast<size_t>(sheetIndex);
        if (!m_sheets[i] && !m_errors[i]) {
            SheetCells cells;
            QByteArray answer;
            auto e = runHelper({m_file->fileName(), QString::number(sheetIndex)}, answer);
            if (!e)
                e = parseXlsSheetCells(answer, cells);
            if (e)
                m_errors[i] = e;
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

private:
    std::unique_ptr<QTemporaryFile> m_file;
    QStringList m_names;
    std::vector<std::optional<SheetCells>> m_sheets;
    std::vector<std::optional<WorkbookError>> m_errors;
};

} // namespace

std::unique_ptr<Workbook::Backend> openXls(const QByteArray& bytes, std::optional<WorkbookError>& error)
{
    return loadBackend<XlsBackend>(bytes, error);
}

std::optional<WorkbookError> parseXlsSheetList(const QByteArray& answer, QStringList& names)
{
    names.clear();
    AnswerReader in(answer);
    while (!in.atEnd()) {
        QString name;
        if (in.word() != "S" || !in.text(name))
            return invalidFormat();
        names.append(name);
        if (names.size() > MaxSheets)
            return tooLarge();
    }
    return std::nullopt;
}

std::optional<WorkbookError> parseXlsSheetCells(const QByteArray& answer, SheetCells& cells)
{
    AnswerReader in(answer);
    qint64 currentRow = -1;
    std::vector<SheetCells::CellRun> rowCells;
    while (!in.atEnd()) {
        const QByteArray kind = in.word();
        qint64 r = 0;
        qint64 c = 0;
        if (!in.number(r) || !in.number(c) || r < 0 || c < 0)
            return invalidFormat();
        QString value;
        if (kind == "I") {
            qint64 n = 0;
            if (!in.number(n))
                return invalidFormat();
            value = QString::number(n);
        } else if (kind == "D") {
            bool ok = false;
            const double d = in.word().toDouble(&ok);
            if (!ok)
                return invalidFormat();
            value = plainText(d);
        } else if (kind == "T") {
            if (!in.text(value))
                return invalidFormat();
        } else {
            return invalidFormat();
        }
        // Rows and columns count from 0 here; beyond the addressable sheet
        // a cell is dropped (and its numbers are never counted up).
        if (r >= Workbook::MaxRows || c >= Workbook::MaxColumns)
            continue;
        if (r != currentRow) {
            if (!cells.addRows(currentRow + 1, 1, std::move(rowCells)))
                return tooLarge();
            rowCells.clear();
            currentRow = r;
        }
        SheetCells::addCell(rowCells, c + 1, 1, value);
    }
    if (!cells.addRows(currentRow + 1, 1, std::move(rowCells)))
        return tooLarge();
    cells.finish();
    return std::nullopt;
}

} // namespace zem::workbook_detail

/*
 * Draws each document on a device that the print session picks: in test mode, a PDF file of its
 * own in the test folder; otherwise a job on the system's default printer; and with no printer,
 * one PDF shared by the whole session. PrintJob::start uses the current session, or makes one of
 * its own, and asks it for a Device through startDocument. A session opened inside another
 * forwards every request to the outer one. On the shared PDF each document saves the painter state
 * at its start and restores it at its end, while only the session ends the painter and commits the
 * file.
 */
#include "printer.h"

#include "platform/savefile.h"

#include <QDir>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

namespace zem {

namespace {
// Process-wide state kept in function-local statics, set by the test hooks and the name chooser
// setter below and read by every session.
QString& testFolder()
{
    static QString folder;
    return folder;
}
QStringList& testFiles()
{
    static QStringList files;
    return files;
}
bool& noPrinterForTesting()
{
    static bool on = false;
    return on;
}
PdfNameChooser& pdfNameChooser()
{
    static PdfNameChooser chooser;
    return chooser;
}
// The outermost open session; a session constructed while this is set joins it rather than
// replacing it.
PrintSession*& currentSession()
{
    static PrintSession* session = nullptr;
    return session;
}

// Dots per inch of every PDF; dotsPerTwip is then 1200 / 1440 ≈ 0.833.
constexpr int kPdfResolution = 1200;

// The paper of a PDF: the one the locale uses.
QPageSize pdfPaper()
{
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                : QPageSize::A4);
}

QPageLayout::Orientation orientation(bool landscape)
{
    return landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool systemHasPrinter()
{
    // The test switch wins over installed printers; a null default printer means the system has
    // none.
    return !noPrinterForTesting() && !QPrinterInfo::defaultPrinter().isNull();
}
} // namespace

void setPrintFolderForTesting(const QString& folder)
{
    testFolder() = folder;
    // Emptying the list restarts the numbering, since the next file is named from the list's size
    // plus one.
    testFiles().clear();
}

QStringList printedFilesForTesting() { return testFiles(); }

void setNoPrinterForTesting(bool on) { noPrinterForTesting() = on; }

void setPdfNameChooser(PdfNameChooser chooser) { pdfNameChooser() = std::move(chooser); }

// What a document is drawn on: a print job of the system's printer, a PDF
// file of its own (the test folder) or the one PDF of a session.
struct PrintJob::Device {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<SaveFile> file;
    std::unique_ptr<QPdfWriter> writer;
    // Points at the printer or the writer, whichever draws; layout queries and newPage go through
    // it.
    QPagedPaintDevice* paged = nullptr;
    // Starts at the PDF value; the printer route overwrites it with the printer's own resolution.
    double resolution = kPdfResolution;
    bool shared = false; // the session's PDF: many documents, ended by the session
    QPainter painter;

    ~Device()
    {
        // Ends the painter in the destructor body, before any member is destroyed, while its
        // device is still alive.
        if (painter.isActive())
            painter.end();
    }

    QSizeF pageSizeDots() const
    {
        // A printer's page rect leaves out its margins; a PDF has zero margins, so its paint rect
        // is the whole sheet.
        if (printer)
            return printer->pageRect(QPrinter::DevicePixel).size();
        return paged->pageLayout().paintRectPixels(static_cast<int>(resolution)).size();
    }

    // A PDF writer on `device` with no margins.
    void makeWriter(QIODevice* device, const QString& path, bool landscape, const QString& name)
    {
        // With no device the writer opens `path` itself; otherwise it writes into the given
        // stream, the session's SaveFile.
        writer = device ? std::make_unique<QPdfWriter>(device) : std::make_unique<QPdfWriter>(path);
        writer->setResolution(kPdfResolution);
        writer->setTitle(name);
        writer->setCreator(QStringLiteral("Zem Line"));
        writer->setPageLayout(QPageLayout(pdfPaper(), orientation(landscape), QMarginsF(0, 0, 0, 0)));
        paged = writer.get();
        resolution = writer->resolution();
    }
};

PrintJob::~PrintJob()
{
    // An unfinished job on the shared PDF only restores its saved state, leaving the painter
    // active for later documents; a device of its own is ended.
    if (!m_finished && m_device) {
        if (m_device->shared) {
            if (m_device->painter.isActive())
                m_device->painter.restore();
        } else if (m_device->painter.isActive()) {
            m_device->painter.end();
        }
    }
    // Members would otherwise go in reverse order, session first; here the job's hold on the
    // device is dropped before its own session finishes.
    m_device.reset();
    m_ownSession.reset();
}

std::unique_ptr<PrintJob> PrintJob::start(QWidget* parent, bool landscape, const QString& documentName,
                                          QString* error)
{
    std::unique_ptr<PrintJob> job(new PrintJob());
    PrintSession* session = PrintSession::current();
    if (!session) {
        job->m_ownSession = std::make_unique<PrintSession>(parent);
        session = job->m_ownSession.get();
    }
    job->m_device = session->startDocument(landscape, documentName);
    if (!job->m_device) {
        if (error)
            *error = session->error();
        return nullptr;
    }
    return job;
}

QPainter& PrintJob::painter() { return m_device->painter; }

// A twip is 1/1440 inch: 1200 dpi gives about 0.833 dots per twip, and 600 dpi gives about 0.417.
double PrintJob::dotsPerTwip() const { return m_device->resolution / 1440.0; }

// For example, an A4 portrait PDF is 9921 dots wide, which is about 11906 twips.
QSizeF PrintJob::pageSizeTwips() const { return m_device->pageSizeDots() / dotsPerTwip(); }

bool PrintJob::landscape() const { return m_device->paged->pageLayout().orientation() == QPageLayout::Landscape; }

void PrintJob::newPage() { m_device->paged->newPage(); }

bool PrintJob::finish()
{
    // A second call returns true without touching the painter.
    if (m_finished)
        return true;
    m_finished = true;
    bool ok = true;
    // On the shared PDF, restore pairs the save made in startDocument; ending the painter would
    // close the whole session's file.
    if (m_device->shared)
        m_device->painter.restore();
    else
        ok = m_device->painter.end();
    if (m_ownSession)
        ok = m_ownSession->finish() && ok;
    return ok;
}

PrintSession::PrintSession(QWidget* parent)
    : m_parent(parent)
{
    // A nested session keeps a pointer to the outer one, which stays current.
    if (currentSession())
        m_outer = currentSession();
    else
        currentSession() = this;
}

PrintSession::~PrintSession()
{
    // A session that is never finished is finished on destruction, and the result is dropped.
    finish();
}

PrintSession* PrintSession::current() { return currentSession(); }

std::shared_ptr<PrintJob::Device> PrintSession::startDocument(bool landscape, const QString& documentName)
{
    // A joined session forwards the request without checking its own flags.
    if (m_outer)
        return m_outer->startDocument(landscape, documentName);
    if (m_cancelled || m_finished)
        return nullptr;

    if (!testFolder().isEmpty()) {
        // As a printer would: each document a file of its own.
        auto device = std::make_shared<PrintJob::Device>();
        const QString path =
            QDir(testFolder()).filePath(QStringLiteral("print-%1.pdf").arg(testFiles().size() + 1));
        device->makeWriter(nullptr, path, landscape, documentName);
        testFiles() << path;
        if (!device->painter.begin(device->writer.get())) {
            m_error = QStringLiteral("The printer could not be opened.");
            return nullptr;
        }
        return device;
    }

    if (systemHasPrinter()) {
        auto device = std::make_shared<PrintJob::Device>();
        device->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrinter& printer = *device->printer;
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
        printer.setDocName(documentName);
        printer.setPageOrientation(orientation(landscape));
        // With fullPage off, the painter's origin is the printable area, and its margins are set
        // to the printer's minimum.
        printer.setFullPage(false);
        const QPageLayout layout = printer.pageLayout();
        printer.setPageMargins(layout.minimumMargins(), layout.units());
        device->paged = &printer;
        device->resolution = printer.resolution();
        if (!device->painter.begin(&printer)) {
            m_error = QStringLiteral("The printer could not be opened.");
            return nullptr;
        }
        return device;
    }

    // No printer: every document of the session goes into one PDF file.
    if (m_pdf && m_pdf->file->failure()) {
        // The disk refused part of the file: it is not written, and the
        // documents still to come are not drawn for nothing.
        m_error = *m_pdf->file->failure();
        m_cancelled = true;
        return nullptr;
    }
    if (m_pdf) {
        // The orientation is set before newPage so the new page takes it; the first page comes
        // with begin.
        m_pdf->writer->setPageOrientation(orientation(landscape));
        m_pdf->writer->newPage();
    } else {
        // Set before asking, so toPdfFile() is true even when the user cancels.
        m_pdfAsked = true;
        const PdfNameChooser& chooser = pdfNameChooser();
        // With no chooser installed, the session behaves as if the user cancelled.
        const std::optional<QString> path = chooser ? chooser(m_parent) : std::nullopt;
        if (!path) {
            m_cancelled = true;
            return nullptr;
        }
        auto device = std::make_shared<PrintJob::Device>();
        device->shared = true;
        device->file = std::make_unique<SaveFile>(*path);
        if (const auto error = openSaveFile(*device->file)) {
            m_error = *error;
            m_cancelled = true;
            return nullptr;
        }
        device->makeWriter(device->file.get(), QString(), landscape, documentName);
        if (!device->painter.begin(device->writer.get())) {
            device->file->cancelWriting();
            m_error = QStringLiteral("The PDF file could not be written.");
            m_cancelled = true;
            return nullptr;
        }
        m_pdf = device;
    }
    // Each document starts from an identity transform; its state is restored in finish or in the
    // PrintJob destructor.
    m_pdf->painter.save();
    m_pdf->painter.resetTransform();
    return m_pdf;
}

bool PrintSession::finish()
{
    // A repeated call reports from the recorded error alone.
    if (m_finished)
        return m_error.isEmpty();
    m_finished = true;
    // A joined session leaves both the current slot and the PDF to the outer session.
    if (m_outer)
        return true;
    if (currentSession() == this)
        currentSession() = nullptr;
    if (!m_pdf)
        return m_error.isEmpty();
    // Ending the painter completes the PDF; on failure the partial file is discarded, and the
    // file's own reason is kept when it has one.
    bool ok = m_pdf->painter.end();
    if (!ok) {
        m_pdf->file->cancelWriting();
        m_error = m_pdf->file->failure().value_or(QStringLiteral("The PDF file could not be written."));
    } else if (const auto error = commitSaveFile(*m_pdf->file)) {
        // A write the disk refused (a full disk) leaves the earlier file.
        ok = false;
        m_error = *error;
    }
    m_pdf.reset();
    return ok;
}

} // namespace zem

#include "printer.h"

#include "platform/prompts.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

namespace zem {

namespace {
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
}

void setPrintFolderForTesting(const QString& folder)
{
    testFolder() = folder;
    testFiles().clear();
}

QStringList printedFilesForTesting() { return testFiles(); }

PrintJob::~PrintJob()
{
    if (!m_finished && m_painter.isActive())
        m_painter.end();
}

std::unique_ptr<PrintJob> PrintJob::start(QWidget* parent, bool landscape, const QString& documentName,
                                          QString* error)
{
    std::unique_ptr<PrintJob> job(new PrintJob());
    job->m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *job->m_printer;
    printer.setDocName(documentName);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!testFolder().isEmpty()) {
        const QString path =
            QDir(testFolder()).filePath(QStringLiteral("print-%1.pdf").arg(testFiles().size() + 1));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        testFiles() << path;
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        // No printer on this system: the document becomes a PDF file.
        FileDialogRequest request;
        request.title = QStringLiteral("Print to PDF file");
        request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
        if (!prompts().saveFile(parent, request))
            return nullptr;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(request.fileName);
    } else {
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    }
    if (!job->m_painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer could not be opened.");
        return nullptr;
    }
    return job;
}

double PrintJob::dotsPerTwip() const { return m_printer->resolution() / 1440.0; }

QSizeF PrintJob::pageSizeTwips() const
{
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    return page.size() / dotsPerTwip();
}

bool PrintJob::landscape() const { return m_printer->pageLayout().orientation() == QPageLayout::Landscape; }

void PrintJob::newPage() { m_printer->newPage(); }

bool PrintJob::finish()
{
    m_finished = true;
    return m_painter.end();
}

} // namespace zem

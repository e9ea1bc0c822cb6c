#pragma once
// The program's printer: a document goes to the system's default printer
// with no system print dialog (the program's own print dialogs choose copies
// and orientation). Where the system has no printer, the document goes to a
// PDF file whose name a save dialog asks for. Pens are cosmetic, in device
// dots; positions are given in twips and converted with dotsPerTwip().

#include <QPainter>
#include <QSizeF>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace zem {

class PrintJob {
public:
    ~PrintJob();
    // Starts one document. nullptr when the PDF name was not given (Cancel)
    // or the printer could not be opened; the failure's text is in `error`.
    static std::unique_ptr<PrintJob> start(QWidget* parent, bool landscape, const QString& documentName,
                                           QString* error = nullptr);

    QPainter& painter() { return m_painter; }
    double dotsPerTwip() const;
    // The printable area of a page, in twips.
    QSizeF pageSizeTwips() const;
    bool landscape() const;
    void newPage();
    // Ends the document; false when the device reported a failure.
    bool finish();

private:
    PrintJob() = default;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    bool m_finished = false;
};

// Tests: every document is written as a PDF into this folder (named
// print-1.pdf, print-2.pdf, ...) without any dialog. An empty folder returns
// to the real printer.
void setPrintFolderForTesting(const QString& folder);
// The files written while a test folder was set, in order.
QStringList printedFilesForTesting();

} // namespace zem

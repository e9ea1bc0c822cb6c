#pragma once
// The program's printer: documents go to the system's default printer with
// no system print dialog (the program's own print dialogs choose copies and
// orientation), each document a print job of its own. Where the system has
// no printer, the pages go to a PDF file instead: one press of a dialog's
// Print button is one PrintSession, and every document printed during it
// goes into one PDF file whose name is asked once, at its first document,
// through the program's save rules (overwrite question); the file is written
// atomically when the session ends.
//
// Pages are laid out on the page the printer reports, with the toolkit's
// margins at the printer's minimum (none for a PDF): only a layout's own
// offsets stand between the sheet's edge and what is printed. Pens are
// cosmetic, in device dots; positions are given in twips and converted with
// dotsPerTwip().

#include <QPainter>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;

namespace zem {

class PrintSession;

// One printed document.
class PrintJob {
public:
    ~PrintJob();
    // Starts one document in the current print session (or in a session of
    // its own when none is open). nullptr when the PDF name was not given
    // (Cancel) or the printer could not be opened; the failure's text, if
    // any, is in `error`.
    static std::unique_ptr<PrintJob> start(QWidget* parent, bool landscape, const QString& documentName,
                                           QString* error = nullptr);

    QPainter& painter();
    double dotsPerTwip() const;
    // The page as the printer reports it (its printable area with the
    // printer's minimum margins; the whole sheet for a PDF), in twips.
    QSizeF pageSizeTwips() const;
    bool landscape() const;
    void newPage();
    // Ends the document; false when the device reported a failure.
    bool finish();

private:
    friend class PrintSession;
    PrintJob() = default;
    struct Device;
    std::shared_ptr<Device> m_device;
    std::unique_ptr<PrintSession> m_ownSession;
    bool m_finished = false;
};

// Asks for the name of the PDF file a session writes when the system has no
// printer; nullopt when the user cancels. The program installs one that
// follows its save rules.
using PdfNameChooser = std::function<std::optional<QString>(QWidget* parent)>;
void setPdfNameChooser(PdfNameChooser chooser);

// Every document started while a session is open belongs to it. Sessions
// do not nest: a session opened while another is open joins it.
class PrintSession {
public:
    explicit PrintSession(QWidget* parent);
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // Ends the session: the PDF file, if one was begun, is written over its
    // name. False when that failed; the reason is in error().
    bool finish();
    // The first failure of the session (printer not opened, PDF not
    // written); empty when all went well or the user cancelled.
    QString error() const { return m_error; }
    // True once the user cancelled the PDF name: nothing more is printed.
    bool cancelled() const { return m_cancelled; }
    // True when the session went the PDF route (a name was asked for).
    bool toPdfFile() const { return m_pdfAsked; }

    static PrintSession* current();

private:
    friend class PrintJob;
    std::shared_ptr<PrintJob::Device> startDocument(bool landscape, const QString& documentName);

    QWidget* m_parent = nullptr;
    PrintSession* m_outer = nullptr; // the session this one joined, if any
    std::shared_ptr<PrintJob::Device> m_pdf; // the one PDF of a session without a printer
    bool m_pdfAsked = false;
    bool m_cancelled = false;
    bool m_finished = false;
    QString m_error;
};

// Tests: every document is written as a PDF into this folder (named
// print-1.pdf, print-2.pdf, ...) without any dialog, as a printer would
// receive them. An empty folder returns to the real printer.
void setPrintFolderForTesting(const QString& folder);
// The files written while a test folder was set, in order.
QStringList printedFilesForTesting();
// Tests: behave as a system without a printer (the one-PDF route) whatever
// printers are installed.
void setNoPrinterForTesting(bool on);

} // namespace zem

#pragma once

#include "platform/printing.h"

// The system's printers through CUPS (the scheduler named by CUPS_SERVER, or
// the system's own). Jobs go to CUPS as PDF documents with the page size as
// their "media" and the number of copies as "copies"; the requests run on a
// worker thread, so a slow or absent scheduler never blocks the window.
class ZORVEL_PLATFORM_EXPORT CupsPrinting : public Printing {
    Q_OBJECT
public:
    using Printing::Printing;

    QCoro::Task<QList<SystemPrinter>> listPrinters() override;
    QCoro::Task<int> printPdf(const PdfPrintJob& job) override;
    QCoro::Task<std::optional<int>> printWithDialog(QWidget* parent, const PdfPrintJob& job) override;

    // The CUPS "media" of a page: "Custom.80x152.5mm".
    static QString mediaName(QSizeF pageSizeMm);

protected:
    struct Choice {
        QString printer;
        int copies = 1;
        QString fileName;   // "print to file": the bytes are written there instead
    };
    // Shows the system print dialog; the choice, or nothing when cancelled.
    virtual QCoro::Task<std::optional<Choice>> choosePrinter(QWidget* parent, const PdfPrintJob& job);
};

#pragma once

#include "platform/platform_export.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

class QWidget;

// The printing service could not be reached or answered with an error;
// what() says why.
class ZORVEL_PLATFORM_EXPORT PrintingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One printer of the system.
struct SystemPrinter {
    QString name;
    bool isDefault = false;
    friend bool operator==(const SystemPrinter&, const SystemPrinter&) = default;
};

// One PDF handed to a printer as it is: the printer receives these bytes, not
// a page drawn again for it.
struct PdfPrintJob {
    QString printer;        // empty: the dialog chooses (printWithDialog)
    QString title;          // the job's name in the printer's queue
    QByteArray pdf;
    QSizeF pageSizeMm;      // the document's page; asked of the printer as its paper
    int copies = 1;
};

// The system's printers and print jobs. A job is passed by reference: the
// caller awaits the call while its job lives (a job passed by value into an
// awaited call was destroyed twice by g++ 12).
class ZORVEL_PLATFORM_EXPORT Printing : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The printers in the system's order. Throws PrintingError when the
    // printing service cannot be reached.
    virtual QCoro::Task<QList<SystemPrinter>> listPrinters() = 0;
    // Sends the job to job.printer: the system's job id, or 0 when the printer
    // did not take the job.
    virtual QCoro::Task<int> printPdf(const PdfPrintJob& job) = 0;
    // The system print dialog: the user chooses the printer and the number of
    // copies (job.printer and job.copies are only its starting values), then
    // the same bytes go to the chosen printer. The job id, 0 when the printer
    // did not take the job, or nothing when the user cancelled.
    virtual QCoro::Task<std::optional<int>> printWithDialog(QWidget* parent, const PdfPrintJob& job) = 0;
};

/*
 * Turns print requests into CUPS jobs, with the CUPS calls run on the thread pool and coroutines
 * carrying the results back to the caller. The functions that talk to CUPS use only their
 * arguments, so they share no state with the window's thread. A print with a dialog first asks for
 * a choice, then either writes the PDF bytes to a file or puts the choice into a copy of the job
 * and follows the direct path. An id of 0 means that no job was left to print, and an empty
 * optional means that nothing was chosen.
 */
#include "platform/desktop/cups_printing.h"

#include "platform/desktop/dialog_end.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <cups/cups.h>

namespace {

// A failure leaves the worker as text, and listPrinters() turns it into an exception.
struct Listing {
    QList<SystemPrinter> printers;
    QString error;
};

Listing listDestinations()
{
    Listing result;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        // A saved instance is addressed as name/instance: "office" with the instance "draft" is
        // listed as "office/draft".
        if (dests[i].instance)
            name += u'/' + QString::fromUtf8(dests[i].instance);
        result.printers.append({name, dests[i].is_default != 0});
    }
    cupsFreeDests(count, dests);
    // No printers is an answer; a scheduler that cannot be reached is not.
    if (count == 0 && cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        result.error = QString::fromUtf8(cupsLastErrorString());
    return result;
}

// Creates the job, sends the PDF as its one document and closes it. Gives the job id, or 0 when a
// step fails.
int sendJob(const PdfPrintJob& job)
{
    const QByteArray printer = job.printer.toUtf8();
    const QByteArray title = job.title.toUtf8();
    cups_option_t* options = nullptr;
    int optionCount = 0;
    // Without a valid size no media is named, and the choice is left to the printer's defaults.
    if (job.pageSizeMm.isValid())
        optionCount = cupsAddOption("media", CupsPrinting::mediaName(job.pageSizeMm).toUtf8().constData(),
                                    optionCount, &options);
    optionCount = cupsAddOption("copies", QByteArray::number(qMax(1, job.copies)).constData(), optionCount, &options);
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(), title.constData(), optionCount, options);
    // The options serve only to create the job; freed before the id is checked, they leak on no
    // path.
    cupsFreeOptions(optionCount, options);
    if (id <= 0)
        return 0;
    // The closing 1 marks this as the last document of the job.
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1)
                == HTTP_STATUS_CONTINUE;
    if (sent)
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.pdf.constData(), size_t(job.pdf.size()))
               == HTTP_STATUS_CONTINUE;
    // The document is closed in every case, so the scheduler does not wait for it.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) == IPP_STATUS_OK;
    if (sent && finished)
        return id;
    // A job that exists without its whole document must not stay in the queue.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), id, 0);
    return 0;
}

QString millimetres(qreal value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

QString CupsPrinting::mediaName(QSizeF pageSizeMm)
{
    return QStringLiteral("Custom.") + millimetres(pageSizeMm.width()) + u'x' + millimetres(pageSizeMm.height())
         + QStringLiteral("mm");
}

QCoro::Task<QList<SystemPrinter>> CupsPrinting::listPrinters()
{
    // Named first: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
    QFuture<Listing> listed = QtConcurrent::run(listDestinations);
    const Listing listing = co_await listed;
    if (!listing.error.isEmpty())
        throw PrintingError(QStringLiteral("سرویس چاپ در دسترس نیست (%1)").arg(listing.error).toStdString());
    co_return listing.printers;
}

QCoro::Task<int> CupsPrinting::printPdf(const PdfPrintJob& job)
{
    if (job.printer.isEmpty())
        co_return 0;
    // The worker reads its own copy, since the reference does not keep the caller's job alive.
    const PdfPrintJob copy = job;
    QFuture<int> sent = QtConcurrent::run([copy] { return sendJob(copy); });
    co_return co_await sent;
}

QCoro::Task<std::optional<int>> CupsPrinting::printWithDialog(QWidget* parent, const PdfPrintJob& job)
{
    const std::optional<Choice> choice = co_await choosePrinter(parent, job);
    if (!choice)
        co_return std::nullopt;
    if (!choice->fileName.isEmpty()) {
        // QSaveFile replaces the target only on commit(), so a failed write leaves an existing
        // file as it was.
        QSaveFile file(choice->fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(job.pdf) != job.pdf.size() || !file.commit())
            throw PrintingError(QStringLiteral("نوشتن فایل ممکن نشد: %1").arg(file.errorString()).toStdString());
        co_return 1;
    }
    PdfPrintJob chosen = job;
    chosen.printer = choice->printer;
    chosen.copies = qMax(1, choice->copies);
    co_return co_await printPdf(chosen);
}

QCoro::Task<std::optional<CupsPrinting::Choice>> CupsPrinting::choosePrinter(QWidget* parent, const PdfPrintJob& job)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (!job.printer.isEmpty())
        printer->setPrinterName(job.printer);
    printer->setDocName(job.title);
    printer->setCopyCount(qMax(1, job.copies));
    if (job.pageSizeMm.isValid())
        printer->setPageSize(QPageSize(job.pageSizeMm, QPageSize::Millimeter));
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), parent);
    dialog->setObjectName(QStringLiteral("printDialog"));
    // The PDF is sent whole, so the dialog must not offer to print a part of it.
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog->open();
    const int result = co_await DialogEnd(dialog.data());
    std::optional<Choice> choice;
    // The parent can take the dialog with it during the wait; the choice then stays empty, as
    // after a cancel.
    if (dialog) {
        if (result == QDialog::Accepted) {
            Choice chosen;
            if (printer->outputFormat() == QPrinter::PdfFormat)
                chosen.fileName = printer->outputFileName();
            chosen.printer = printer->printerName();
            chosen.copies = printer->copyCount();
            choice = chosen;
        }
        dialog->deleteLater();
    }
    co_return choice;
}

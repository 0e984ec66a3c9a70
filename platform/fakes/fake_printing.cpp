/*
 * Answers printing calls from the scripted fields. A job is recorded before its result is decided,
 * so refused and cancelled jobs are also in the lists.
 */
#include "platform/fakes/fake_printing.h"

QCoro::Task<QList<SystemPrinter>> FakePrinting::listPrinters()
{
    ++listCalls;
    if (failListing)
        throw PrintingError("the printing service is not running");
    // A copy: co_return of a member would move it away.
    QList<SystemPrinter> listed = printers;
    co_return listed;
}

QCoro::Task<int> FakePrinting::printPdf(const PdfPrintJob& job)
{
    jobs.append(job);
    // The job just appended counts: refuseJob 1 refuses the first one.
    if (refuseJob == jobs.size())
        co_return 0;
    // The first job gets 101. A refused job uses up a number too, so after it the second gets 102.
    co_return 100 + int(jobs.size());
}

QCoro::Task<std::optional<int>> FakePrinting::printWithDialog(QWidget*, const PdfPrintJob& job)
{
    dialogJobs.append(job);
    if (!dialogChoice)
        co_return std::nullopt;
    if (refuseDialogJob)
        co_return 0;
    co_return 500 + int(dialogJobs.size());
}

#pragma once

#include "platform/printing.h"

// Records the jobs; answers with scripted printers, job results and dialog choices.
class FakePrinting : public Printing {
    Q_OBJECT
public:
    using Printing::Printing;

    QCoro::Task<QList<SystemPrinter>> listPrinters() override;
    QCoro::Task<int> printPdf(const PdfPrintJob& job) override;
    QCoro::Task<std::optional<int>> printWithDialog(QWidget* parent, const PdfPrintJob& job) override;

    QList<SystemPrinter> printers;
    bool failListing = false;
    // The 1-based number of the direct job that the printer refuses (0: none).
    int refuseJob = 0;
    // The printer chosen in the dialog does not take the job.
    bool refuseDialogJob = false;
    // The dialog's answer: the printer and copies chosen, or nothing (cancel).
    std::optional<std::pair<QString, int>> dialogChoice = std::make_pair(QStringLiteral("Dialog-Printer"), 1);

    QList<PdfPrintJob> jobs;          // direct jobs sent, in order (also the refused one)
    QList<PdfPrintJob> dialogJobs;    // jobs handed to the dialog
    int listCalls = 0;
};

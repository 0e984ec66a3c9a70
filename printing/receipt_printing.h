#pragma once

#include "core/util/decimal.h"
#include "printing/document_kit.h"
#include "printing/receipt_settings.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

class AppContainer;
class Printing;
class QWidget;
struct InvoiceLine;
struct SalesInvoice;
struct StoreInfo;
struct SystemPrinter;

// "ارسال به چاپگر ناموفق بود": a printer did not take a direct job.
inline constexpr char16_t kPrintJobFailedText[] = u"ارسال به چاپگر ناموفق بود";

// A print failed; what() is the text for the user.
class ReceiptPrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line's name with its variant title: "name (variant)", the name alone
// without a variant, the variant alone without a name.
QString lineDisplayName(const InvoiceLine& line);
// The quantity as "#,##0.###" with ASCII digits ("2.5", "1,250"), then a blank
// and the unit label when the line has one.
QString lineQuantityText(const InvoiceLine& line);
// Quantity × unit price of a line.
Decimal lineAmount(const InvoiceLine& line);

// A built receipt or test page: the PDF and its page.
struct ReceiptDocument {
    QByteArray pdf;
    QSizeF pageSizeMm;
};

// The receipt's content, top to bottom (what buildReceiptPdf lays out).
Doc::BlockPtr receiptLayout(const SalesInvoice& invoice, const ReceiptPrinterSettings& settings,
                            const StoreInfo& store);
// The test page's content.
Doc::BlockPtr printerTestLayout(const ReceiptPrinterSettings& settings);

// One page as wide as the roll and as tall as its content. Throws Doc::DocumentError.
ReceiptDocument buildReceiptPdf(const SalesInvoice& invoice, const ReceiptPrinterSettings& settings,
                                const StoreInfo& store);
ReceiptDocument buildPrinterTestPdf(const ReceiptPrinterSettings& settings);

// The listed printer named exactly `name`; nothing for an empty name (the
// system is not asked) or a printer that is not installed.
QCoro::Task<std::optional<SystemPrinter>> findSavedPrinter(Printing& printing, QString name);

// Sends a receipt: with silent printing on a printer that is installed, the
// copies go to it one job after another, and the first job the printer does
// not take stops the rest with kPrintJobFailedText; otherwise the system
// print dialog opens over the same bytes (the user chooses printer and
// copies there). Throws ReceiptPrintError or PrintingError.
QCoro::Task<void> sendReceiptToPrinter(Printing& printing, ReceiptDocument document,
                                       ReceiptPrinterSettings settings, QString jobName, QWidget* parent = nullptr);

// Prints the invoice's receipt with this computer's settings and store
// information, as job "receipt-" + the invoice number.
QCoro::Task<void> printReceipt(AppContainer& container, SalesInvoice invoice, QWidget* parent = nullptr);
// Prints the test page as job "receipt-test".
QCoro::Task<void> printTestReceipt(AppContainer& container, QWidget* parent = nullptr);

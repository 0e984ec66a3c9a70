#pragma once

#include "printing/document_kit.h"

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;
class QWidget;
struct SalesInvoice;
struct StoreInfo;

// The page of an invoice document: A4 (595.28 × 841.89 pt) or A5.
struct InvoicePageFormat {
    QSizeF sizePt{595.28, 841.89};

    static InvoicePageFormat a4() { return {}; }
    static InvoicePageFormat a5() { return {{419.53, 595.28}}; }
    // A page narrower than 500 pt: texts at 90 %, 18 pt margins, a 200 pt totals box.
    bool narrow() const { return sizePt.width() < 500; }
};

// The image of a Base64 text, or nothing for an empty text, a text that does
// not decode, or bytes that are not an image.
std::optional<QImage> decodeBase64Image(const QString& base64);
// The contact icon of "instagram", "whatsapp", "telegram" or "website".
QImage loadPdfIcon(const QString& name);

QString pdfPaymentStatusLabel(const QString& status);
QColor pdfPaymentStatusColor(const QString& status);

// The store's header: a grey box with the logo and the store's texts; none
// when the store has no name, address, phone, mobile or logo. `scale` sizes
// the texts (0.9 on a narrow page).
// The page's number under every page of a document longer than one page:
// "صفحه ۱ از ۳" (Persian digits).
QString pageNumberText(int pageNumber, int pages);

Doc::BlockPtr storeHeaderBlock(const StoreInfo& store, const std::optional<QImage>& logo, qreal scale);

// The body of an invoice document (it flows over as many pages as it needs).
Doc::BlockPtr invoicePdfBody(const SalesInvoice& invoice, const StoreInfo& store, const InvoicePageFormat& format);

// The built document: its bytes and the pages.
Doc::RenderedPdf renderInvoicePdf(const SalesInvoice& invoice, const StoreInfo& store,
                                  const InvoicePageFormat& format = InvoicePageFormat::a4());

// The file name of an invoice's document: every character other than an
// ASCII letter or digit, "_" or "-" becomes "_", then ".pdf".
QString invoicePdfFileName(const QString& invoiceNumber);

// Writes the document into the temporary folder and gives the file's path.
// Throws Doc::DocumentError when it cannot be built or written.
QString buildInvoicePdf(const SalesInvoice& invoice, const StoreInfo& store,
                        const InvoicePageFormat& format = InvoicePageFormat::a4());

// What a share did. The file saved is the share done, whether or not a
// program could open it afterwards.
struct ShareOutcome {
    std::optional<QString> savedPath; // none: the user cancelled the save
    bool opened = false;              // the system's program for the file opened it
    bool saved() const { return savedPath.has_value(); }
    // What the user is told: nothing after a cancel or when the file opened,
    // else where the file is (sharingSavedNotOpenedText).
    QString notice() const;
};

// A share that saved the file but found no program to open it:
// "فایل در «…» ذخیره شد؛ برنامه‌ای برای باز کردن آن پیدا نشد".
QString sharingSavedNotOpenedText(const QString& savedPath);

// Sharing on the desktop: the user chooses where to save a copy of the file,
// then the system's default application opens it. Throws FileSaveError when
// the file cannot be read or saved.
QCoro::Task<ShareOutcome> shareFile(AppContainer& container, QWidget* parent, QString path, QString text,
                                    QString subject);
// Shares an invoice document ("فاکتور شما آماده است", subject "فاکتور").
QCoro::Task<ShareOutcome> shareInvoicePdf(AppContainer& container, QWidget* parent, QString path);
// Builds the A4 document with this computer's store information and shares it.
QCoro::Task<ShareOutcome> buildAndShareInvoicePdf(AppContainer& container, QWidget* parent, SalesInvoice invoice);
// Prints an invoice document through the system print dialog (A4 or A5).
QCoro::Task<void> printInvoicePdf(AppContainer& container, QWidget* parent, SalesInvoice invoice,
                                  InvoicePageFormat format);

/*
 * Turns a sales invoice and the store's details into a PDF and passes it on to be shared or
 * printed. The body is first built as a tree of blocks, without measuring, and then laid out over
 * pages with a page number at the foot. Sharing writes the PDF to the temporary folder, reads it
 * back, offers it through the file saver and then tries to open the saved copy; printing hands the
 * bytes straight to the print service. Stored images that cannot be decoded are left out of the
 * document, while failures to write, read or print are thrown as exceptions. The body and the page
 * footer each work out the narrow-page factor 0.85, so the two must change together.
 */
#include "printing/invoice_pdf.h"

#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "platform/file_saver.h"
#include "platform/plugin_registry.h"
#include "platform/printing.h"
#include "platform/url_launcher.h"
#include "printing/receipt_printing.h"
#include "printing/store_info.h"
#include "sales/sales_invoice.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSaveFile>
#include <QHash>
#include <QUrl>
#include <QWidget>

namespace {

using namespace Doc;

const QColor kHeaderFill(0xE0, 0xE0, 0xE0);
const QColor kBorder(0xBD, 0xBD, 0xBD);
const QColor kBadgeFill(0xEE, 0xEE, 0xEE);

// Sets just the four fields the boxes here vary. The rest keep their defaults: full width, no
// hugging and a border 1 point wide. An invalid `QColor()` passed as fill or border means that
// part is not drawn.
Box::Look boxLook(QMarginsF padding, QColor fill, QColor border, qreal radius)
{
    Box::Look look;
    look.padding = padding;
    look.fill = fill;
    look.border = border;
    look.radius = radius;
    return look;
}

// The contact icons, drawn here so the documents need no image files.
QImage drawIcon(const QString& name)
{
    // The icon is drawn in a 24 by 24 coordinate square enlarged by 96 / 24 = 4. Placed in a
    // 24-point box, it has four pixels for each point and stays sharp in print.
    const int size = 96;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting; the corners
    // outside the shape then stay transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    const QPen white(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (name == QLatin1String("instagram")) {
        QLinearGradient g(0, 24, 24, 0);
        g.setColorAt(0, QColor(0xF5, 0x8F, 0x29));
        g.setColorAt(0.5, QColor(0xDD, 0x2A, 0x7B));
        g.setColorAt(1, QColor(0x81, 0x34, 0xAF));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0, 0, 24, 24), 6, 6);
        p.setPen(white);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5, 5, 14, 14), 4, 4);
        p.drawEllipse(QPointF(12, 12), 3.3, 3.3);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16.3, 7.7), 0.6, 0.6);
    } else if (name == QLatin1String("whatsapp")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x25, 0xD3, 0x66));
        p.drawEllipse(QRectF(0, 0, 24, 24));
        p.setPen(white);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 11.5), 6.5, 6.5);
        p.drawLine(QPointF(7.2, 16), QPointF(6, 19));
        p.drawLine(QPointF(6, 19), QPointF(9, 18));
    } else if (name == QLatin1String("telegram")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x22, 0x9E, 0xD9));
        p.drawEllipse(QRectF(0, 0, 24, 24));
        QPainterPath plane;
        plane.moveTo(5, 11.5);
        plane.lineTo(18.5, 6.5);
        plane.lineTo(16, 18);
        plane.lineTo(11.5, 14.5);
        plane.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(plane);
    } else {
        // Every name not matched above gets this globe. "website" relies on it, as does a misspelt
        // name, which therefore raises no error.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x45, 0x5A, 0x64));
        p.drawEllipse(QRectF(0, 0, 24, 24));
        p.setPen(white);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 7, 7);
        p.drawEllipse(QRectF(9, 5, 6, 14));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
    }
    return image;
}

// Writes through QSaveFile, which keeps the data in a temporary file until `commit`. A failed
// write thus leaves an earlier file at the same path as it was. Throws DocumentError on failure.
void writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw DocumentError("the temporary folder is missing");
    QSaveFile file(path);
    // The order matters: `commit` runs only after the file has opened and every byte was accepted.
    // On a short write the condition stops before it, and the QSaveFile discards its temporary
    // file when destroyed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DocumentError(QStringLiteral("the file could not be written: %1").arg(file.errorString()).toStdString());
}

} // namespace

// Gives the image, or nothing when the text is empty, is not strict Base64 or does not hold a
// readable picture. Callers treat nothing as "no image", so a damaged logo or stamp does not stop
// the document.
std::optional<QImage> decodeBase64Image(const QString& base64)
{
    if (base64.isEmpty())
        return std::nullopt;
    // Decoding stops at the first illegal character instead of skipping it. A data URI prefix, for
    // example, contains a colon and so gives no image.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    // Upright by the image's orientation mark (a phone photo kept as it was).
    QBuffer buffer;
    // The data must be set before the buffer is opened, since QBuffer does not accept new data
    // while open. No format is passed to the reader, so it finds the type from the content.
    buffer.setData(decoded.decoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

// Draws each icon once per run and keeps it under its name. The returned QImage shares its pixels
// with the cached one, so the copy is cheap. The cache has no lock, so calls must not overlap
// between threads.
QImage loadPdfIcon(const QString& name)
{
    static QHash<QString, QImage> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, drawIcon(name));
    return *it;
}

// Letter case is ignored, so "Paid" and "paid" give the same label; an unlisted status gets the
// last one. The keys must match those in `pdfPaymentStatusColor`, because the badge takes its
// words from here and its colour from there.
QString pdfPaymentStatusLabel(const QString& status)
{
    const QString key = status.toLower();
    if (key == QLatin1String("paid"))
        return QStringLiteral("تسویه شده");
    if (key == QLatin1String("pending"))
        return QStringLiteral("در انتظار پرداخت");
    if (key == QLatin1String("partial"))
        return QStringLiteral("پرداخت جزئی");
    if (key == QLatin1String("canceled"))
        return QStringLiteral("لغو شده");
    if (key == QLatin1String("overpaid"))
        return QStringLiteral("بیش‌پرداخت");
    return QStringLiteral("نامشخص");
}

QColor pdfPaymentStatusColor(const QString& status)
{
    const QString key = status.toLower();
    if (key == QLatin1String("paid"))
        return QColor(0x4C, 0xAF, 0x50);
    if (key == QLatin1String("pending"))
        return QColor(0xFF, 0x98, 0x00);
    if (key == QLatin1String("partial"))
        return QColor(0x21, 0x96, 0xF3);
    if (key == QLatin1String("canceled"))
        return QColor(0xF4, 0x43, 0x36);
    if (key == QLatin1String("overpaid"))
        return QColor(0x9C, 0x27, 0xB0);
    return QColor(0x9E, 0x9E, 0x9E);
}

QString pageNumberText(int pageNumber, int pages)
{
    return QStringLiteral("صفحه ") + formatFaNumber(pageNumber) + QStringLiteral(" از ") + formatFaNumber(pages);
}

// Returns null when there is no name, address, phone, mobile or logo, and the caller must check
// for that. Otherwise gives a filled box with the logo at the start side and the text lines beside
// it. `scale` shrinks fonts, padding and logo together: at 0.85 the logo is 51 points wide instead
// of 60.
Doc::BlockPtr storeHeaderBlock(const StoreInfo& store, const std::optional<QImage>& logo, qreal scale)
{
    if (store.storeName.isEmpty() && store.address.isEmpty() && store.phone.isEmpty() && store.mobile.isEmpty()
        && !logo)
        return nullptr;
    const TextStyle base{12 * scale};
    auto texts = std::make_shared<Column>();
    if (!store.storeName.isEmpty())
        texts->add(text(store.storeName, base.sized(18 * scale).boldened()));
    if (!store.address.isEmpty())
        texts->add(text(store.address, base));
    if (!store.phone.isEmpty())
        texts->add(text(QStringLiteral("تلفن: ") + store.phone, base));
    if (!store.mobile.isEmpty())
        texts->add(text(QStringLiteral("همراه: ") + store.mobile, base));
    auto row = std::make_shared<Row>(12);
    if (logo)
        row->addFixed(std::make_shared<Picture>(*logo, QSizeF(60 * scale, 60 * scale), Side::Center), 60 * scale);
    // With the default weight of 1 the texts take all the width the fixed logo leaves, or the
    // whole row when there is no logo.
    row->add(texts);
    const qreal pad = 12 * scale;
    return std::make_shared<Box>(row, boxLook(QMarginsF(pad, pad, pad, pad), kHeaderFill, QColor(), 0));
}

// Builds the blocks from top to bottom and returns them unmeasured; page breaks are decided later
// by the renderer. Amounts such as the total, paid and remaining are printed as the invoice stores
// them, not worked out from the lines.
Doc::BlockPtr invoicePdfBody(const SalesInvoice& invoice, const StoreInfo& store, const InvoicePageFormat& format)
{
    // Scales fonts, images and some of the padding: 12-point text becomes 10.2 on a narrow page.
    // Sizes written below without `s` or `g` are the same on both pages.
    const qreal s = format.narrow() ? 0.85 : 1.0;
    // The space between the parts: half as much on the narrow page.
    const qreal g = format.narrow() ? 0.5 : 1.0;
    const TextStyle base{12 * s};
    auto body = std::make_shared<Column>();

    // 1. The store.
    if (BlockPtr header = storeHeaderBlock(store, decodeBase64Image(store.logoBase64), s)) {
        body->add(header);
        // This gap goes with the header, while the 8 * g before the buyer's box is added in every
        // case. With a header the two make 20 points on a wide page and 10 on a narrow one;
        // without it 8 or 4 remain.
        body->add(space(12 * g));
    }

    // 2. The buyer and the invoice.
    auto buyer = std::make_shared<Column>();
    buyer->add(text(QStringLiteral("مشخصات خریدار"), base.sized(13 * s).boldened()));
    buyer->add(space(6));
    // A missing name and an empty one are treated alike: both print the words for a walk-in sale.
    const QString customer = invoice.customerName.value_or(QString());
    buyer->add(text(QStringLiteral("نام: ") + (customer.isEmpty() ? QStringLiteral("فروش آزاد") : customer), base));
    auto number = std::make_shared<Column>();
    number->add(text(QStringLiteral("شماره فاکتور: ") + invoice.invoiceNumber, base, Align::End));
    number->add(space(6));
    number->add(text(QStringLiteral("تاریخ: ") + persianDigits(jalaliLongDate(invoice.createdAt)), base, Align::End));
    auto halves = std::make_shared<Row>(12);
    // Both columns have weight 1, so they share the width equally after the 12-point gap. The
    // second is aligned to the end, which puts the buyer and the invoice number at opposite edges.
    halves->add(buyer).add(number);
    body->add(space(8 * g));
    const qreal pad = 12 * s;
    body->add(std::make_shared<Box>(halves, boxLook(QMarginsF(pad, pad, pad, pad), QColor(), kBorder, 8)));
    body->add(space(16 * g));

    // 3. The lines, the product at the start side.
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(invoice.items.size()));
    // This sum feeds just the subtotal row below; the grand total comes from `invoice.total`.
    Decimal itemsSum;
    for (const InvoiceLine& line : invoice.items) {
        const Decimal amount = lineAmount(line);
        itemsSum += amount;
        const QString name = lineDisplayName(line);
        // The cells must stay in the order of the table's header and column formats: product,
        // quantity, unit price, amount. A line without a name shows a dash, so its cell is not
        // blank.
        rows.push_back({name.isEmpty() ? QStringLiteral("—") : name, lineQuantityText(line),
                        formatFaNumber(line.price), formatFaNumber(amount)});
    }
    Table::Look tableLook;
    tableLook.header = base.boldened();
    tableLook.cell = base.sized(11 * s);
    tableLook.headerFill = kHeaderFill;
    tableLook.outline = kBorder;
    tableLook.cellPadding = QMarginsF(5, 4, 5, 4);
    // The weights 3, 1, 2 and 2 add up to 8, so a table 480 points wide has columns of 180, 60,
    // 120 and 120. A long list continues on the next page between two rows, under a repeated
    // header.
    body->add(std::make_shared<Table>(
        std::vector<Table::ColumnFormat>{{3, Align::Center, Align::Center},
                                       {1, Align::Center, Align::Center},
                                       {2, Align::Center, Align::Center},
                                       {2, Align::Center, Align::Center}},
        QStringList{QStringLiteral("محصول"), QStringLiteral("تعداد"), QStringLiteral("قیمت واحد"), QStringLiteral("جمع")},
        std::move(rows), tableLook));
    body->add(space(12 * g));

    // 4. The totals, at the right-hand side.
    auto totals = std::make_shared<Column>();
    auto totalsRow = [&](const QString& label, const Decimal& amount, TextStyle style) {
        totals->add(std::make_shared<LabelValue>(label, formatToman(amount), style, style, 3));
    };
    // The subtotal and the divider appear only when there is a discount or a tax. An invoice with
    // tax alone shows subtotal, tax, divider and total; one with neither starts at the total.
    const bool adjusted = !invoice.discount.isZero() || !invoice.tax.isZero();
    if (adjusted)
        totalsRow(QStringLiteral("جمع اقلام"), itemsSum, base);
    // The amount is passed as stored, with no minus sign put before it; the label and the red
    // colour mark it as a deduction.
    if (!invoice.discount.isZero())
        totalsRow(QStringLiteral("تخفیف"), invoice.discount, base.coloured(QColor(0xD3, 0x2F, 0x2F)));
    if (!invoice.tax.isZero())
        totalsRow(QStringLiteral("مالیات"), invoice.tax, base.coloured(QColor(0x19, 0x76, 0xD2)));
    if (adjusted) {
        Divider::Look line;
        line.thickness = 0.8;
        line.height = 10;
        line.color = kBorder;
        totals->add(std::make_shared<Divider>(line));
    }
    totalsRow(QStringLiteral("جمع کل"), invoice.total, base.sized(15 * s).boldened().coloured(QColor(0x2E, 0x7D, 0x32)));
    if (invoice.paidAmount > Decimal())
        totalsRow(QStringLiteral("پرداخت‌شده"), invoice.paidAmount, base.coloured(QColor(0x38, 0x8E, 0x3C)));
    // A canceled invoice shows no remaining amount even when one is stored. Zero and negative
    // remainders are left out as well.
    if (invoice.paymentStatus.toLower() != QLatin1String("canceled") && invoice.remainingAmount > Decimal())
        totalsRow(QStringLiteral("باقیمانده"), invoice.remainingAmount,
                  base.boldened().coloured(QColor(0xEF, 0x6C, 0x00)));
    Box::Look totalsLook = boxLook(QMarginsF(10, 10, 10, 10), QColor(), kBorder, 8);

    // 5. The payment status, 6. the stamp and 7. the contacts stand beside the
    // totals, at the left-hand side, so that a short invoice with a complete
    // store header fits one page (A4 and A5 alike).
    auto aside = std::make_shared<Column>();
    const TextStyle statusStyle = base.sized(14 * s).boldened().coloured(pdfPaymentStatusColor(invoice.paymentStatus));
    auto badgeText = text(QStringLiteral("وضعیت پرداخت: ") + pdfPaymentStatusLabel(invoice.paymentStatus), statusStyle);
    Box::Look badge = boxLook(QMarginsF(8, 4, 8, 4), kBadgeFill, QColor(), 6);
    // `Side::Left` is a fixed side of the page and does not follow the reading direction. Together
    // with `hug` it makes the badge as narrow as its text and sets it at the outer left edge, away
    // from the totals.
    badge.side = Side::Left;
    badge.hug = true;
    aside->add(std::make_shared<Box>(badgeText, badge));

    // The space is added together with the picture, so a missing or unreadable stamp leaves no
    // gap.
    if (const std::optional<QImage> stamp = decodeBase64Image(store.stampBase64)) {
        aside->add(space(8));
        aside->add(std::make_shared<Picture>(*stamp, QSizeF(80 * s, 80 * s), Side::Left));
    }

    // The contacts: an icon for each, linked to the text as stored.
    const std::pair<const char*, QString> contacts[] = {{"instagram", store.instagram},
                                                        {"whatsapp", store.whatsapp},
                                                        {"telegram", store.telegram},
                                                        {"website", store.website}};
    auto icons = std::make_shared<Row>(10);
    int iconCount = 0;
    // The names in the list must match those `drawIcon` tests for. Contacts with no text are
    // skipped, so the remaining icons close up.
    for (const auto& [name, value] : contacts) {
        if (value.isEmpty())
            continue;
        icons->addFixed(std::make_shared<Picture>(loadPdfIcon(QString::fromLatin1(name)), QSizeF(24, 24), Side::Left,
                                                  QUrl(value)),
                        24);
        ++iconCount;
    }
    if (iconCount > 0) {
        // The spacer has weight 1 and takes the width the icons leave. In a row of 200 points with
        // two icons that is 200 - 48 - 20 = 132, the 20 being two gaps of 10.
        icons->add(space(24));
        aside->add(space(8));
        aside->add(std::make_shared<Box>(icons, boxLook(QMarginsF(10, 8, 10, 8), kBadgeFill, QColor(), 8)));
    }

    auto closing = std::make_shared<Row>(16);
    // The totals have a fixed width, 220 or 180 points inside the padding, and the status column
    // takes the rest. A Row does not split in the ordinary way, so when the foot of the page is
    // too near, both move to the next page together.
    closing->addFixed(std::make_shared<Box>(totals, totalsLook), format.narrow() ? 200 : 240);
    closing->add(aside);
    body->add(closing);

    // 8. The closing text.
    body->add(space(10 * g));
    // This is the store's own closing text, printed once after the totals as part of the body. It
    // is separate from the footer that `renderInvoicePdf` puts at the foot of pages.
    if (!store.footer.isEmpty())
        body->add(text(store.footer, base));
    return body;
}

// Sets the page and its footer, then lays out the body. It works in memory and touches no file, so
// both sharing and printing start from it. Errors from the renderer pass through to the caller.
Doc::RenderedPdf renderInvoicePdf(const SalesInvoice& invoice, const StoreInfo& store, const InvoicePageFormat& format)
{
    const qreal s = format.narrow() ? 0.85 : 1.0;
    const qreal margin = format.narrow() ? 18 : 28;
    Doc::PageSetup page;
    page.size = format.sizePt;
    page.margins = QMarginsF(margin, margin, margin, margin);
    const TextStyle footerStyle = TextStyle{10 * s}.coloured(QColor(0x61, 0x61, 0x61));
    // The style is captured by value, so the builder does not depend on this function's locals.
    // For a single page it returns an empty column rather than null; with more pages it returns
    // the number with 6 points above and below.
    auto footer = [footerStyle](int pageNumber, int pages) -> BlockPtr {
        auto column = std::make_shared<Column>();
        if (pages > 1) {
            column->add(space(6));
            column->add(text(pageNumberText(pageNumber, pages), footerStyle, Align::Center));
            column->add(space(6));
        }
        return column;
    };
    return Doc::renderPdf(page, Doc::flowingPages(invoicePdfBody(invoice, store, format)), invoice.invoiceNumber,
                          footer);
}

// Keeps ASCII letters, digits, "_" and "-" and turns every other UTF-16 unit into "_", so
// "INV/12.3" becomes "INV_12_3.pdf". Persian digits are replaced too. With slashes gone, the
// result stays a single name when joined to a folder.
QString invoicePdfFileName(const QString& invoiceNumber)
{
    QString name = invoiceNumber;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                       || u == '-';
        if (!keep)
            c = u'_';
    }
    return name + QStringLiteral(".pdf");
}

// Returns the path of the written file. The path depends only on the invoice number, so building
// the same invoice again replaces the earlier file.
QString buildInvoicePdf(const SalesInvoice& invoice, const StoreInfo& store, const InvoicePageFormat& format)
{
    const Doc::RenderedPdf pdf = renderInvoicePdf(invoice, store, format);
    const QString path = QDir::tempPath() + u'/' + invoicePdfFileName(invoice.invoiceNumber);
    writeFile(path, pdf.bytes);
    return path;
}

QString sharingSavedNotOpenedText(const QString& savedPath)
{
    return QStringLiteral("فایل در «") + QDir::toNativeSeparators(savedPath)
        + QStringLiteral("» ذخیره شد؛ برنامه‌ای برای باز کردن آن پیدا نشد");
}

// Gives text only when the file was saved but not opened. It is empty when nothing was saved and
// when the opening succeeded. `savedPath` is tested first, which makes reading its value valid.
QString ShareOutcome::notice() const
{
    return savedPath && !opened ? sharingSavedNotOpenedText(*savedPath) : QString();
}

// Saves a copy of the file where the saver decides, then tries to open that copy. A missing saver
// or an unreadable source throws FileSaveError before anything is offered. The strings are taken
// by value because the coroutine must still own them after it is suspended.
QCoro::Task<ShareOutcome> shareFile(AppContainer& container, QWidget* parent, QString path, QString text,
                                    QString subject)
{
    Q_UNUSED(text)
    auto* saver = container.plugins().get<FileSaver>(QString::fromLatin1(PluginName::fileSaver));
    auto* launcher = container.plugins().get<UrlLauncher>(QString::fromLatin1(PluginName::urlLauncher));
    if (!saver)
        throw FileSaveError("no file saver on this computer");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSaveError(QStringLiteral("فایل %1 خوانده نشد").arg(QFileInfo(path).fileName()).toStdString());
    // The whole content is in memory before the first suspension, so saving does not depend on the
    // source file staying in place.
    const QByteArray bytes = file.readAll();
    // A QPointer becomes null if the widget is destroyed, where a plain pointer would be left
    // dangling.
    QPointer<QWidget> owner = parent;
    ShareOutcome outcome;
    outcome.savedPath = co_await saver->saveFile(owner, subject, QFileInfo(path).fileName(), bytes);
    // No path means that nothing was saved, so the launcher is not called and the outcome goes
    // back without an error.
    if (!outcome.savedPath)
        co_return outcome;
    // The file is saved: the share is done. Opening it is a convenience, and
    // a computer without a program for the file only hears where it is.
    if (launcher) {
        // An exception from the launcher must not escape: the caller would take a finished save
        // for a failed one. It becomes `opened = false`, which makes `notice` tell where the file
        // is.
        try {
            outcome.opened = co_await launcher->launch(QUrl::fromLocalFile(*outcome.savedPath),
                                                       UrlLauncher::Mode::ExternalApplication);
        } catch (...) {
            outcome.opened = false;
        }
    }
    co_return outcome;
}

QCoro::Task<ShareOutcome> shareInvoicePdf(AppContainer& container, QWidget* parent, QString path)
{
    co_return co_await shareFile(container, parent, path, QStringLiteral("فاکتور شما آماده است"),
                                 QStringLiteral("فاکتور"));
}

// Uses the store's details as they are at the time of the call and the A4 format. The PDF is built
// and written before sharing begins, so a DocumentError comes before any saving.
QCoro::Task<ShareOutcome> buildAndShareInvoicePdf(AppContainer& container, QWidget* parent, SalesInvoice invoice)
{
    const StoreInfo store = container.read(storeInfoProvider).state();
    const QString path = buildInvoicePdf(invoice, store, InvoicePageFormat::a4());
    co_return co_await shareInvoicePdf(container, parent, path);
}

// Prints from memory without a temporary file. The print service is looked up first, so the
// invoice is not rendered when there is nothing to print with.
QCoro::Task<void> printInvoicePdf(AppContainer& container, QWidget* parent, SalesInvoice invoice,
                                  InvoicePageFormat format)
{
    auto* printing = container.plugins().get<Printing>(QString::fromLatin1(PluginName::printing));
    if (!printing)
        throw PrintingError("no printing service");
    const StoreInfo store = container.read(storeInfoProvider).state();
    const Doc::RenderedPdf pdf = renderInvoicePdf(invoice, store, format);
    PdfPrintJob job;
    job.title = invoice.invoiceNumber;
    job.pdf = pdf.bytes;
    // The job takes millimetres while the format is in points: 595.28 / 2.8346 gives 210 mm.
    job.pageSizeMm = format.sizePt / Doc::kPointsPerMm;
    QPointer<QWidget> owner = parent;
    const std::optional<int> id = co_await printing->printWithDialog(owner, job);
    // An empty result passes without an error, and so does a positive id. An id of zero or less is
    // treated as a failed job and thrown.
    if (id && *id <= 0)
        throw ReceiptPrintError(QString::fromUtf16(kPrintJobFailedText).toStdString());
}

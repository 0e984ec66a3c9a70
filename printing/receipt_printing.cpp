/*
 * Turns an invoice into a one-page PDF as wide as the roll and sends it to a printer.
 * receiptLayout and printerTestLayout stack blocks without setting up a page, renderReceipt puts
 * the stack on a page whose height follows the content, and sendReceiptToPrinter picks direct jobs
 * or the system dialog. printReceipt and printTestReceipt run these steps in that order with one
 * copy of the settings, so layout, page width and sending agree even if the settings change while
 * a job is awaited.
 */
#include "printing/receipt_printing.h"

#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "platform/plugin_registry.h"
#include "platform/printing.h"
#include "printing/store_info.h"
#include "sales/sales_invoice.h"

#include <QPointer>
#include <algorithm>
#include <QWidget>

namespace {

using namespace Doc;

const TextStyle kPlain{};

// A centred line with 1.5 pt below it.
void centredLine(Column& column, const QString& text, TextStyle style)
{
    column.add(Doc::text(text, style, Align::Center));
    column.add(space(1.5));
}

void dashedDivider(Column& column)
{
    Divider::Look look;
    look.thickness = 0.8;
    look.height = 1;
    look.dash = 3;
    look.gap = 3;
    look.above = 4;
    look.below = 4;
    column.add(std::make_shared<Divider>(look));
}

// A label at the right and its value at the left, 1.5 pt above and below.
BlockPtr receiptRow(const QString& label, const QString& value, TextStyle style)
{
    return std::make_shared<LabelValue>(label, value, style, style, 1.5);
}

} // namespace

QString lineDisplayName(const InvoiceLine& line)
{
    // A missing title and an empty one end up the same here: value_or gives a null QString, for
    // which isEmpty() also holds. With both absent the result is an empty string.
    const QString name = line.name.value_or(QString());
    const QString variant = line.variantTitle.value_or(QString());
    if (variant.isEmpty())
        return name;
    if (name.isEmpty())
        return variant;
    return name + QStringLiteral(" (") + variant + u')';
}

QString lineQuantityText(const InvoiceLine& line)
{
    QString text = formatFaNumber(line.quantity);
    if (line.unitLabel && !line.unitLabel->isEmpty())
        text += u' ' + *line.unitLabel;
    return text;
}

Decimal lineAmount(const InvoiceLine& line)
{
    return line.quantity.multipliedBy(line.price, Rounding::HalfAwayFromZero);
}

Doc::BlockPtr receiptLayout(const SalesInvoice& invoice, const ReceiptPrinterSettings& settings,
                            const StoreInfo& store)
{
    // Text sizes are offsets from b: with a base of 9 the store name is 13, the total 11 and the
    // quantity rows 8.5.
    const qreal b = receiptFontBasePt(settings.fontSize);
    const TextStyle base = kPlain.sized(b);
    auto column = std::make_shared<Column>();

    // The footer is left out of this test because it prints at the end. Without the flag, a store
    // with no details would get a divider above the invoice number with nothing over it.
    const bool hasStore = !store.storeName.isEmpty() || !store.address.isEmpty() || !store.phone.isEmpty()
                       || !store.mobile.isEmpty();
    if (!store.storeName.isEmpty())
        centredLine(*column, store.storeName, base.sized(b + 4).boldened());
    if (!store.address.isEmpty())
        centredLine(*column, store.address, base);
    if (!store.phone.isEmpty())
        centredLine(*column, QStringLiteral("تلفن: ") + store.phone, base);
    if (!store.mobile.isEmpty())
        centredLine(*column, QStringLiteral("همراه: ") + store.mobile, base);
    if (hasStore)
        dashedDivider(*column);

    column->add(receiptRow(QStringLiteral("فاکتور"), invoiceDisplayNumber(invoice.invoiceNumber), base.boldened()));
    column->add(receiptRow(QStringLiteral("تاریخ"), persianDigits(jalaliLongDate(invoice.createdAt)), base));
    const QString customer = invoice.customerName.value_or(QString()).trimmed();
    if (!customer.isEmpty())
        column->add(receiptRow(QStringLiteral("مشتری"), customer, base));
    dashedDivider(*column);

    // Sums the very amounts shown on the lines, before discount and tax. It feeds only the
    // subtotal row; the payable amount is taken from invoice.total and not worked out here.
    Decimal itemsSum;
    const TextStyle small = base.sized(b - 0.5);
    for (const InvoiceLine& line : invoice.items) {
        const Decimal amount = lineAmount(line);
        itemsSum += amount;
        column->add(Doc::text(lineDisplayName(line), base.boldened()));
        // Quantity and price share the label, the amount is the value: 2.5 at 1,000 gives "2.5 ×
        // 1,000" and "2,500", with the unit before the × if the line has one.
        column->add(std::make_shared<LabelValue>(
            lineQuantityText(line) + QStringLiteral(" × ") + formatFaNumber(line.price), formatFaNumber(amount),
            small, small, 0));
        column->add(space(4));
    }
    dashedDivider(*column);

    // The subtotal appears only when there is a discount or a tax to set it apart from the payable
    // amount; each of the two gets a row only if it is not zero.
    if (!invoice.discount.isZero() || !invoice.tax.isZero()) {
        column->add(receiptRow(QStringLiteral("جمع اقلام"), formatFaNumber(itemsSum), base));
        if (!invoice.discount.isZero())
            column->add(receiptRow(QStringLiteral("تخفیف"), formatFaNumber(invoice.discount), base));
        if (!invoice.tax.isZero())
            column->add(receiptRow(QStringLiteral("مالیات"), formatFaNumber(invoice.tax), base));
    }
    column->add(receiptRow(QStringLiteral("مبلغ قابل پرداخت"), formatToman(invoice.total), base.sized(b + 2).boldened()));
    if (!store.footer.isEmpty()) {
        dashedDivider(*column);
        centredLine(*column, store.footer, base);
    }
    column->add(space(10));
    return column;
}

Doc::BlockPtr printerTestLayout(const ReceiptPrinterSettings& settings)
{
    const qreal b = receiptFontBasePt(settings.fontSize);
    const TextStyle base = kPlain.sized(b);
    auto inner = std::make_shared<Column>();
    inner->add(Doc::text(QStringLiteral("چاپ آزمایشی زورول"), base.sized(b + 3).boldened(), Align::Center));
    inner->add(space(4));
    // Rounded for reading only: 57.5 would show as 58, while the page keeps the exact width.
    inner->add(Doc::text(QStringLiteral("عرض کاغذ: ") + formatFaNumber(qRound(receiptWidthMm(settings)))
                             + QStringLiteral(" میلیمتر"),
                         base, Align::Center));
    inner->add(space(4));
    inner->add(std::make_shared<LabelValue>(QStringLiteral("۱۲۳٬۴۵۰ تومان"), QStringLiteral("نمونه قیمت"), base,
                                            base, 0));
    inner->add(space(4));
    inner->add(Doc::text(QStringLiteral("اگر لبه‌های کادر بریده شد، اندازهٔ کوچک‌تر را انتخاب کنید."),
                         base.sized(b - 1), Align::Center));
    Box::Look look;
    look.padding = QMarginsF(4, 4, 4, 4);
    look.border = Qt::black;
    look.borderWidth = 0.8;
    auto column = std::make_shared<Column>();
    column->add(std::make_shared<Box>(inner, look));
    column->add(space(10));
    return column;
}

namespace {

ReceiptDocument renderReceipt(const Doc::BlockPtr& body, const ReceiptPrinterSettings& settings, const QString& title)
{
    const ReceiptPageFormat format = ReceiptPageFormat::of(settings);
    Doc::PageSetup page;
    // The height starts at 0 because growToContent lets the content decide it, so the final size
    // must be read from the rendered PDF and not from page.
    page.size = QSizeF(format.widthPt, 0);
    page.margins = format.marginsPt;
    page.growToContent = true;
    const Doc::RenderedPdf pdf = Doc::renderPdf(page, body, title);
    return {pdf.bytes, pdf.pageSize / Doc::kPointsPerMm};
}

Printing& printingOf(AppContainer& container)
{
    auto* printing = container.plugins().get<Printing>(QString::fromLatin1(PluginName::printing));
    if (!printing)
        throw PrintingError("no printing service");
    return *printing;
}

} // namespace

ReceiptDocument buildReceiptPdf(const SalesInvoice& invoice, const ReceiptPrinterSettings& settings,
                                const StoreInfo& store)
{
    return renderReceipt(receiptLayout(invoice, settings, store), settings,
                         QStringLiteral("receipt-") + invoice.invoiceNumber);
}

ReceiptDocument buildPrinterTestPdf(const ReceiptPrinterSettings& settings)
{
    return renderReceipt(printerTestLayout(settings), settings, QStringLiteral("receipt-test"));
}

QCoro::Task<std::optional<SystemPrinter>> findSavedPrinter(Printing& printing, QString name)
{
    if (name.isEmpty())
        co_return std::nullopt;
    const QList<SystemPrinter> printers = co_await printing.listPrinters();
    for (const SystemPrinter& printer : printers) {
        if (printer.name == name)
            co_return printer;
    }
    co_return std::nullopt;
}

QCoro::Task<void> sendReceiptToPrinter(Printing& printing, ReceiptDocument document,
                                       ReceiptPrinterSettings settings, QString jobName, QWidget* parent)
{
    // document, settings and jobName are this coroutine's own copies and survive its waits;
    // printing is a reference and must outlive the task.
    PdfPrintJob job;
    job.title = jobName;
    job.pdf = document.pdf;
    job.pageSizeMm = document.pageSizeMm;
    std::optional<SystemPrinter> printer;
    // printer stays empty when silent is off, when no name is saved or when the saved one is not
    // listed, and all three lead to the dialog.
    if (settings.silent)
        printer = co_await findSavedPrinter(printing, settings.printerName);
    if (!printer) {
        QPointer<QWidget> owner = parent;
        job.printer = settings.printerName;
        const std::optional<int> id = co_await printing.printWithDialog(owner, job);
        // No id at all ends the task quietly; only an id of 0 or less counts as a failure.
        if (id && *id <= 0)
            throw ReceiptPrintError(QString::fromUtf16(kPrintJobFailedText).toStdString());
        co_return;
    }
    job.printer = printer->name;
    // The loop makes the copies, one job each. Putting settings.copies here too would turn 3
    // copies into 9.
    job.copies = 1;
    // Clamped here as well, since a caller can pass settings that never went through setCopies.
    const int copies = std::clamp(settings.copies, kMinReceiptCopies, kMaxReceiptCopies);
    for (int i = 0; i < copies; ++i) {
        // Each job is awaited before the next is sent, so if the second of three fails, the first
        // has already gone to the printer and is not recalled.
        const int id = co_await printing.printPdf(job);
        if (id <= 0)
            throw ReceiptPrintError(QString::fromUtf16(kPrintJobFailedText).toStdString());
    }
}

QCoro::Task<void> printReceipt(AppContainer& container, SalesInvoice invoice, QWidget* parent)
{
    const ReceiptPrinterSettings settings = container.read(receiptPrinterSettingsProvider).state();
    const StoreInfo store = container.read(storeInfoProvider).state();
    // Looked up before the PDF is built, so a container without a printing service throws before
    // any layout work.
    Printing& printing = printingOf(container);
    const ReceiptDocument document = buildReceiptPdf(invoice, settings, store);
    co_await sendReceiptToPrinter(printing, document, settings, QStringLiteral("receipt-") + invoice.invoiceNumber,
                                  parent);
}

QCoro::Task<void> printTestReceipt(AppContainer& container, QWidget* parent)
{
    const ReceiptPrinterSettings settings = container.read(receiptPrinterSettingsProvider).state();
    Printing& printing = printingOf(container);
    const ReceiptDocument document = buildPrinterTestPdf(settings);
    co_await sendReceiptToPrinter(printing, document, settings, QStringLiteral("receipt-test"), parent);
}

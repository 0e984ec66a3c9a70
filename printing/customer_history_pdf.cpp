/*
 * Turns a customer summary in JSON into a PDF and saves, shares or prints it.
 * customerHistoryBody() lays out the store header, customer, totals, invoices and stamp as blocks,
 * renderCustomerHistoryPdf() flows them over A4 pages, and buildCustomerHistoryPdf() writes the
 * bytes to the temporary folder and returns the path. That path is what the share and print
 * coroutines take, so the build must come first. Data the document cannot do without raises
 * DocumentError, while optional parts are left out or shown as zero.
 */
#include "printing/customer_history_pdf.h"

#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/decimal.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "platform/plugin_registry.h"
#include "platform/printing.h"
#include "printing/invoice_pdf.h"
#include "printing/receipt_printing.h"
#include "printing/store_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>

#include <cmath>

namespace {

using namespace Doc;

const QColor kHistoryBorder(0xBD, 0xBD, 0xBD);

// A value in the text form it was received in: 1500.5 stays "1500.5",
// 250000 is "250000" (no grouping, ASCII digits).
QString receivedText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Below 9e15 a whole double is under 2^53, so the conversion to qint64 is exact. Other
        // values use the shortest text that reads back as the same double.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Undefined:
    case QJsonValue::Null: return QStringLiteral("0");
    // Arrays and objects have no text form here and give an empty string.
    default: return {};
    }
}

// A total of the summary as every amount is written: "۵۲٬۷۲۴٬۴۰۰ تومان".
// A number the server sent as text is read as one; any other text is kept.
QString summaryAmount(const QJsonValue& value)
{
    // Tested before the conversion, so a missing total is printed as a zero amount.
    if (value.isUndefined() || value.isNull())
        return formatToman(Decimal());
    const std::optional<Decimal> amount = Decimal::fromJson(value);
    return amount ? formatToman(*amount) : receivedText(value);
}

// A number, 0 when absent; anything else that is not a number fails.
Decimal number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    // Stricter than summaryAmount(): a number sent as text, such as "12", is refused here. The
    // error names the key.
    if (!value.isDouble())
        throw DocumentError(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)).toStdString());
    const std::optional<Decimal> d = Decimal::fromJson(value);
    if (!d)
        throw DocumentError(QStringLiteral("\"%1\" is out of range").arg(QLatin1String(key)).toStdString());
    return *d;
}

QDateTime parseDate(const QJsonValue& value)
{
    if (!value.isString())
        throw DocumentError("an invoice has no date");
    // The form with milliseconds is tried first, and the plain ISO form is the fallback. A text
    // that fits neither ends the document with an error that quotes it.
    QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!date.isValid())
        throw DocumentError(QStringLiteral("the date \"%1\" cannot be read").arg(value.toString()).toStdString());
    return date;
}

QStringList historyItemCells(const QJsonObject& item)
{
    const QJsonValue name = item.value(QLatin1String("product_name"));
    // A name may arrive as text or as a number. Other types, and a name of blanks only, become
    // empty and lead to the product_id label below.
    QString product = name.isString() || name.isDouble() ? receivedText(name).trimmed() : QString();
    if (product.isEmpty()) {
        const QJsonValue id = item.value(QLatin1String("product_id"));
        // Null is tested here because receivedText() would turn it into "0". An id of 7 gives the
        // label followed by 7, and without an id the label stands alone.
        product = QStringLiteral("محصول ") + (id.isUndefined() || id.isNull() ? QString() : receivedText(id));
    }
    const QJsonValue quantityValue = item.value(QLatin1String("quantity"));
    const std::optional<Decimal> quantity = Decimal::fromJson(quantityValue);
    // A quantity that Decimal cannot read is shown as received, in Persian digits. Price and total
    // go through number(), so there a value that is not a number stops the whole document.
    return {product, quantity ? formatFaNumber(*quantity) : persianDigits(receivedText(quantityValue)),
            formatFaNumber(number(item, "price")),
            formatFaNumber(number(item, "total"))};
}

BlockPtr historyInvoiceBlock(const QJsonObject& invoice)
{
    const TextStyle title = TextStyle{14}.boldened();
    const QJsonValue numberValue = invoice.value(QLatin1String("invoice_number"));
    // Without this test a missing invoice number would be printed as 0, since that is what
    // receivedText() makes of null.
    const QString invoiceNumber = numberValue.isUndefined() || numberValue.isNull() ? QString() : receivedText(numberValue);
    auto caption = std::make_shared<Column>();
    caption->add(space(12));
    caption->add(text(QStringLiteral("فاکتور ") + invoiceNumber + QStringLiteral(" - مبلغ: ")
                          + formatFaNumber(number(invoice, "total")),
                      title));
    caption->add(space(2));
    // parseDate() throws when the date is missing or unreadable, so one such invoice fails the
    // whole history.
    caption->add(text(QStringLiteral("تاریخ: ")
                          + persianDigits(jalaliLongDate(parseDate(invoice.value(QLatin1String("date"))))),
                      TextStyle{12}));
    caption->add(space(6));

    std::vector<QStringList> rows;
    // A missing item list gives a table with no rows. An entry that is not an object becomes an
    // empty one and still takes a row, with the bare product label and a zero price and total.
    for (const QJsonValue& item : invoice.value(QLatin1String("items")).toArray())
        rows.push_back(historyItemCells(item.toObject()));
    Table::Look look;
    look.header = TextStyle{11}.boldened().coloured(Qt::white);
    look.cell = TextStyle{10};
    look.headerFill = QColor(0x45, 0x5A, 0x64);
    look.outline = kHistoryBorder;
    look.cellPadding = QMarginsF(5, 3, 5, 3);
    // The formats, the header texts and the cells from historyItemCells() are matched by position:
    // product, quantity, price, total. A column added or moved in one place must be changed in all
    // three.
    auto table = std::make_shared<Table>(
        std::vector<Table::ColumnFormat>{{3, Align::Start, Align::Start},
                                       {1, Align::Start, Align::Center},
                                       {2, Align::Start, Align::End},
                                       {2, Align::Start, Align::End}},
        QStringList{QStringLiteral("محصول"), QStringLiteral("تعداد"), QStringLiteral("قیمت"), QStringLiteral("جمع")},
        std::move(rows), look);
    table->setCaption(caption);
    Divider::Look divider;
    divider.thickness = 0.8;
    divider.height = 16;
    divider.color = kHistoryBorder;
    auto block = std::make_shared<Column>();
    block->add(table);
    block->add(std::make_shared<Divider>(divider));
    return block;
}

} // namespace

Doc::BlockPtr customerHistoryBody(const QJsonObject& summary, const StoreInfo& store)
{
    const QJsonValue customerValue = summary.value(QLatin1String("customer"));
    // The customer object is the one part of the summary that must be there; missing totals become
    // zero and a missing invoice list becomes empty.
    if (!customerValue.isObject())
        throw DocumentError("the summary has no customer");
    const QJsonObject customer = customerValue.toObject();
    const TextStyle base{12};
    auto body = std::make_shared<Column>();

    // A logo that is not an image is left out, as in the invoice document.
    if (BlockPtr header = storeHeaderBlock(store, decodeBase64Image(store.logoBase64), 1.0))
        body->add(header);
    body->add(space(16));

    auto customerColumn = std::make_shared<Column>();
    customerColumn->add(text(QStringLiteral("مشخصات مشتری"), base.sized(14).boldened()));
    customerColumn->add(space(8));
    customerColumn->add(text(QStringLiteral("نام: ") + customer.value(QLatin1String("name")).toString(), base));
    // A customer without a phone (none, null, empty or the 0 some records
    // hold) has no phone line.
    const QJsonValue phoneValue = customer.value(QLatin1String("phone"));
    // Going through receivedText() keeps a long numeric phone from being written with an exponent.
    // The number 0 becomes "0", which the test below drops.
    const QString phone = phoneValue.isString() || phoneValue.isDouble() ? receivedText(phoneValue).trimmed() : QString();
    if (!phone.isEmpty() && phone != QLatin1String("0"))
        customerColumn->add(text(QStringLiteral("شماره تماس: ") + phone, base));
    Box::Look customerLook;
    customerLook.padding = QMarginsF(12, 12, 12, 12);
    customerLook.border = kHistoryBorder;
    customerLook.radius = 8;
    body->add(std::make_shared<Box>(customerColumn, customerLook));

    body->add(space(20));
    body->add(text(QStringLiteral("وضعیت مالی"), base.sized(16).boldened()));
    body->add(space(8));
    body->add(text(QStringLiteral("بدهکاری: ") + summaryAmount(summary.value(QLatin1String("totalWithdrawal"))), base));
    body->add(text(QStringLiteral("بستانکاری: ") + summaryAmount(summary.value(QLatin1String("totalDeposit"))), base));
    body->add(text(QStringLiteral("بالانس نهایی: ") + summaryAmount(summary.value(QLatin1String("balance"))),
                   base.sized(14).boldened().coloured(QColor(0x21, 0x96, 0xF3))));

    body->add(space(20));
    // A missing or non-array value gives an empty list, and then the heading is left out too.
    const QJsonArray invoices = summary.value(QLatin1String("invoices")).toArray();
    if (!invoices.isEmpty())
        body->add(text(QStringLiteral("فاکتورها"), base.sized(16).boldened()));
    for (const QJsonValue& invoice : invoices)
        body->add(historyInvoiceBlock(invoice.toObject()));

    body->add(space(20));
    // A stamp that cannot be decoded is skipped, but the space around it stays.
    if (const std::optional<QImage> stamp = decodeBase64Image(store.stampBase64))
        body->add(std::make_shared<Picture>(*stamp, QSizeF(80, 80), Side::Left));
    body->add(space(12));
    if (!store.footer.isEmpty())
        body->add(text(store.footer, base));
    return body;
}

Doc::RenderedPdf renderCustomerHistoryPdf(const QJsonObject& summary, const StoreInfo& store)
{
    Doc::PageSetup page;
    page.size = InvoicePageFormat::a4().sizePt;
    const qreal margin = Doc::mm(20);
    page.margins = QMarginsF(margin, margin, margin, margin);
    const TextStyle footerStyle = TextStyle{10}.coloured(QColor(0x61, 0x61, 0x61));
    auto footer = [footerStyle](int pageNumber, int pages) -> BlockPtr {
        auto column = std::make_shared<Column>();
        // A single-page history gets an empty footer; page numbers appear from two pages on.
        if (pages > 1) {
            column->add(space(6));
            column->add(text(pageNumberText(pageNumber, pages), footerStyle, Align::Center));
        }
        return column;
    };
    // Used only for the document's title. A missing customer gives an empty name here, and
    // customerHistoryBody() then throws before anything is rendered.
    const QString name = summary.value(QLatin1String("customer")).toObject().value(QLatin1String("name")).toString();
    return Doc::renderPdf(page, Doc::flowingPages(customerHistoryBody(summary, store)),
                          QStringLiteral("تاریخچه مشتری ") + name, footer);
}

QString customerHistoryFileName(const QString& customerName)
{
    QString name = customerName;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        // Replaces control characters, path separators and the other characters Windows forbids in
        // file names. The name "a/b:c" gives "customer_history_a_b_c.pdf", while Persian letters
        // are kept.
        if (u < 0x20 || u == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    return QStringLiteral("customer_history_") + name + QStringLiteral(".pdf");
}

QString buildCustomerHistoryPdf(const QJsonObject& summary, const StoreInfo& store)
{
    // Rendering comes before any file work, so a summary that raises DocumentError leaves an
    // earlier PDF of this customer as it was.
    const Doc::RenderedPdf pdf = renderCustomerHistoryPdf(summary, store);
    const QString name = summary.value(QLatin1String("customer")).toObject().value(QLatin1String("name")).toString();
    const QString path = QDir::tempPath() + u'/' + customerHistoryFileName(name);
    if (!QFileInfo(QDir::tempPath()).isDir())
        throw DocumentError("the temporary folder is missing");
    // QSaveFile writes to a temporary file, and only commit() puts it at the final path. A failed
    // or short write therefore does not leave half a document there; a successful one replaces the
    // file of the same name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.bytes) != pdf.bytes.size() || !file.commit())
        throw DocumentError(QStringLiteral("the file could not be written: %1").arg(file.errorString()).toStdString());
    return path;
}

// The container is held by reference across the wait, so it must outlive the task; the path is the
// coroutine's own copy.
QCoro::Task<ShareOutcome> shareCustomerHistoryPdf(AppContainer& container, QWidget* parent, QString path)
{
    co_return co_await shareFile(container, parent, path, QStringLiteral("فایل PDF آماده است"),
                                 QStringLiteral("تاریخچه مشتری"));
}

QCoro::Task<void> printCustomerHistoryPdf(AppContainer& container, QWidget* parent, QString path)
{
    // Null when nothing is registered under the name or when the object there is not a Printing.
    auto* printing = container.plugins().get<Printing>(QString::fromLatin1(PluginName::printing));
    if (!printing)
        throw PrintingError("no printing service");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError("the document could not be read");
    // The job must stay a local of this coroutine: printWithDialog() takes it by reference, and
    // the frame keeps it alive until the awaited call ends. Its printer is left empty for the
    // dialog to choose.
    PdfPrintJob job;
    job.title = QStringLiteral("Document");
    job.pdf = file.readAll();
    job.pageSizeMm = QSizeF(210, 297);
    QPointer<QWidget> owner = parent;
    const std::optional<int> id = co_await printing->printWithDialog(owner, job);
    // No id means the user cancelled, which ends quietly. An id of 0 means the printer did not
    // take the job and is raised as an error, as a negative one would be.
    if (id && *id <= 0)
        throw ReceiptPrintError(QString::fromUtf16(kPrintJobFailedText).toStdString());
}

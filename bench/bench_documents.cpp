// Building the printed documents: a receipt of 30 lines (goal: under 50 ms),
// an A4 invoice of 100 lines (under 200 ms) and a customer history of three
// A4 pages (under 300 ms), each from the record to the PDF's bytes.
// Run: build/bench/bench_documents
#include "printing/customer_history_pdf.h"
#include "printing/invoice_pdf.h"
#include "printing/receipt_printing.h"
#include "printing/store_info.h"
#include "sales/sales_invoice.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

// Makes an invoice with the given number of lines. Quantities cycle through 1, 2 and 3 and prices
// rise by 10000, so the fifth line has quantity 2 and price 50000. The total is a fixed figure,
// not the sum of the lines, so it cannot be used to check arithmetic.
SalesInvoice invoiceOf(int lines)
{
    SalesInvoice inv;
    inv.invoiceNumber = QStringLiteral("INV-1403-0042");
    inv.customerName = QStringLiteral("مریم احمدی");
    for (int i = 0; i < lines; ++i) {
        InvoiceLine l;
        l.name = QStringLiteral("کالای شماره %1").arg(i + 1);
        l.quantity = Decimal::fromInteger(1 + i % 3);
        l.price = Decimal::fromInteger(10000 * (i + 1));
        inv.items.append(l);
    }
    inv.discount = Decimal::fromInteger(5000);
    inv.total = Decimal::fromInteger(1000000);
    inv.paymentStatus = QStringLiteral("paid");
    inv.createdAt = QDateTime::currentDateTimeUtc();
    return inv;
}

StoreInfo store()
{
    StoreInfo s;
    s.storeName = QStringLiteral("فروشگاه نمونه");
    s.address = QStringLiteral("تهران، خیابان آزادی");
    s.phone = QStringLiteral("021-44556677");
    s.footer = QStringLiteral("از خرید شما سپاسگزاریم");
    return s;
}

// Builds the summary as JSON. Each invoice's total follows its rows, 180000 for 6 items, while the
// customer's own totals are fixed whatever the arguments.
QJsonObject history(int invoices, int items)
{
    QJsonArray list;
    for (int i = 0; i < invoices; ++i) {
        QJsonArray rows;
        for (int j = 0; j < items; ++j)
            rows.append(QJsonObject{{"product_name", QStringLiteral("کالا %1").arg(j + 1)},
                                    {"quantity", 2}, {"price", 15000}, {"total", 30000}});
        list.append(QJsonObject{{"invoice_number", QStringLiteral("INV-%1").arg(i)}, {"total", 30000 * items},
                                {"date", "2024-03-25T10:00:00.000Z"}, {"items", rows}});
    }
    return QJsonObject{{"customer", QJsonObject{{"name", "مریم احمدی"}, {"phone", "0912"}}},
                       {"totalWithdrawal", 1200000}, {"totalDeposit", 300000}, {"balance", 900000},
                       {"invoices", list}};
}

// The invoice and store are made before the loop, so the timing covers the PDF alone.
// DoNotOptimize keeps the compiler from dropping a result that nobody reads.
void receipt30(benchmark::State& state)
{
    const SalesInvoice inv = invoiceOf(30);
    const StoreInfo s = store();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildReceiptPdf(inv, ReceiptPrinterSettings{}, s));
}
BENCHMARK(receipt30)->Unit(benchmark::kMillisecond);

void invoiceA4With100Lines(benchmark::State& state)
{
    const SalesInvoice inv = invoiceOf(100);
    const StoreInfo s = store();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderInvoicePdf(inv, s, InvoicePageFormat::a4()));
}
BENCHMARK(invoiceA4With100Lines)->Unit(benchmark::kMillisecond);

void historyOfThreePages(benchmark::State& state)
{
    const QJsonObject summary = history(10, 6);
    const StoreInfo s = store();
    // Holds the page count of the latest run. It is reported as a counter beside the time, which
    // shows whether 10 invoices of 6 items still fill the intended three pages.
    int pages = 0;
    for (auto _ : state)
        pages = renderCustomerHistoryPdf(summary, s).pages;
    state.counters["pages"] = pages;
}
BENCHMARK(historyOfThreePages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which chooses its platform plugin while being constructed;
    // offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Loading fonts needs the application object, and doing it here keeps that cost out of the
    // measured loops.
    Theme::loadFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

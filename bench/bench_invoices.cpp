// Reading one answer of the invoice list: 100 invoices of ten lines each,
// from the body's bytes to the records (goal: under 5 ms a page).
// --tz-unset: run without TZ, as on a normal desktop (the zone is then read
// as the program reads it, readTimeZoneOnce).
#include "core/util/time_zone.h"
#include "sales/invoice_page.h"
#include "sales/sales_invoice.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Measures turning the bytes of one invoice list answer into typed records. A synthetic page is
// built and serialised once, then each iteration parses the JSON and reads the records from it, so
// both stages count. main takes out its own flag, settles the time zone and only then starts the
// benchmark library, since the invoices carry UTC timestamps and the zone has to be fixed before
// they are read.
QByteArray pageBody()
{
    QJsonArray data;
    for (int i = 0; i < 100; ++i) {
        QJsonArray lines;
        for (int l = 0; l < 10; ++l) {
            // The product comes as a nested object, not a bare id, so the reader has more to go
            // through per line. The price of 125500 is the sell_price of 125.5 times the
            // unit_factor of 1000.
            lines.append(QJsonObject{
                {"product_id", QJsonObject{{"_id", QStringLiteral("66a0p%1").arg(l)}, {"name", "چای سبز ۵۰۰ گرمی"},
                                           {"sell_price", 125.5}, {"unit_group", "weight"}}},
                {"name", "چای سبز"}, {"quantity", 1.5}, {"price", 125500}, {"variant_id", "v1"},
                {"variant_title", "بزرگ"}, {"unit_key", "kg"}, {"unit_label", "کیلوگرم"}, {"unit_factor", 1000}});
        }
        // The sums agree: ten lines of 1.5 x 125500 give 1882500, less 10000 discount is 1872500,
        // and 500000 paid leaves 1372500. Padding keeps ids and numbers at one length, so index 7
        // becomes INV-1403-0007.
        data.append(QJsonObject{
            {"_id", QStringLiteral("66b1a1ce%1").arg(i, 16, 10, QLatin1Char('0'))},
            {"invoice_number", QStringLiteral("INV-1403-%1").arg(i, 4, 10, QLatin1Char('0'))},
            {"customer_id", QJsonObject{{"_id", "c1"}, {"name", "علی رضایی"}, {"phone", "09123000111"}}},
            {"items", lines}, {"subtotal", 1882500}, {"discount", 10000}, {"tax", 0}, {"total", 1872500},
            {"payment_status", "partial"},
            {"payments", QJsonArray{QJsonObject{{"_id", "p1"}, {"payment_method", "cash"}, {"amount", 500000},
                                                {"method_details", QJsonObject{{"cashregister_id", "cr1"}}},
                                                {"created_at", "2024-07-31T08:30:00.000Z"}}}},
            {"payment_summary", QJsonArray{QJsonObject{{"_id", "p1"}, {"amount", 500000}, {"created_at", "2024-07-31T08:30:00.000Z"},
                                                       {"payment_method", "cash"}, {"account_name", "صندوق اصلی"}}}},
            {"created_at", "2024-07-30T20:45:10.123Z"}, {"updated_at", "2024-07-31T08:30:00.000Z"},
            {"paid_amount", 500000}, {"remaining_amount", 1372500},
            {"shipping", QJsonObject{{"status", "shipped"}, {"carrier", "پیک"}, {"tracking_code", "TR1"},
                                     {"history", QJsonArray{QJsonObject{{"status", "registered"}, {"at", "2024-07-30T21:00:00Z"}},
                                                            QJsonObject{{"status", "shipped"}, {"at", "2024-07-31T09:00:00Z"}}}}}},
            {"delivery_date", "2024-08-01T08:30:00.000Z"},
            {"created_by", QJsonObject{{"_id", "u1"}, {"name", "سارا"}, {"lastname", "احمدی"}}}});
    }
    // The meta block matches the page: 1000 invoices at 100 a page make 10 pages.
    const QJsonObject body{{"success", true}, {"data", data},
                           {"meta", QJsonObject{{"total", 1000}, {"page", 1}, {"limit", 100}, {"pages", 10}}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void BM_ReadInvoicePage(benchmark::State& state)
{
    // Built outside the loop, so creating and serialising the page is not timed.
    const QByteArray bytes = pageBody();
    for (auto _ : state) {
        // Parsing is inside the loop on purpose, as the goal counts from the bytes. Both body and
        // page are destroyed within the iteration, so freeing them is timed as well.
        const QJsonObject body = QJsonDocument::fromJson(bytes).object();
        auto page = InvoicePage<SalesInvoice>::fromJson(body);
        benchmark::DoNotOptimize(page);
    }
    state.SetLabel("100 invoices x 10 lines");
}

} // namespace

BENCHMARK(BM_ReadInvoicePage)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    // Copies the argument pointers without --tz-unset, which the benchmark library does not know
    // and would otherwise report as unrecognized, ending the run.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tz-unset") == 0)
            qunsetenv("TZ");
        else
            arguments.push_back(argv[i]);
    }
    // Must follow the loop above, so that a TZ removed by the flag is already gone when the zone
    // is read.
    readTimeZoneOnce();   // as the program does at start
    // Initialize lowers this count as it consumes its flags; the vector keeps its size, so later
    // calls must use count.
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    std::printf("TZ=%s\n", qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ").constData() : "(unset)");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

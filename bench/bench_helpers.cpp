// Cost of the shared formatting helpers that every list, total and row uses.
// Each benchmark formats 100,000 values per iteration; the reported time is for
// the whole batch (items/s gives the rate per value).

#include "widgets/input/amount_input_formatter.h"
#include "core/util/date_format.h"
#include "core/util/decimal.h"
#include "widgets/input/decimal_amount_input_formatter.h"
#include "core/util/jalali_calendar.h"
#include "core/util/number_format.h"
#include "core/util/server_date.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times formatters, a decimal parser, a calendar conversion and a date parser over batches of
// 100,000 values. Two generators build the sample amounts and instants once and share them, so
// runs see identical input. Each benchmark prepares its inputs first, then hands runBatch a lambda
// from index to result, so only the lambda is timed. main settles the time zone before anything
// runs.
constexpr int kBatch = 100000;

// Amounts of every size with 0 to 3 decimals, from a fixed pseudo-random sequence.
const QList<Decimal>& amounts()
{
    static const QList<Decimal> values = [] {
        QList<Decimal> list;
        list.reserve(kBatch);
        // The state must start nonzero: xor and shifts would keep a zero at zero for ever. Being
        // unsigned, it drops the bits shifted out at the top without undefined behaviour.
        std::uint64_t x = 88172645463325252ULL;
        for (int i = 0; i < kBatch; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            // The remainder stays below 10^15 thousandths, so it fits the signed type and amounts
            // reach at most 999,999,999,999.999.
            const auto millis = static_cast<std::int64_t>(x % 1000000000000000ULL);
            // Indexes 0, 7, 14 and so on are negated, so the sign path is measured too.
            list.append(Decimal::fromMillis(i % 7 == 0 ? -millis : millis));
        }
        return list;
    }();
    return values;
}

// Instants spread over some twenty years.
const QList<QDateTime>& instants()
{
    static const QList<QDateTime> values = [] {
        QList<QDateTime> list;
        list.reserve(kBatch);
        const QDateTime start(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
        // Steps of 6397 s (1 h 46 min 37 s) vary the time of day as well as the date; the last
        // instant falls in 2035.
        for (int i = 0; i < kBatch; ++i)
            list.append(start.addSecs(qint64(i) * 6397));
        return list;
    }();
    return values;
}

// formatOne receives an index from 0 to kBatch - 1, so its inputs must hold at least kBatch
// entries. DoNotOptimize keeps the compiler from dropping the unused results.
void runBatch(benchmark::State& state, auto&& formatOne)
{
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(formatOne(i));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void formatTomanDecimal(benchmark::State& state)
{
    const auto& values = amounts();
    runBatch(state, [&](int i) { return formatToman(values[i]); });
}
BENCHMARK(formatTomanDecimal)->Unit(benchmark::kMillisecond);

void formatTomanDouble(benchmark::State& state)
{
    QList<double> values;
    for (const Decimal& d : amounts())
        values.append(d.toDouble());
    runBatch(state, [&](int i) { return formatToman(values[i]); });
}
BENCHMARK(formatTomanDouble)->Unit(benchmark::kMillisecond);

void groupedNumber(benchmark::State& state)
{
    const auto& values = amounts();
    // groupedNumberFormat() is called for each value, so the cost of obtaining the format is part
    // of the figure.
    runBatch(state, [&](int i) { return groupedNumberFormat().format(values[i]); });
}
BENCHMARK(groupedNumber)->Unit(benchmark::kMillisecond);

void decimalFromString(benchmark::State& state)
{
    QStringList texts;
    for (const Decimal& d : amounts())
        texts.append(d.toString());
    runBatch(state, [&](int i) { return Decimal::fromString(texts[i]); });
}
BENCHMARK(decimalFromString)->Unit(benchmark::kMillisecond);

void gregorianToJalaliDays(benchmark::State& state)
{
    const QDate start(1990, 1, 1);
    // The modulo keeps dates between 1990 and July 2099; one batch walks that range two and a half
    // times. The addDays call is timed too.
    runBatch(state, [&](int i) { return gregorianToJalali(start.addDays(i % 40000)); });
}
BENCHMARK(gregorianToJalaliDays)->Unit(benchmark::kMillisecond);

void jalaliShortDates(benchmark::State& state)
{
    const auto& values = instants();
    runBatch(state, [&](int i) { return jalaliShortDate(values[i]); });
}
BENCHMARK(jalaliShortDates)->Unit(benchmark::kMillisecond);

void jalaliLongDates(benchmark::State& state)
{
    const auto& values = instants();
    runBatch(state, [&](int i) { return jalaliLongDate(values[i]); });
}
BENCHMARK(jalaliLongDates)->Unit(benchmark::kMillisecond);

void serverDates(benchmark::State& state)
{
    // Holds UTC texts such as 2015-01-01T01:46:37.000Z, already wrapped as JSON values before
    // timing starts.
    QList<QJsonValue> values;
    for (const QDateTime& t : instants())
        values.append(t.toString(Qt::ISODateWithMs));
    runBatch(state, [&](int i) { return parseServerDate(values[i]); });
}
BENCHMARK(serverDates)->Unit(benchmark::kMillisecond);

// One keystroke in a grouped amount field: the formatter's work per key.
void amountKeystrokes(benchmark::State& state)
{
    const AmountInputFormatter formatter;
    // Digits without sign or grouping, cut to eleven, with a 7 added at the end as the new key:
    // -123456789012 gives 234567890127.
    QStringList texts;
    for (const Decimal& d : amounts())
        texts.append(QString::number(std::abs(d.wholePart()) % 100000000000) + QLatin1Char('7'));
    runBatch(state, [&](int i) { return formatter.format({texts[i], static_cast<int>(texts[i].size())}); });
}
BENCHMARK(amountKeystrokes)->Unit(benchmark::kMillisecond);

void decimalKeystrokes(benchmark::State& state)
{
    const DecimalAmountInputFormatter formatter;
    // Cutting to two decimals before adding the 5 gives a value such as 1234.567 the text
    // 1234.565, a third decimal just typed.
    QStringList texts;
    for (const Decimal& d : amounts())
        texts.append(d.abs().rounded(2, Rounding::TowardZero).toString() + QLatin1Char('5'));
    runBatch(state, [&](int i) { return formatter.format({texts[i], static_cast<int>(texts[i].size())}); });
}
BENCHMARK(decimalKeystrokes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Dates are shown in Tehran time, as on the users' computers.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Asia/Tehran");
    // Initialize takes its own flags out of argv and lowers argc, so whatever remains is unknown
    // and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Checks how reported filter entries become a list's query parameters: a Jalali month number turns
 * into a Gregorian date range, toggles switch on and off, and each filter kind has its own rule
 * for being active. Rows are written as ordered key/value lists; params() builds the parameter
 * object from them and entriesOf() reads it back, so a comparison covers order as well as content.
 * The current date is an argument of applyListFilters, which keeps the expected ranges independent
 * of the day the tests run.
 */
#include "core/util/jalali_calendar.h"
#include "resources/list_filters.h"
#include "tests/support/test_main.h"

#include <QTest>

namespace {

using Entries = QList<std::pair<QString, QString>>;

// Sets the entries in list order, which the comparisons rely on: several rows expect status ahead
// of from_date, so sorting by key would fail them.
QueryParameters params(const Entries& entries)
{
    QueryParameters p;
    for (const auto& [key, value] : entries)
        p.set(key, value);
    return p;
}

// Values are read back as text, so the comparison does not depend on how the parameter object
// stores them.
Entries entriesOf(const QueryParameters& p)
{
    Entries out;
    for (const auto& [key, value] : p)
        out.append({key, QueryParameters::valueText(value)});
    return out;
}

// The month key exists only in what is reported. No expected result of applyListFilters contains
// it; the from and to keys take its place.
const QString month = QStringLiteral("jalali_month");
const QString from = QStringLiteral("from_date");
const QString to = QStringLiteral("to_date");
const QString status = QStringLiteral("status");

} // namespace

// FilterSpec is used as a test column, so it has to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(FilterSpec)

class ListFiltersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the calendar by itself, so that a failing range below can be told from a failing
    // conversion. Leap year 1403 ends on its 30 Esfand, 2025-03-20, and 1404 begins the next day.
    void monthRangeAndCalendar()
    {
        // The years the cases below rely on.
        QVERIFY(isJalaliLeapYear(1403));
        QVERIFY(!isJalaliLeapYear(1404));
        QCOMPARE(gregorianToJalali(QDate(2025, 3, 20)), (JalaliDate{1403, 12, 30}));
        QCOMPARE(gregorianToJalali(QDate(2025, 3, 21)), (JalaliDate{1404, 1, 1}));
    }

    // The Jalali year is taken from today: 2025-06-01 falls in 1404, so month 1 there runs from
    // 2025-03-21 to 2025-04-20. Both ends are inclusive.
    void applyListFilters_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<Entries>("reported");
        QTest::addColumn<Entries>("expected");

        // Without a month the entries pass through untouched, and the spaces around x are not
        // trimmed.
        QTest::newRow("no month: sent as reported")
            << QDate(2025, 6, 1) << Entries{{status, QStringLiteral("active")}, {QStringLiteral("q"), QStringLiteral(" x ")}}
            << Entries{{status, QStringLiteral("active")}, {QStringLiteral("q"), QStringLiteral(" x ")}};
        QTest::newRow("empty") << QDate(2025, 6, 1) << Entries{} << Entries{};
        QTest::newRow("first month, 31 days")
            << QDate(2025, 6, 1) << Entries{{month, QStringLiteral("1")}}
            << Entries{{from, QStringLiteral("2025-03-21")}, {to, QStringLiteral("2025-04-20")}};
        // Six months of 31 days come first, so month 7 starts 186 days after 2025-03-21, on
        // 2025-09-23.
        QTest::newRow("seventh month, 30 days")
            << QDate(2025, 6, 1) << Entries{{month, QStringLiteral("7")}}
            << Entries{{from, QStringLiteral("2025-09-23")}, {to, QStringLiteral("2025-10-22")}};
        // 1404 is a common year: 2026-02-20 to 2026-03-20 is 29 days, counting both ends.
        QTest::newRow("Esfand of a common year ends on the 29th")
            << QDate(2025, 6, 1) << Entries{{month, QStringLiteral("12")}}
            << Entries{{from, QStringLiteral("2026-02-20")}, {to, QStringLiteral("2026-03-20")}};
        // Today lies in leap year 1403 here, so the range has 30 days, from 2025-02-19 to
        // 2025-03-20.
        QTest::newRow("Esfand of a leap year ends on the 30th")
            << QDate(2024, 6, 1) << Entries{{month, QStringLiteral("12")}}
            << Entries{{from, QStringLiteral("2025-02-19")}, {to, QStringLiteral("2025-03-20")}};
        // This and the next row are one day apart but a Jalali year apart. On 2025-03-20 it is
        // still 1403, so month 1 lies almost a year back; a year taken from the Gregorian date
        // could not separate them.
        QTest::newRow("last day of the year still uses that year")
            << QDate(2025, 3, 20) << Entries{{month, QStringLiteral("1")}}
            << Entries{{from, QStringLiteral("2024-03-20")}, {to, QStringLiteral("2024-04-19")}};
        QTest::newRow("after Nowruz the new year is used")
            << QDate(2025, 3, 21) << Entries{{month, QStringLiteral("1")}}
            << Entries{{from, QStringLiteral("2025-03-21")}, {to, QStringLiteral("2025-04-20")}};
        // The old from_date is overwritten where it stands, after status, and the missing to_date
        // follows it.
        QTest::newRow("other filters keep their place; range replaces an old one")
            << QDate(2025, 6, 1)
            << Entries{{status, QStringLiteral("pending")}, {from, QStringLiteral("2020-01-01")},
                       {month, QStringLiteral("2")}}
            << Entries{{status, QStringLiteral("pending")}, {from, QStringLiteral("2025-04-21")},
                       {to, QStringLiteral("2025-05-21")}};
        // Month 0 means no restriction, so a range left from an earlier choice has to go as well.
        // Dropping the month key alone would keep the list limited to the old dates.
        QTest::newRow("all months removes the range, keeps the rest")
            << QDate(2025, 6, 1)
            << Entries{{status, QStringLiteral("active")}, {from, QStringLiteral("2025-03-21")},
                       {to, QStringLiteral("2025-04-20")}, {month, QStringLiteral("0")},
                       {QStringLiteral("type"), QStringLiteral("cash")}}
            << Entries{{status, QStringLiteral("active")}, {QStringLiteral("type"), QStringLiteral("cash")}};
        QTest::newRow("month that is not an integer adds nothing and is not sent")
            << QDate(2025, 6, 1) << Entries{{month, QStringLiteral("اسفند")}, {status, QStringLiteral("active")}}
            << Entries{{status, QStringLiteral("active")}};
        // Cutting 2.5 down to 2 would silently select the second month, so the text has to be a
        // whole number.
        QTest::newRow("decimal month is not an integer")
            << QDate(2025, 6, 1) << Entries{{month, QStringLiteral("2.5")}} << Entries{};
        QTest::newRow("month outside the year adds nothing")
            << QDate(2025, 6, 1) << Entries{{month, QStringLiteral("13")}} << Entries{};
        QTest::newRow("negative month adds nothing")
            << QDate(2025, 6, 1) << Entries{{month, QStringLiteral("-1")}} << Entries{};
    }
    // The leading :: in the call is needed because this slot has the same name as the free
    // function and would hide it.
    void applyListFilters()
    {
        QFETCH(QDate, today);
        QFETCH(Entries, reported);
        QFETCH(Entries, expected);
        ResourceListState state;
        // Page and search start from values other than the defaults, so that a reset page and a
        // preserved search can both be seen.
        state.page = 4;
        state.search = QStringLiteral("چای");
        // No expected list contains this entry, so the comparison also proves that a report
        // replaces the earlier filters instead of merging with them.
        state.filters = params({{QStringLiteral("old"), QStringLiteral("1")}});
        ::applyListFilters(state, params(reported), today);
        QCOMPARE(entriesOf(state.filters), expected);
        // Every report returns the list to its first page and leaves the search alone.
        QCOMPARE(state.page, 1);
        QCOMPARE(state.search, QStringLiteral("چای"));
    }

    // Expanding month 3 into a range must happen in the state's filters, while the caller's
    // parameters keep the month entry.
    void reportedMapIsNotChanged()
    {
        const QueryParameters reported = params({{month, QStringLiteral("3")}});
        ResourceListState state;
        ::applyListFilters(state, reported, QDate(2025, 6, 1));
        QCOMPARE(entriesOf(reported), (Entries{{month, QStringLiteral("3")}}));
    }

    // The same value again removes the entry, and a different value under the same key takes it
    // over, so one key holds at most one toggle.
    void toggleRule_data()
    {
        QTest::addColumn<Entries>("before");
        QTest::addColumn<QString>("toggleValue");
        QTest::addColumn<Entries>("after");
        QTest::newRow("on") << Entries{} << QStringLiteral("active") << Entries{{status, QStringLiteral("active")}};
        QTest::newRow("off again") << Entries{{status, QStringLiteral("active")}} << QStringLiteral("active")
                                   << Entries{};
        // The replaced entry keeps its position ahead of q.
        QTest::newRow("second toggle on the key replaces the first")
            << Entries{{status, QStringLiteral("active")}, {QStringLiteral("q"), QStringLiteral("a")}}
            << QStringLiteral("pending")
            << Entries{{status, QStringLiteral("pending")}, {QStringLiteral("q"), QStringLiteral("a")}};
        QTest::newRow("off keeps other keys")
            << Entries{{QStringLiteral("q"), QStringLiteral("a")}, {status, QStringLiteral("pending")}}
            << QStringLiteral("pending") << Entries{{QStringLiteral("q"), QStringLiteral("a")}};
    }
    // Also checks that isFilterActive agrees with the outcome: the toggle is active exactly when
    // its own key and value are among the resulting entries.
    void toggleRule()
    {
        QFETCH(Entries, before);
        QFETCH(QString, toggleValue);
        QFETCH(Entries, after);
        QueryParameters values = params(before);
        const FilterSpec toggle{.label = QStringLiteral("فعال"), .key = status, .value = toggleValue};
        applyToggleRule(values, toggle);
        QCOMPARE(entriesOf(values), after);
        QCOMPARE(isFilterActive(values, toggle), after.contains(std::pair{status, toggleValue}));
    }

    // A toggle needs its exact value and a date needs text that can be read as one, while select
    // and text filters need nothing more than the key.
    void activeRule_data()
    {
        QTest::addColumn<FilterSpec>("filter");
        QTest::addColumn<Entries>("values");
        QTest::addColumn<bool>("active");
        const FilterSpec toggle{.label = QStringLiteral("بدهکار"), .key = QStringLiteral("balance"),
                                .value = QStringLiteral(">0")};
        const FilterSpec date{.label = QStringLiteral("تاریخ"), .key = QStringLiteral("date"), .type = FilterType::date};
        const FilterSpec select{.label = QStringLiteral("ماه"), .key = month, .type = FilterType::select};
        const FilterSpec text{.label = QStringLiteral("نام"), .key = QStringLiteral("name"), .type = FilterType::text};
        QTest::newRow("toggle with its value") << toggle << Entries{{QStringLiteral("balance"), QStringLiteral(">0")}}
                                               << true;
        QTest::newRow("toggle with another value")
            << toggle << Entries{{QStringLiteral("balance"), QStringLiteral("<0")}} << false;
        QTest::newRow("toggle absent") << toggle << Entries{} << false;
        QTest::newRow("date that reads") << date << Entries{{QStringLiteral("date"), QStringLiteral("2025-03-21")}}
                                         << true;
        // The key is present, but month 13 and day 40 make no date, so the filter counts as
        // inactive.
        QTest::newRow("date that does not read")
            << date << Entries{{QStringLiteral("date"), QStringLiteral("2025-13-40")}} << false;
        // Month 0 restricts nothing, yet the select counts as active because presence decides. The
        // single space in the text row below follows the same rule.
        QTest::newRow("select present, all months") << select << Entries{{month, QStringLiteral("0")}} << true;
        QTest::newRow("select absent") << select << Entries{} << false;
        QTest::newRow("text present") << text << Entries{{QStringLiteral("name"), QStringLiteral(" ")}} << true;
    }
    void activeRule()
    {
        QFETCH(FilterSpec, filter);
        QFETCH(Entries, values);
        QFETCH(bool, active);
        QCOMPARE(isFilterActive(params(values), filter), active);
    }

    // Month and day are padded to two digits, so 5 March 2025 gives 2025-03-05. An invalid date
    // gives a null string.
    void dateText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded month and day") << QDate(2025, 3, 5) << QStringLiteral("2025-03-05");
        QTest::newRow("two-digit month and day") << QDate(2031, 12, 31) << QStringLiteral("2031-12-31");
        QTest::newRow("invalid") << QDate() << QString();
    }
    void dateText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(filterDateText(date), expected);
    }
};

ZORVEL_TEST_MAIN(ListFiltersTest)
#include "tst_list_filters.moc"

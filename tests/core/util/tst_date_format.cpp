/*
 * Tests date formatting and the reading of server dates. The Jalali texts use the local day of a
 * value, while dateTimeDateText and isSameDay use the day in the value's own zone, and many rows
 * sit near midnight to tell the two apart. Server dates come as text or as a map with a $date key,
 * and unreadable input falls back to the current time. Expected values depend on the local zone
 * checked in initTestCase().
 */
#include "core/util/date_format.h"
#include "core/util/server_date.h"

#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace {
QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}
// The value is wrapped in a list because it may be a bare text, number or null, while a
// QJsonDocument holds an object or an array.
QJsonValue jsonValue(const QByteArray& text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}
} // namespace

class TestDateFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Guards the zone behind the expected dates: 3 * 3600 + 1800 = 12600 seconds. If this fails,
    // Qt Test runs none of the tests below.
    void initTestCase()
    {
        // The tests run in Tehran time (UTC+03:30, no daylight saving since 2022).
        QCOMPARE(QDateTime(QDate(2025, 3, 21), QTime(12, 0)).offsetFromUtc(), 3 * 3600 + 1800);
    }

    void jalaliDates_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("longDate");
        // 23:00 UTC is 02:30 the next day in Tehran: the local day counts.
        QTest::newRow("UTC evening is the next local day")
            << utc("2025-03-21T23:00:00Z") << "1404/01/02" << u"2 فروردین 1404"_qs;
        // 23:00 UTC on 20 March is 02:30 on 21 March in Tehran, the first day of 1404.
        QTest::newRow("new year by local time")
            << utc("2025-03-20T23:00:00Z") << "1404/01/01" << u"1 فروردین 1404"_qs;
        // Three hours earlier it is 23:30 in Tehran, still 20 March. Together with the row above
        // this brackets local midnight, and 30 Esfand exists because 1403 is a leap year.
        QTest::newRow("leap day of 1403 in local time")
            << utc("2025-03-20T20:00:00Z") << "1403/12/30" << u"30 اسفند 1403"_qs;
        // The short form pads the day to 07, the long form writes a plain 7.
        QTest::newRow("seventh of the first month")
            << QDateTime(QDate(2025, 3, 27), QTime(9, 0)) << "1404/01/07" << u"7 فروردین 1404"_qs;
        // 22:00 at +01:00 is 21:00 UTC and 00:30 on 17 December in Tehran, so the day moves from
        // 25 to 26 Azar.
        QTest::newRow("offset value")
            << QDateTime(QDate(2026, 12, 16), QTime(22, 0), Qt::OffsetFromUTC, 3600)
            << "1405/09/26" << u"26 آذر 1405"_qs;
        QTest::newRow("two-digit month and day")
            << QDateTime(QDate(2026, 1, 15), QTime(12, 0)) << "1404/10/25" << u"25 دی 1404"_qs;
    }
    void jalaliDates()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, shortDate);
        QFETCH(QString, longDate);
        QCOMPARE(jalaliShortDate(value), shortDate);
        QCOMPARE(jalaliLongDate(value), longDate);
    }

    void jalaliDatesOfUnrepresentableValues()
    {
        // An empty text is the answer for a value that has no date to show. QString() also equals
        // "", so null and empty are not told apart here.
        QCOMPARE(jalaliShortDate(QDateTime()), QString());
        QCOMPARE(jalaliLongDate(QDateTime()), QString());
        // Before the first Jalali year.
        const QDateTime ancient(QDate(600, 6, 1), QTime(12, 0));
        QCOMPARE(jalaliShortDate(ancient), QString());
        QCOMPARE(jalaliLongDate(ancient), QString());
    }

    void dateTimeDateText_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded month and day") << QDateTime(QDate(2025, 3, 5), QTime(8, 0)) << "2025-03-05";
        // A UTC value keeps its own day, although it is already the 6th in Tehran.
        QTest::newRow("no conversion of the zone") << utc("2025-03-05T23:30:00Z") << "2025-03-05";
        // Month and day are padded to two digits, but the year 999 stays at three.
        QTest::newRow("year without padding") << QDateTime(QDate(999, 1, 2), QTime(0, 0)) << "999-01-02";
        QTest::newRow("invalid") << QDateTime() << QString();
    }
    void dateTimeDateText()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        // The leading :: is needed because the test method has the same name and would hide the
        // function under test.
        QCOMPARE(::dateTimeDateText(value), expected);
    }

    void isSameDay()
    {
        const QDateTime morning(QDate(2025, 3, 5), QTime(0, 0));
        const QDateTime night(QDate(2025, 3, 5), QTime(23, 59, 59, 999));
        QVERIFY(::isSameDay(morning, night));
        QVERIFY(!::isSameDay(morning, morning.addDays(1)));
        // Same month and day in another year: catches a comparison that leaves out the year.
        QVERIFY(!::isSameDay(morning, morning.addYears(1)));
        // Each value is read in its own zone as stored.
        const QDateTime lateUtc = utc("2025-03-05T23:00:00Z");
        QVERIFY(::isSameDay(lateUtc, morning));
        // Both sides are the same instant, yet the stored days differ: 5 March in UTC and 02:30 on
        // 6 March in Tehran.
        QVERIFY(!::isSameDay(lateUtc, lateUtc.toLocalTime()));
    }

    void parseServerDate_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("utc text") << QByteArray("\"2025-03-21T10:00:00Z\"")
                                  << QDateTime(QDate(2025, 3, 21), QTime(10, 0), Qt::UTC);
        QTest::newRow("utc with milliseconds") << QByteArray("\"2025-03-21T10:00:00.123Z\"")
                                               << QDateTime(QDate(2025, 3, 21), QTime(10, 0, 0, 123), Qt::UTC);
        // 10:00 minus the offset of 3:30 is 06:30, and the result is kept in UTC.
        QTest::newRow("offset") << QByteArray("\"2025-03-21T10:00:00+03:30\"")
                                << QDateTime(QDate(2025, 3, 21), QTime(6, 30), Qt::UTC);
        // QDateTime holds milliseconds, so .123456 is read as 123 ms.
        QTest::newRow("microseconds") << QByteArray("\"2025-03-21T10:00:00.123456Z\"")
                                      << QDateTime(QDate(2025, 3, 21), QTime(10, 0, 0, 123), Qt::UTC);
        QTest::newRow("no zone is local time") << QByteArray("\"2025-03-21T10:00:00\"")
                                               << QDateTime(QDate(2025, 3, 21), QTime(10, 0));
        QTest::newRow("date alone is local midnight") << QByteArray("\"2025-03-21\"")
                                                      << QDateTime(QDate(2025, 3, 21), QTime(0, 0));
        // The text inside the map follows the same zone rules as a bare text; the next row shows
        // this for a value without a zone.
        QTest::newRow("$date map") << QByteArray("{\"$date\": \"2025-03-21T10:00:00Z\"}")
                                   << QDateTime(QDate(2025, 3, 21), QTime(10, 0), Qt::UTC);
        QTest::newRow("$date without zone") << QByteArray("{\"$date\": \"2025-03-21T10:00:00\"}")
                                            << QDateTime(QDate(2025, 3, 21), QTime(10, 0));
    }
    void parseServerDate()
    {
        QFETCH(QByteArray, json);
        QFETCH(QDateTime, expected);
        const QDateTime result = ::parseServerDate(jsonValue(json));
        QCOMPARE(result, expected);
        // QDateTime compares instants, so 10:00 local time would equal 06:30 UTC. The kind of time
        // is therefore checked separately.
        QCOMPARE(result.timeSpec(), expected.timeSpec());
    }

    // What the server sends in a form we cannot read shows as "now".
    void parseServerDateFallsBackToNow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("garbage text") << QByteArray("\"yesterday\"");
        // Month 13 and day 40 are refused, not carried over into a later date.
        QTest::newRow("impossible date") << QByteArray("\"2025-13-40T10:00:00Z\"");
        QTest::newRow("empty text") << QByteArray("\"\"");
        // A bare number is not read as a time stamp, although it is a valid JSON value.
        QTest::newRow("number") << QByteArray("1742551200000");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("$date null") << QByteArray("{\"$date\": null}");
        QTest::newRow("$date garbage") << QByteArray("{\"$date\": \"soon\"}");
        QTest::newRow("map without $date") << QByteArray("{\"date\": \"2025-03-21T10:00:00Z\"}");
        QTest::newRow("list") << QByteArray("[\"2025-03-21T10:00:00Z\"]");
    }
    void parseServerDateFallsBackToNow()
    {
        QFETCH(QByteArray, json);
        // The result cannot be compared with a fixed value, so it must lie between two clock
        // readings. The bounds are inclusive because the readings may share one millisecond.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime result = ::parseServerDate(jsonValue(json));
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(result.isValid());
        QVERIFY(result >= before && result <= after);
    }

    void mapAndTextGiveTheSameRowDate()
    {
        const QJsonValue text = jsonValue("\"2025-03-21T23:00:00.000Z\"");
        const QJsonValue map = QJsonObject{{QStringLiteral("$date"), text}};
        QCOMPARE(jalaliLongDate(::parseServerDate(map)), jalaliLongDate(::parseServerDate(text)));
        // 23:00 UTC on 21 March is 02:30 on 22 March in Tehran, hence the second day of the year.
        QCOMPARE(jalaliLongDate(::parseServerDate(text)), u"2 فروردین 1404"_qs);
    }
};

ZORVEL_TEST_MAIN(TestDateFormat)
#include "tst_date_format.moc"

/*
 * Checks the conversion between Gregorian and Jalali dates from three sides: a table of known
 * days, Qt's own Jalali calendar, and referenceYear, a second calculation written here. The fixed
 * rows cover month ends, leap years and dates that do not exist. The long loops then walk day by
 * day and stop at the first mismatch, since QFAIL leaves the test function. They compare with a
 * calendar or a running count and not just with a round trip, so two errors that cancel out still
 * show.
 */
#include "core/util/jalali_calendar.h"

#include "tests/support/test_main.h"

#include <QCalendar>

Q_DECLARE_METATYPE(JalaliDate)

// Shown by QCOMPARE when a value differs.
char* toString(const JalaliDate& date)
{
    // QCOMPARE finds this overload by the argument's type, so it has to stay outside the unnamed
    // namespace below. QCOMPARE also frees the buffer that QTest::toString allocates.
    return QTest::toString(QStringLiteral("%1/%2/%3").arg(date.year).arg(date.month).arg(date.day));
}

namespace {

// An independent implementation of the official calendar, used only to check
// ours: the leap years come from the table of year breaks of the astronomical
// calendar (the break years where the pattern of the 33-year rule shifts).
struct ReferenceYear {
    bool leap;
    QDate nowruz;
};

ReferenceYear referenceYear(int jy)
{
    static const int breaks[] = {-61, 9, 38, 199, 426, 686, 756, 818, 1111, 1181, 1210,
                                 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};
    const int gy = jy + 621;
    int leapJ = -14;
    int jp = breaks[0];
    int jump = 0;
    // Finds the interval of breaks that holds jy and adds up the leap years of the whole intervals
    // before it, at 8 per 33 years. For 1404 the loop stops at 1635 with jp = 1210, jump = 425 and
    // leapJ = 294.
    for (size_t i = 1; i < std::size(breaks); ++i) {
        const int jm = breaks[i];
        jump = jm - jp;
        if (jy < jm)
            break;
        leapJ += jump / 33 * 8 + (jump % 33) / 4;
        jp = jm;
    }
    int n = jy - jp;
    // Adds the leap years inside the interval. For 1404, n is 194: five full cycles give 40 and
    // the remaining 29 years give (29 + 3) / 4 = 8, so leapJ becomes 342.
    leapJ += n / 33 * 8 + (n % 33 + 3) / 4;
    if (jump % 33 == 4 && jump - n == 4)
        leapJ += 1;
    const int leapG = gy / 4 - (gy / 100 + 1) * 3 / 4 - 150;
    // leapG is the matching count on the Gregorian side, and the difference moves the new year
    // around 20 March. For 1404: 506 - 15 - 150 = 341, so march = 20 + 342 - 341 = 21.
    const int march = 20 + leapJ - leapG;
    if (jump - n < 6)
        n = n - jump + (jump + 4) / 33 * 33;
    // Years since the last leap year, 0 being a leap year itself: 1403 has n = 193 and gives (29 -
    // 1) % 4 = 0, 1404 gives 1. At the end of a 33-year cycle the remainder is -1 and stands for
    // 4, the extra year of a five-year gap, such as 1407.
    int leap = ((n + 1) % 33 - 1) % 4;
    if (leap == -1)
        leap = 4;
    return {leap == 0, QDate(gy, 3, march)};
}

} // namespace

class TestJalaliCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knownDays_data()
    {
        QTest::addColumn<QDate>("gregorian");
        QTest::addColumn<JalaliDate>("jalali");
        QTest::newRow("first day of 1300") << QDate(1921, 3, 21) << JalaliDate{1300, 1, 1};
        QTest::newRow("a winter day of 1357") << QDate(1979, 2, 11) << JalaliDate{1357, 11, 22};
        QTest::newRow("nowruz 1400") << QDate(2021, 3, 21) << JalaliDate{1400, 1, 1};
        QTest::newRow("last day of 1402") << QDate(2024, 3, 19) << JalaliDate{1402, 12, 29};
        // 2024 has a 29 February, so the new year falls on the 20th; the 366 days of 1403 bring it
        // back to 21 March in 2025.
        QTest::newRow("nowruz 1403 on 20 March") << QDate(2024, 3, 20) << JalaliDate{1403, 1, 1};
        QTest::newRow("1403 is leap: Esfand 30") << QDate(2025, 3, 20) << JalaliDate{1403, 12, 30};
        QTest::newRow("nowruz 1404") << QDate(2025, 3, 21) << JalaliDate{1404, 1, 1};
        QTest::newRow("end of the 31-day months") << QDate(2025, 9, 22) << JalaliDate{1404, 6, 31};
        QTest::newRow("first 30-day month") << QDate(2025, 9, 23) << JalaliDate{1404, 7, 1};
        QTest::newRow("1404 is not leap: Esfand 29 is last") << QDate(2026, 3, 20) << JalaliDate{1404, 12, 29};
        QTest::newRow("nowruz 1405") << QDate(2026, 3, 21) << JalaliDate{1405, 1, 1};
        QTest::newRow("autumn 1405") << QDate(2026, 12, 17) << JalaliDate{1405, 9, 26};
        QTest::newRow("Gregorian leap day") << QDate(2028, 2, 29) << JalaliDate{1406, 12, 10};
        // Past the range where Qt's arithmetic calendar is right.
        QTest::newRow("1436 is leap: Esfand 30") << QDate(2058, 3, 20) << JalaliDate{1436, 12, 30};
        QTest::newRow("nowruz 1437") << QDate(2058, 3, 21) << JalaliDate{1437, 1, 1};
        QTest::newRow("nowruz 1470") << QDate(2091, 3, 21) << JalaliDate{1470, 1, 1};
        QTest::newRow("nowruz 1500") << QDate(2121, 3, 21) << JalaliDate{1500, 1, 1};
    }
    void knownDays()
    {
        QFETCH(QDate, gregorian);
        QFETCH(JalaliDate, jalali);
        QCOMPARE(gregorianToJalali(gregorian), jalali);
        QCOMPARE(jalaliToGregorian(jalali), gregorian);
    }

    void leapYearsAndMonthLengths()
    {
        QVERIFY(isJalaliLeapYear(1399));
        QVERIFY(isJalaliLeapYear(1403));
        QVERIFY(!isJalaliLeapYear(1404));
        // 1403 is followed by a five-year gap, so a rule of every fourth year would wrongly pick
        // 1407.
        QVERIFY(isJalaliLeapYear(1408));
        QVERIFY(isJalaliLeapYear(1436));
        QVERIFY(!isJalaliLeapYear(1437));
        QCOMPARE(jalaliDaysInMonth(1404, 1), 31);
        QCOMPARE(jalaliDaysInMonth(1404, 6), 31);
        QCOMPARE(jalaliDaysInMonth(1404, 7), 30);
        QCOMPARE(jalaliDaysInMonth(1404, 11), 30);
        QCOMPARE(jalaliDaysInMonth(1403, 12), 30);
        QCOMPARE(jalaliDaysInMonth(1404, 12), 29);
        QCOMPARE(jalaliDaysInMonth(1404, 0), 0);
        QCOMPARE(jalaliDaysInMonth(1404, 13), 0);
    }

    void invalidDates()
    {
        QVERIFY(!JalaliDate({1404, 12, 30}).isValid());
        QVERIFY(JalaliDate({1403, 12, 30}).isValid());
        QVERIFY(!JalaliDate({1404, 13, 1}).isValid());
        QVERIFY(!JalaliDate({1404, 1, 0}).isValid());
        QVERIFY(!JalaliDate({0, 1, 1}).isValid());
        QVERIFY(!jalaliToGregorian(JalaliDate{1404, 12, 30}).isValid());
        QVERIFY(!jalaliToGregorian(JalaliDate{1404, 7, 31}, QTime(10, 0)).isValid());
        // QDateTime turns a valid date with a null time into midnight, so the conversion has to
        // refuse a null time itself.
        QVERIFY(!jalaliToGregorian(JalaliDate{1404, 7, 1}, QTime()).isValid());
        QCOMPARE(gregorianToJalali(QDate()), JalaliDate{});
    }

    void withTimeOfDay()
    {
        const QDateTime result = jalaliToGregorian(JalaliDate{1404, 1, 1}, QTime(13, 45, 30, 250));
        QCOMPARE(result, QDateTime(QDate(2025, 3, 21), QTime(13, 45, 30, 250)));
        QCOMPARE(result.timeSpec(), Qt::LocalTime);
        // Month 12 of 1404 ends on the 29th: its last day at midnight.
        QCOMPARE(jalaliToGregorian(JalaliDate{1404, 12, 29}, QTime(0, 0)).toString(Qt::ISODateWithMs),
                 "2026-03-20T00:00:00.000");
        QCOMPARE(jalaliToGregorian(JalaliDate{1404, 1, 31}), QDate(2025, 4, 20));
    }

    // Where Qt's Jalali calendar is right (up to Esfand 29, 1436), every day
    // must convert the same both ways.
    void agreesWithQtDayByDayThrough1436()
    {
        const QCalendar qt(QCalendar::System::Jalali);
        const QDate first = qt.dateFromParts(1300, 1, 1);
        const QDate last = qt.dateFromParts(1436, 12, 29);
        QCOMPARE(first, QDate(1921, 3, 21));
        int days = 0;
        for (QDate d = first; d <= last; d = d.addDays(1), ++days) {
            const QCalendar::YearMonthDay parts = qt.partsFromDate(d);
            const JalaliDate expected{parts.year, parts.month, parts.day};
            const JalaliDate ours = gregorianToJalali(d);
            if (ours != expected || jalaliToGregorian(ours) != d)
                QFAIL(qPrintable(QStringLiteral("%1 is %2/%3/%4 in Qt, %5/%6/%7 here")
                                     .arg(d.toString(Qt::ISODate))
                                     .arg(parts.year).arg(parts.month).arg(parts.day)
                                     .arg(ours.year).arg(ours.month).arg(ours.day)));
        }
        // 1300 to 1436 are 137 years with 34 leap days: 137 * 365 + 34 = 50039, less the one day
        // left out, Esfand 30 of 1436. The count also shows that the loop ran.
        QCOMPARE(days, 50038);
    }

    // 1300 to 1500 against the independent reference, year by year and day by day.
    void followsTheOfficialCalendarTo1500()
    {
        for (int year = 1300; year <= 1500; ++year) {
            const ReferenceYear ref = referenceYear(year);
            QCOMPARE(isJalaliLeapYear(year), ref.leap);
            QCOMPARE(jalaliToGregorian(JalaliDate{year, 1, 1}), ref.nowruz);
            const int length = ref.leap ? 366 : 365;
            // Checks the reference against itself: its leap flag must match the distance between
            // two of its own new years.
            QCOMPARE(referenceYear(year + 1).nowruz, ref.nowruz.addDays(length));
            QDate d = ref.nowruz;
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= jalaliDaysInMonth(year, month); ++day, d = d.addDays(1)) {
                    if (gregorianToJalali(d) != JalaliDate{year, month, day})
                        QFAIL(qPrintable(QStringLiteral("%1 should be %2/%3/%4")
                                             .arg(d.toString(Qt::ISODate)).arg(year).arg(month).arg(day)));
                }
            }
            // d moved one step for each day that jalaliDaysInMonth allowed, so this fails if the
            // twelve lengths do not add up to 365 or 366.
            QCOMPARE(d, ref.nowruz.addDays(length));
        }
    }

    // Far outside the official range the arithmetic still holds together:
    // consecutive days are consecutive Jalali days and convert back.
    void consistentOverAWideRange()
    {
        QDate d(700, 1, 1);
        JalaliDate previous = gregorianToJalali(d.addDays(-1));
        for (; d.year() < 2700; d = d.addDays(1)) {
            const JalaliDate j = gregorianToJalali(d);
            // Three steps are allowed: the next day, day 1 of the next month, or 1/1 of the next
            // year. The last two count only from a month's true last day, as from 1403/12/30 to
            // 1404/1/1.
            const bool next = (j.year == previous.year && j.month == previous.month && j.day == previous.day + 1)
                || (j.year == previous.year && j.month == previous.month + 1 && j.day == 1
                    && previous.day == jalaliDaysInMonth(previous.year, previous.month))
                || (j.year == previous.year + 1 && j.month == 1 && j.day == 1 && previous.month == 12
                    && previous.day == jalaliDaysInMonth(previous.year, 12));
            if (!next || jalaliToGregorian(j) != d)
                QFAIL(qPrintable(d.toString(Qt::ISODate)));
            previous = j;
        }
    }

    void monthNames()
    {
        const QStringList expected{u"فروردین"_qs, u"اردیبهشت"_qs, u"خرداد"_qs, u"تیر"_qs,
                                   u"مرداد"_qs,   u"شهریور"_qs,   u"مهر"_qs,   u"آبان"_qs,
                                   u"آذر"_qs,     u"دی"_qs,       u"بهمن"_qs,  u"اسفند"_qs};
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(jalaliMonthName(m), expected[m - 1]);
        // Numbers outside 1 to 12 must give an empty name.
        QCOMPARE(jalaliMonthName(0), QString());
        QCOMPARE(jalaliMonthName(13), QString());
    }
};

ZORVEL_TEST_MAIN(TestJalaliCalendar)
#include "tst_jalali_calendar.moc"

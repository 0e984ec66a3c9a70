// Reminder kinds and texts: the times and texts per kind (cheque, delivery,
// appointment, unknown kinds), the body, and the notification ids.
#include "calendar/reminder_kinds.h"
#include "calendar/reminder_scheduler.h"
#include "calendar/reminder_setup.h"
#include "tests/support/test_async.h"
#include "tests/support/test_main.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

// at() builds the expected local times in this zone, so the rows give the same result whatever the
// time zone of the machine running them.
const QTimeZone kTehran(QByteArrayLiteral("Asia/Tehran"));

QDateTime at(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), kTehran);
}

CalendarEvent makeEvent(const QString& type, const QDateTime& date)
{
    // The person and the amount are left unset, so in timesAndTexts() the body after the prefix
    // comes from the title alone.
    CalendarEvent e;
    e.id = QStringLiteral("e1");
    e.type = type;
    e.date = date;
    e.title = QStringLiteral("چک 12");
    return e;
}

} // namespace

// Data-driven slots pair with a function of the same name ending in _data: QtTest runs that one
// first, then calls the slot once for each row. The class is declared in a .cpp file, so its moc
// output has to be included at the end.
class ReminderKindsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableInOrder()
    {
        QStringList keys;
        for (const ReminderKind& kind : reminderKinds())
            keys.append(kind.key);
        // Comparing whole lists pins the order as well as the content: moving a kind within the
        // table fails here even if its values stay the same.
        QCOMPARE(keys, (QStringList{QStringLiteral("cheque"), QStringLiteral("purchase_receipt"),
                                    QStringLiteral("delivery"), QStringLiteral("appointment"),
                                    QStringLiteral("sale_settlement"), QStringLiteral("purchase_settlement")}));
        const ReminderKind cheque = reminderKindOf(QStringLiteral("cheque"));
        QCOMPARE(cheque.label, QStringLiteral("سررسید چک"));
        // The position in this list is the index of the reminder: for a cheque index 0 is three
        // days before, 1 the day before and 2 the due day.
        QCOMPARE(cheque.daysBefore, (QList<int>{3, 1, 0}));
        QCOMPARE(reminderKindOf(QStringLiteral("delivery")).hour, 8);
        // A key outside the table still yields a usable kind: the key itself as label, an opaque
        // grey, and reminders the day before and on the day at nine.
        const ReminderKind unknown = reminderKindOf(QStringLiteral("service_due"));
        QCOMPARE(unknown.label, QStringLiteral("service_due"));
        QCOMPARE(unknown.colour, QRgb(0xFF9E9E9E));
        QCOMPARE(unknown.daysBefore, (QList<int>{1, 0}));
        QCOMPARE(unknown.hour, 9);
        QCOMPARE(reminderKindOf(QString()).label, QString());
    }

    // The last three columns are parallel lists, one item for each expected reminder. An index is
    // the position in the kind's own plan, not in the result, so it stays the same when earlier
    // reminders are dropped because their time has passed.
    void timesAndTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QList<QDateTime>>("times");
        QTest::addColumn<QStringList>("prefixes");
        const QDateTime noon = at(2026, 12, 17, 12);
        const QString today = QStringLiteral("امروز: ");
        const QString tomorrow = QStringLiteral("فردا: ");
        // Three days before is 16 December 09:00, already past at noon on the 17th, so index 0 is
        // missing while the other two keep 1 and 2.
        QTest::newRow("cheque due the day after tomorrow")
            << QStringLiteral("cheque") << at(2026, 12, 19, 0) << noon << QList<int>{1, 2}
            << QList<QDateTime>{at(2026, 12, 18, 9), at(2026, 12, 19, 9)} << QStringList{tomorrow, today};
        QTest::newRow("cheque due in five days")
            << QStringLiteral("cheque") << at(2026, 12, 22, 0) << noon << QList<int>{0, 1, 2}
            << QList<QDateTime>{at(2026, 12, 19, 9), at(2026, 12, 21, 9), at(2026, 12, 22, 9)}
            << QStringList{QStringLiteral("3 روز دیگر: "), tomorrow, today};
        // Counting back from 1 January must cross month and year: three days before is 29
        // December, the day before is 31 December.
        QTest::newRow("cheque across the year end")
            << QStringLiteral("cheque") << at(2027, 1, 1, 0) << at(2026, 12, 28, 12) << QList<int>{0, 1, 2}
            << QList<QDateTime>{at(2026, 12, 29, 9), at(2026, 12, 31, 9), at(2027, 1, 1, 9)}
            << QStringList{QStringLiteral("3 روز دیگر: "), tomorrow, today};
        // Reading the day in UTC would make the cheque due on the 18th. The day-before reminder
        // would then fall on the 17th at 09:00, already past at noon, and only index 2 would
        // remain.
        QTest::newRow("due day read in Tehran, not in UTC")   // 21:00 UTC is 00:30 of the next day
            << QStringLiteral("cheque") << QDateTime(QDate(2026, 12, 18), QTime(21, 0), QTimeZone::utc()) << noon
            << QList<int>{1, 2} << QList<QDateTime>{at(2026, 12, 18, 9), at(2026, 12, 19, 9)}
            << QStringList{tomorrow, today};
        // Even the reminder of the due day itself, at 09:00, lies before noon, so the list is
        // empty rather than holding a late entry.
        QTest::newRow("cheque due today after nine")
            << QStringLiteral("cheque") << at(2026, 12, 17, 0) << noon << QList<int>{} << QList<QDateTime>{}
            << QStringList{};
        // The event's own time, 15:00, plays no part: the day is taken from the date and the hour,
        // eight, from the kind.
        QTest::newRow("delivery at eight")
            << QStringLiteral("delivery") << at(2026, 12, 19, 15) << noon << QList<int>{0, 1}
            << QList<QDateTime>{at(2026, 12, 18, 8), at(2026, 12, 19, 8)} << QStringList{tomorrow, today};
        // The plan has two steps here, so the due day is index 1. The day-before one would have
        // been at 09:00 on the 17th, three hours before now.
        QTest::newRow("invoice settlement at nine")
            << QStringLiteral("sale_settlement") << at(2026, 12, 18, 0) << noon << QList<int>{1}
            << QList<QDateTime>{at(2026, 12, 18, 9)} << QStringList{today};
        // An appointment has a plan of its own: index 0 is 08:00 on the same day and names the
        // hour in its text, index 1 is one hour before the start, here 13:00.
        QTest::newRow("appointment at 14:00 built at 07:00")
            << QStringLiteral("appointment") << at(2026, 12, 17, 14) << at(2026, 12, 17, 7) << QList<int>{0, 1}
            << QList<QDateTime>{at(2026, 12, 17, 8), at(2026, 12, 17, 13)}
            << QStringList{QStringLiteral("امروز ساعت 14:00: "), QStringLiteral("یک ساعت دیگر: ")};
        // At 07:00 the morning time of 08:00 is still ahead, but it would come after the one-hour
        // reminder at 07:30, so it is left out. The remaining entry keeps index 1.
        QTest::newRow("appointment at 08:30 has no morning reminder")
            << QStringLiteral("appointment") << at(2026, 12, 17, 8, 30) << at(2026, 12, 17, 7) << QList<int>{1}
            << QList<QDateTime>{at(2026, 12, 17, 7, 30)} << QStringList{QStringLiteral("یک ساعت دیگر: ")};
        // Both times have passed at 09:30: the morning one at 08:00 and the one an hour before, at
        // 09:15.
        QTest::newRow("appointment at 10:15 built at 09:30")
            << QStringLiteral("appointment") << at(2026, 12, 17, 10, 15) << at(2026, 12, 17, 9, 30) << QList<int>{}
            << QList<QDateTime>{} << QStringList{};
        QTest::newRow("unknown kind: day before and the day at nine")
            << QStringLiteral("service_due") << at(2026, 12, 19, 0) << noon << QList<int>{0, 1}
            << QList<QDateTime>{at(2026, 12, 18, 9), at(2026, 12, 19, 9)} << QStringList{tomorrow, today};
    }
    void timesAndTexts()
    {
        QFETCH(QString, type);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QList<int>, indexes);
        QFETCH(QList<QDateTime>, times);
        QFETCH(QStringList, prefixes);
        const CalendarEvent e = makeEvent(type, date);
        const QList<ReminderEntry> entries = buildReminders(e, now, kTehran);
        QList<int> gotIndexes;
        QList<QDateTime> gotTimes;
        for (const ReminderEntry& entry : entries) {
            gotIndexes.append(entry.index);
            gotTimes.append(entry.time);
            // QDateTime compares instants, so the comparison of times further down would accept
            // another zone. The zone needs this check of its own.
            QCOMPARE(entry.time.timeZone(), kTehran);
        }
        // A failed QCOMPARE leaves the slot. Past this line there are as many entries as expected
        // indexes, which keeps prefixes.at(i) in range below as long as a row's lists have equal
        // length.
        QCOMPARE(gotIndexes, indexes);
        QCOMPARE(gotTimes, times);
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(entries.at(i).text, prefixes.at(i) + reminderBody(e));
    }

    void body_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("person");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all three") << QStringLiteral("چک 12") << QStringLiteral("سارا") << 1500000.0
                                   << QStringLiteral("چک 12 · سارا · 1,500,000 تومان");
        // A zero amount is set on the event, unlike a negative one, and the body still leaves it
        // out together with its separator.
        QTest::newRow("amount zero") << QStringLiteral("چک 12") << QStringLiteral("سارا") << 0.0
                                     << QStringLiteral("چک 12 · سارا");
        // The amount is shown in whole units with grouped thousands: 2500.4 becomes 2,500.
        QTest::newRow("no person") << QStringLiteral("چک 12") << QString() << 2500.4
                                   << QStringLiteral("چک 12 · 2,500 تومان");
        // In this table -1.0 means that no amount is set, since body() assigns only values from
        // zero up. With no title and no person either, the body is empty, with no stray separator.
        QTest::newRow("nothing") << QString() << QString() << -1.0 << QString();
    }
    void body()
    {
        QFETCH(QString, title);
        QFETCH(QString, person);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        CalendarEvent e = makeEvent(QStringLiteral("cheque"), at(2026, 12, 19, 0));
        e.title = title;
        if (!person.isEmpty())
            e.person = CalendarPerson{QStringLiteral("p1"), person};
        if (amount >= 0)
            e.amount = amount;
        QCOMPARE(reminderBody(e), expected);
        // A person without a name adds nothing.
        e.person = CalendarPerson{QStringLiteral("p2"), std::nullopt};
        QVERIFY(!reminderBody(e).contains(QStringLiteral("سارا")));
    }

    void notificationIds()
    {
        // The literal numbers pin the hash, so a changed formula fails here. The index is added to
        // a base taken from the event id: 209203750 for index 0, 209203752 for index 2.
        QCOMPARE(reminderNotificationId(QStringLiteral("abc"), 0), 209203750);
        QCOMPARE(reminderNotificationId(QStringLiteral("abc"), 1), 209203751);
        QCOMPARE(reminderNotificationId(QStringLiteral("abc"), 2), 209203752);
        QCOMPARE(reminderNotificationId(QString(), 0), 261364770);
        QCOMPARE(reminderNotificationId(QString(), 2), 261364772);
        // Non-ASCII ids hash their UTF-16 units and stay in range.
        const int persian = reminderNotificationId(QStringLiteral("چک-۱۲"), 2);
        QVERIFY(persian >= 200000000 && persian <= 299999989);
    }

    void channelDetails()
    {
        const QVariantMap details = notificationChannel();
        QCOMPARE(details.value(QStringLiteral("channelId")).toString(), QStringLiteral("zorvel_general"));
        QCOMPARE(details.value(QStringLiteral("channelName")).toString(), QStringLiteral("اعلان‌های زورول"));
        QCOMPARE(formatHourMinute(at(2026, 12, 17, 8, 5)), QStringLiteral("08:05"));
    }

    // Without the zone data the program still starts: a fixed +03:30 zone
    // and one warning.
    void missingZoneDataFallsBackToFixedOffset()
    {
        // The outcome of an earlier initNotifications() is kept, so the setup must be reset before
        // another zone id can take effect.
        ReminderSetup::resetForTests();
        ReminderSetup::setZoneIdForTests("Nowhere/Missing");
        // This has to be registered before the call that warns. QtTest fails the test if the
        // announced message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("time-zone data .* missing")));
        TestAsync::await(initNotifications());
        TestAsync::await(initNotifications());   // kept: no second warning
        QVERIFY(ReminderSetup::usingFixedZone());
        const QDateTime summer(QDate(2027, 6, 1), QTime(12, 0), QTimeZone::utc());
        // 12600 seconds are 3.5 hours. The instant is in June, so an offset that changed in summer
        // would show up here.
        QCOMPARE(localTimeZone().offsetFromUtc(summer), 12600);
        // The reminders come out at the same instants as with the zone data.
        CalendarEvent e = makeEvent(QStringLiteral("cheque"), at(2026, 12, 22, 0));
        const auto fixed = buildReminders(e, at(2026, 12, 17, 12), localTimeZone());
        // The entry carries the fixed zone and the expected value the Tehran zone, but QDateTime
        // compares the instants: three days before the 22nd, at 09:00.
        QCOMPARE(fixed.first().time, at(2026, 12, 19, 9));

        // The setup is shared by the whole process, so the override is removed and the state reset
        // before it is initialised again. Otherwise later code in this program would go on with
        // the fixed zone.
        ReminderSetup::setZoneIdForTests({});
        ReminderSetup::resetForTests();
        TestAsync::await(initNotifications());
        QVERIFY(!ReminderSetup::usingFixedZone());
        QCOMPARE(localTimeZone().id(), QByteArrayLiteral("Asia/Tehran"));
    }
};

ZORVEL_TEST_MAIN(ReminderKindsTest)
#include "tst_reminder_kinds.moc"

// The calendar client: reading events, the query it sends, the offline copy
// of a month (used only when no answer came), its eviction, and the overdue
// list that keeps its failure.
#include "calendar/calendar_events_client.h"
#include "calendar/overdue_notice.h"
#include "core/net/api_error.h"
#include "core/util/json_format_error.h"
#include "platform/fakes/fake_settings_store.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_calendar.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The smallest event the reader accepts: id, type and date. The data tables below change one field
// of it at a time, so a row's result can be put down to that field alone.
QJsonObject baseEvent()
{
    return {{QStringLiteral("id"), QStringLiteral("e1")},
            {QStringLiteral("type"), QStringLiteral("cheque")},
            {QStringLiteral("date"), QStringLiteral("2026-12-18T05:30:00.000Z")}};
}

// Works on its own copy of the object, so one base event can serve many rows. An undefined value
// takes the key out, while JSON null stays in as a present key; the reader is tested with both.
QJsonObject with(QJsonObject o, const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    return o;
}

// Text that does not parse gives an empty object and no error here, so a typo in a JSON literal
// shows up later as missing fields.
QJsonObject parseObject(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// Needed for the optional list to be a QTest data column and to be read back by QFETCH. The macro
// has to stand at global scope, which is why it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(std::optional<QStringList>)

class CalendarEventsTest : public QObject {
    Q_OBJECT

private:
    // One fixture serves all the tests of the class; cleanup() resets it between them.
    StandinFixture m_standin{{.timeout = std::chrono::milliseconds(1500)}};

    CalendarEventsClient& client() { return m_standin.container().read(calendarEventsClientProvider); }
    // The settings store in which the client keeps its offline copies and their index, so tests
    // can look at what was written or make its reads and writes fail.
    FakeSettingsStore& store() { return *m_standin.app().app.fakes.settings; }
    StandinCollection& cheques() { return m_standin.server().resources().collection(QStringLiteral("/checkbank")); }

    void addCheque(const QString& number, const QDateTime& due, const QString& status = QStringLiteral("pending"))
    {
        // Repeated calls have to add up: tests seed two or three cheques in a row and expect each
        // of them to be there.
        cheques().seed({QJsonObject{{QStringLiteral("number_check"), number},
                                    {QStringLiteral("price"), 1500000},
                                    {QStringLiteral("due_date"), due.toString(Qt::ISODateWithMs)},
                                    {QStringLiteral("status"), status},
                                    {QStringLiteral("type"), QStringLiteral("incoming")}}});
    }

private Q_SLOTS:
    // These tests count the events of the cheques they add: the stand-in's
    // seeded appointments and purchases are set aside.
    void init()
    {
        // The cheques are not cleared here. The exact counts below rely on that collection holding
        // nothing of its own in the periods asked for.
        m_standin.server().resources().collection(QStringLiteral("/appointment")).clear();
        m_standin.server().resources().collection(QStringLiteral("/purchaseinvoice")).clear();
        // The seeded invoices fall due and are delivered on days of their own.
        m_standin.server().resources().collection(QStringLiteral("/invoice")).clear();
    }

    void cleanup()
    {
        // Runs after each test, failed ones included. Tests stop the server, make the store fail
        // and leave copies in it, while the next ones expect a running server and an empty store.
        m_standin.reset();
    }

    // ---------------------------------------------------------------- reading

    void readsEventFields()
    {
        const CalendarEvent e = CalendarEvent::fromJson(parseObject(R"({
            "id": "e9", "type": "delivery", "ref_id": 1024, "date": "2026-12-18T05:30:00.000Z",
            "end_date": "not a date", "title": "ارسال", "amount": 250000, "status": "shipped",
            "done": "true", "person": {"_id": 77, "name": "سارا"}, "meta": {"city": "شیراز"}})"));
        // Numeric references become text, here and for the person's id below. The event's own id
        // is stricter: a number there fails the whole answer, see badEventFailsTheAnswer.
        QCOMPARE(e.refId, QStringLiteral("1024"));
        // 05:30 UTC plus 3:30 is 09:00. The expected value is built in local time, so the test
        // needs the process to run in Tehran's zone.
        QCOMPARE(e.date, QDateTime(QDate(2026, 12, 18), QTime(9, 0)));   // Tehran
        // Comparing two QDateTime values compares instants, so a date left in UTC would pass the
        // line above. The spec is checked on its own because days are told by local time.
        QCOMPARE(e.date.timeSpec(), Qt::LocalTime);
        // An unreadable end date is dropped and the event kept, whereas an unreadable start date
        // throws.
        QVERIFY(!e.endDate);
        QCOMPARE(e.amount, std::optional<double>(250000));
        QVERIFY(!e.done);                                   // only JSON true counts
        QCOMPARE(e.person->id, QStringLiteral("77"));
        QCOMPARE(e.person->name, std::optional<QString>(QStringLiteral("سارا")));
        QCOMPARE(e.meta.value(QLatin1String("city")).toString(), QStringLiteral("شیراز"));
    }

    // Both flags are false in every row: these are the ways a part can be missing. A person and an
    // amount that are present are covered by readsEventFields.
    void readsOptionalParts_data()
    {
        QTest::addColumn<QJsonObject>("event");
        QTest::addColumn<bool>("hasPerson");
        QTest::addColumn<bool>("hasAmount");
        QTest::addColumn<QDateTime>("date");
        const QDateTime nineAm(QDate(2026, 12, 18), QTime(9, 0));
        QTest::newRow("no person") << baseEvent() << false << false << nineAm;
        // A name alone does not make a person: without a usable id the whole person is left out,
        // and the event is still read.
        QTest::newRow("person without id")
            << with(baseEvent(), QStringLiteral("person"), QJsonObject{{QStringLiteral("name"), QStringLiteral("x")}})
            << false << false << nineAm;
        QTest::newRow("person with null id")
            << with(baseEvent(), QStringLiteral("person"), QJsonObject{{QStringLiteral("_id"), QJsonValue::Null}})
            << false << false << nineAm;
        // Null means the same as no amount. A text amount is an error instead, see the next table.
        QTest::newRow("null amount") << with(baseEvent(), QStringLiteral("amount"), QJsonValue::Null) << false << false
                                     << nineAm;
        // Without a zone the clock time is taken as it stands: 05:30 stays 05:30, where the same
        // text with a Z would become 09:00.
        QTest::newRow("date without zone is local")
            << with(baseEvent(), QStringLiteral("date"), QStringLiteral("2026-12-18T05:30:00")) << false << false
            << QDateTime(QDate(2026, 12, 18), QTime(5, 30));
        // 10:00 at +01:00 is 09:00 UTC, which is 12:30 in Tehran.
        QTest::newRow("offset") << with(baseEvent(), QStringLiteral("date"), QStringLiteral("2026-12-18T10:00:00+01:00"))
                                << false << false << QDateTime(QDate(2026, 12, 18), QTime(12, 30));
    }
    void readsOptionalParts()
    {
        QFETCH(QJsonObject, event);
        QFETCH(bool, hasPerson);
        QFETCH(bool, hasAmount);
        QFETCH(QDateTime, date);
        const CalendarEvent e = CalendarEvent::fromJson(event);
        QCOMPARE(e.person.has_value(), hasPerson);
        QCOMPARE(e.amount.has_value(), hasAmount);
        QCOMPARE(e.date, date);
        // The base event has no title, which reads as empty text and not as an error.
        QCOMPARE(e.title, QString());
    }

    void badEventFailsTheAnswer_data()
    {
        QTest::addColumn<QJsonObject>("event");
        // The undefined value makes with() remove the key, so this row tests a missing id, not a
        // null one.
        QTest::newRow("no id") << with(baseEvent(), QStringLiteral("id"), QJsonValue(QJsonValue::Undefined));
        QTest::newRow("numeric id") << with(baseEvent(), QStringLiteral("id"), 5);
        QTest::newRow("no type") << with(baseEvent(), QStringLiteral("type"), QJsonValue(QJsonValue::Undefined));
        QTest::newRow("no date") << with(baseEvent(), QStringLiteral("date"), QJsonValue(QJsonValue::Undefined));
        QTest::newRow("bad date") << with(baseEvent(), QStringLiteral("date"), QStringLiteral("tomorrow"));
        // Digits in a text are not converted: "12" is refused although it looks like a number.
        QTest::newRow("text amount") << with(baseEvent(), QStringLiteral("amount"), QStringLiteral("12"));
    }
    void badEventFailsTheAnswer()
    {
        QFETCH(QJsonObject, event);
        // The good event comes first, so the exception shows that a single bad event fails the
        // whole page; it is not skipped to give a shorter list.
        const QJsonObject data{{QStringLiteral("events"), QJsonArray{baseEvent(), event}}};
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, CalendarEventsPage::fromJson(data));
    }

    void pageListsMayBeAbsentOrNull()
    {
        // Here the events are null and the truncated kinds absent; the second page below has no
        // events key at all. Neither may throw, and a page read from JSON is not marked as a copy
        // by itself.
        const auto page = CalendarEventsPage::fromJson(
            QJsonObject{{QStringLiteral("events"), QJsonValue::Null}});
        QVERIFY(page.events.isEmpty());
        QVERIFY(page.truncated.isEmpty());
        QVERIFY(!page.fromCache);
        const auto cut = CalendarEventsPage::fromJson(
            QJsonObject{{QStringLiteral("truncated"), QJsonArray{QStringLiteral("cheque")}}});
        QCOMPARE(cut.truncated, QStringList{QStringLiteral("cheque")});
    }

    // ---------------------------------------------------------------- query

    void monthRangeAndQueryDates()
    {
        // The end is the first midnight of the following month, not the last moment of this one:
        // month 9 of 1405 runs from 22 November up to 22 December 2026.
        const auto [start, end] = calendarMonthRange(1405, 9);
        QCOMPARE(start, QDateTime(QDate(2026, 11, 22), QTime(0, 0)));
        // Local midnight is sent in UTC, so 22 November 00:00 at +03:30 becomes 20:30 on the day
        // before.
        QCOMPARE(calendarQueryDate(start), QStringLiteral("2026-11-21T20:30:00.000Z"));
        QCOMPARE(end, QDateTime(QDate(2026, 12, 22), QTime(0, 0)));
        // The twelfth month has to roll over into the next year: 1404/12 starts on 20 February
        // 2026 and, having 29 days, ends at 1405/1/1, which is 21 March.
        const auto [esfand, nowruz] = calendarMonthRange(1404, 12);
        QCOMPARE(esfand, QDateTime(QDate(2026, 2, 20), QTime(0, 0)));
        QCOMPARE(nowruz, QDateTime(QDate(2026, 3, 21), QTime(0, 0)));
        // The key is the prefix followed by the query in the order given. Another order or one
        // more parameter gives another key, and so a separate copy.
        QCOMPARE(calendarCacheKey({{QStringLiteral("from"), QStringLiteral("a")},
                                   {QStringLiteral("to"), QStringLiteral("b")},
                                   {QStringLiteral("include_done"), QStringLiteral("true")}}),
                 QStringLiteral("calendar.cache.from=a&to=b&include_done=true"));
    }

    void sendsOnlyTheParametersAsked_data()
    {
        QTest::addColumn<std::optional<QStringList>>("types");
        QTest::addColumn<bool>("includeDone");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typesText");
        QTest::newRow("plain") << std::optional<QStringList>() << false
                               << QStringList{QStringLiteral("from"), QStringLiteral("to")} << QString();
        // An empty list is treated like no list: the types parameter is left out, not sent with an
        // empty value.
        QTest::newRow("empty kinds") << std::optional<QStringList>(QStringList{}) << false
                                     << QStringList{QStringLiteral("from"), QStringLiteral("to")} << QString();
        QTest::newRow("done and kinds")
            << std::optional<QStringList>(QStringList{QStringLiteral("cheque"), QStringLiteral("delivery")}) << true
            << QStringList{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("include_done"),
                           QStringLiteral("types")}
            << QStringLiteral("cheque,delivery");
    }
    void sendsOnlyTheParametersAsked()
    {
        QFETCH(std::optional<QStringList>, types);
        QFETCH(bool, includeDone);
        QFETCH(QStringList, names);
        QFETCH(QString, typesText);
        const auto [from, to] = calendarMonthRange(1405, 9);
        // The answer itself is of no interest here; waiting for it makes sure the server has
        // recorded the request before its query is read.
        await(client().fetchEvents(from, to, types, includeDone, true));
        const auto query = lastGetQuery(m_standin.server(), QStringLiteral("/calendar/events"));
        QStringList sent;
        for (const auto& [key, value] : query) {
            sent.append(key);
            if (key == QLatin1String("types"))
                QCOMPARE(value, typesText);
        }
        // Comparing the whole list catches a parameter too many as well as a missing one, and
        // fixes their order, on which the cache key depends too.
        QCOMPARE(sent, names);
        QCOMPARE(query.first().second, QStringLiteral("2026-11-21T20:30:00.000Z"));
    }

    // ---------------------------------------------------------------- stand-in and offline copy

    void standinAnswersTheMonthAndKeepsACopy()
    {
        // Only cheque 12 is both in the month and undone. Cheque 13 is cleared, so it appears only
        // when done events are asked for, and 14 is due after the range ends on 22 December.
        addCheque(QStringLiteral("12"), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        addCheque(QStringLiteral("13"), QDateTime(QDate(2026, 12, 2), QTime(0, 0)), QStringLiteral("cleared"));
        addCheque(QStringLiteral("14"), QDateTime(QDate(2027, 1, 2), QTime(0, 0)));   // next month
        const auto [from, to] = calendarMonthRange(1405, 9);
        const auto page = await(client().fetchEvents(from, to));
        QCOMPARE(page.events.size(), 1);
        QCOMPARE(page.events.first().title, QStringLiteral("چک 12"));
        QCOMPARE(page.events.first().amount, std::optional<double>(1500000));
        const auto withDone = await(client().fetchEvents(from, to, std::nullopt, true));
        QCOMPARE(withDone.events.size(), 2);
        QVERIFY(withDone.events.last().done);
        // Both answers were kept, each under its own query.
        const QStringList index = store().values.value(CalendarCacheKeys::index).toStringList();
        // The index lists keys from the oldest write to the newest, so the query with done events,
        // asked second, is the last one.
        QCOMPARE(index.size(), 2);
        QVERIFY(index.last().endsWith(QStringLiteral("&include_done=true")));
    }

    void offlineGivesTheSameMonthsCopyOnly()
    {
        addCheque(QStringLiteral("12"), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        const auto [from, to] = calendarMonthRange(1405, 9);
        // Must run while the server is up: this answer is the copy that the offline request falls
        // back on.
        await(client().fetchEvents(from, to));
        m_standin.server().stop();
        const auto copy = await(client().fetchEvents(from, to));
        QVERIFY(copy.fromCache);
        QCOMPARE(copy.events.size(), 1);
        const auto [otherFrom, otherTo] = calendarMonthRange(1405, 10);
        // The other month was never fetched, so there is no copy under its key. The connection's
        // failure comes through, and the copy of month 9 is not offered in its place.
        const auto error = awaitError(client().fetchEvents(otherFrom, otherTo));
        QVERIFY(error);
        QVERIFY(!error->serverAnswered());
        // Without the copy asked for, the failure is the request's own.
        QVERIFY(awaitError(client().fetchEvents(from, to, std::nullopt, false, false)));
    }

    void serverErrorNeverUsesTheCopy()
    {
        const auto [from, to] = calendarMonthRange(1405, 9);
        // Leaves a copy that would fit the next request, so the error below shows that the copy
        // was passed over, not that there was none.
        await(client().fetchEvents(from, to));
        // A single prepared failure is enough for the error to come out, so the client does not
        // send the request again after a 500.
        m_standin.server().failNext(QStringLiteral("/calendar/events"), 1, 500, {{QStringLiteral("message"), QStringLiteral("x")}});
        const auto error = awaitError(client().fetchEvents(from, to));
        QVERIFY(error);
        QCOMPARE(error->status, std::optional<int>(500));
    }

    void reminderFetchesLeaveTheCopyAlone()
    {
        const auto [from, to] = calendarMonthRange(1405, 9);
        // The last argument turns the copy off. The store must stay wholly empty, index included,
        // so that such fetches cannot push a kept month out.
        await(client().fetchEvents(from, to, QStringList{QStringLiteral("cheque")}, false, false));
        QVERIFY(store().values.isEmpty());
    }

    void storeFailuresAreIgnored()
    {
        addCheque(QStringLiteral("12"), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        const auto [from, to] = calendarMonthRange(1405, 9);
        // A copy that cannot be written must not cost the user the answer: the event is still
        // returned.
        store().failWrites = true;
        QCOMPARE(await(client().fetchEvents(from, to)).events.size(), 1);
        store().failWrites = false;
        // Stores a good copy now that writes work again. Without it the last check would fail for
        // want of a copy and say nothing about unreadable ones.
        await(client().fetchEvents(from, to));
        store().failReads = true;
        m_standin.server().stop();
        QVERIFY(awaitError(client().fetchEvents(from, to)));   // an unreadable copy counts as none
    }

    void keepsTheTwelveLatestWrites()
    {
        FakeSettingsStore fake;
        // Built without a network side, since this test calls only the two methods that read and
        // write copies.
        CalendarEventsClient offline(nullptr, &fake);
        const QJsonObject data{{QStringLiteral("events"), QJsonArray{}}};
        // One write more than the limit of twelve: the thirteenth pushes out key 1 and leaves 2 to
        // 13, oldest first. The evicted copy has to go as well as its index entry.
        for (int i = 1; i <= 13; ++i)
            offline.writeCachedEvents(CalendarCacheKeys::prefix + QString::number(i), data);
        QStringList expected;
        for (int i = 2; i <= 13; ++i)
            expected.append(CalendarCacheKeys::prefix + QString::number(i));
        QCOMPARE(fake.values.value(CalendarCacheKeys::index).toStringList(), expected);
        QVERIFY(!offline.readCachedEvents(CalendarCacheKeys::prefix + QStringLiteral("1")));
        QVERIFY(offline.readCachedEvents(CalendarCacheKeys::prefix + QStringLiteral("2")));
        // Writing a kept key again moves it to the end; reading does not.
        offline.writeCachedEvents(CalendarCacheKeys::prefix + QStringLiteral("2"), data);
        offline.readCachedEvents(CalendarCacheKeys::prefix + QStringLiteral("3"));
        const QStringList index = fake.values.value(CalendarCacheKeys::index).toStringList();
        // The order is now 3, 4, up to 13, then 2. Had reading key 3 counted as use, 4 would be
        // first.
        QCOMPARE(index.first(), CalendarCacheKeys::prefix + QStringLiteral("3"));
        QCOMPARE(index.last(), CalendarCacheKeys::prefix + QStringLiteral("2"));
        // Put into the store directly, past the client, to stand for a damaged copy. It reads as
        // no copy and does not throw.
        fake.values.insert(CalendarCacheKeys::prefix + QStringLiteral("bad"), QStringLiteral("{not json"));
        QVERIFY(!offline.readCachedEvents(CalendarCacheKeys::prefix + QStringLiteral("bad")));
    }

    void monthProviderHoldsThePage()
    {
        addCheque(QStringLiteral("12"), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        auto& month = m_standin.container().read(calendarMonthEventsProvider, CalendarMonthKey{false, 1405, 9});
        // Waits for the end of loading and not for data, so a failed request shows at the next
        // check instead of as a timeout.
        QTRY_VERIFY(!month.state().isLoading());
        QVERIFY(month.state().hasData());
        QCOMPARE(month.state().value()->events.size(), 1);
    }

    // ---------------------------------------------------------------- overdue

    void overdueListsPastUndoneEvents()
    {
        // Overdue is measured against today, so the dates are relative. Three days either way
        // keeps the cheques well clear of midnight and zone differences. Of the three, only the
        // past and uncleared one may be listed.
        addCheque(QStringLiteral("old"), QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0)));
        addCheque(QStringLiteral("done"), QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0)),
                  QStringLiteral("cleared"));
        addCheque(QStringLiteral("future"), QDateTime(QDate::currentDate().addDays(3), QTime(0, 0)));
        auto& overdue = m_standin.container().read(overdueEventsProvider);
        QTRY_VERIFY(!overdue.state().isLoading());
        QVERIFY(overdue.state().hasData());
        QCOMPARE(overdue.state().value()->size(), 1);
        QCOMPARE(overdue.state().value()->first().title, QStringLiteral("چک old"));
        QVERIFY(store().values.isEmpty());   // never kept
    }

    // A failed request is not "nothing overdue": the error stays for the notice.
    void overdueFailureIsKept()
    {
        // Set before the provider is read, because that reading is what starts the request.
        m_standin.server().failNext(QStringLiteral("/calendar/overdue"), 1, 500,
                           {{QStringLiteral("message"), QStringLiteral("خطای داخلی")}});
        auto& overdue = m_standin.container().read(overdueEventsProvider);
        QTRY_VERIFY(!overdue.state().isLoading());
        QVERIFY(overdue.state().hasError());
        QCOMPARE(overdue.state().errorMessage(), QStringLiteral("خطای داخلی"));
        // No value at all, not an empty list: an empty list would mean that nothing is overdue.
        QVERIFY(!overdue.state().value());
        // Created after the failure has arrived, so the notice must take up the provider's present
        // state and not only later changes.
        OverdueNotice notice(m_standin.container());
        QVERIFY(!notice.isHidden());
        QCOMPARE(notice.text(), kOverdueFailedNotice);
    }

    void noticeHiddenWhenTheListCame()
    {
        auto& overdue = m_standin.container().read(overdueEventsProvider);
        // Created right after the provider is first read, without waiting for the answer, unlike
        // in the failure test.
        OverdueNotice notice(m_standin.container());
        QTRY_VERIFY(overdue.state().hasData());
        // No cheque was added, so the list is empty. That is still data, and gives the notice no
        // reason to show.
        QVERIFY(overdue.state().value()->isEmpty());
        QVERIFY(notice.isHidden());
    }
};

ZORVEL_TEST_MAIN(CalendarEventsTest)
#include "tst_calendar_events.moc"

// The stand-in's books: the seed reads as the program reads it and adds up,
// movements change the stored balances, the histories filter by kind, month
// and page, saves are checked like the client's forms, and the balance filter
// looks at the current balance.
#include "core/net/api_client.h"
#include "core/util/jalali_calendar.h"
#include "core/util/paged_result.h"
#include "money/account_transactions.h"
#include "money/money_records.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_server.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>

// The tests send requests through the client and compare the replies with the money module's own
// state, which money() and collection() reach directly. The fixture is reset after each test
// because the tests move money, add records and delete accounts, and the counts and sums checked
// here hold for the seed.
class StandinMoneyTest : public QObject {
    Q_OBJECT

private:
    // Qt Test runs all test functions on one object, so they share this fixture and depend on
    // cleanup() to reset it.
    StandinFixture m_standin;

    ApiClient& client() { return m_standin.client(); }
    // Dereferences the module pointer without a check of its own; init() has already verified that
    // it is not null.
    StandinMoney& money() { return *m_standin.server().module<StandinMoney>(); }
    StandinCollection& collection(const QString& path) { return m_standin.server().resources().collection(path); }

    QJsonObject get(const QString& path, const QueryParams& query = {})
    {
        return await(client().get(path, query)).object();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and skips that function when a check fails
    // here, which is what lets money() dereference the module.
    void init()
    {
        QVERIFY(m_standin.server().module<StandinMoney>());
    }
    void cleanup()
    {
        m_standin.reset();
    }

    // Every list reads strictly; each account's current balance is its opening
    // balance plus its deposits minus its withdrawals.
    void seedReadsAndAddsUp()
    {
        // The size checks count the records in the reply, not a total, so the limit is set well
        // above the number of records expected.
        const auto customers = PagedResult<CustomerRecord>::fromJson(get(u"/customer"_qs, {{u"limit"_qs, u"100"_qs}}));
        QVERIFY(customers.data().size() >= 20);
        const auto banks = PagedResult<BankAccountRecord>::fromJson(get(u"/bank"_qs, {{u"limit"_qs, u"100"_qs}}));
        QCOMPARE(banks.data().size(), 3);
        const auto boxes = PagedResult<CashBoxRecord>::fromJson(get(u"/cashregister"_qs, {{u"limit"_qs, u"100"_qs}}));
        QCOMPARE(boxes.data().size(), 2);
        // Replays a history: starts at the opening balance, adds deposits and subtracts everything
        // else. Opening 100, deposit 50 and withdrawal 30 must give a current balance of 120. More
        // than 20 movements are required, so that a page of 20 can be filled, and the small
        // tolerance allows for rounding in the sum of doubles.
        const auto check = [this](StandinMoney::Account kind, const QString& id, double opening, double current) {
            double sum = opening;
            // Taken from the module and not from a paged reply, because a sum over part of the
            // history would not reach the current balance.
            const QList<QJsonObject> list = money().transactions(kind, id);
            for (const QJsonObject& t : list)
                sum += (t.value("action").toString() == u"deposit"_qs ? 1 : -1) * t.value("amount").toDouble();
            return list.size() > 20 && std::abs(sum - current) < 0.001;
        };
        // In these records balance is the opening amount and finalBalance the current one.
        for (const auto& b : banks.data())
            QVERIFY(check(StandinMoney::Account::bank, b.id, b.balance.toDouble(), b.finalBalance->toDouble()));
        for (const auto& c : boxes.data())
            QVERIFY(check(StandinMoney::Account::cashBox, c.id, c.balance.toDouble(), c.finalBalance->toDouble()));
        // One cash box is empty: nothing to withdraw from it.
        QCOMPARE(boxes.data().at(1).finalBalance, std::optional(Decimal()));
    }

    void movementsAreStored()
    {
        const QJsonObject bank = collection(u"/bank"_qs).records().first();
        const QString id = bank.value("_id").toString();
        // Read before any move, since the check below measures the change from this value.
        const double before = bank.value("final_balance").toDouble();
        QVERIFY(money().move(StandinMoney::Account::bank, id, u"withdrawal"_qs, 120000, u"خرید"_qs));
        QVERIFY(money().move(StandinMoney::Account::bank, id, u"deposit"_qs, 20000, QString()));
        // An action other than deposit or withdrawal, and an id that no account has, must both
        // return false. The exact comparison below would also catch the refund if it changed the
        // balance by its 1.
        QVERIFY(!money().move(StandinMoney::Account::bank, id, u"refund"_qs, 1, QString()));
        QVERIFY(!money().move(StandinMoney::Account::bank, u"nope"_qs, u"deposit"_qs, 1, QString()));
        // 120000 out and 20000 in leave the balance 100000 lower. The record is looked up again
        // because the copy taken at the top still holds the old balance.
        QCOMPARE(collection(u"/bank"_qs).find(id)->value("final_balance").toDouble(), before - 100000);
        // The two accepted moves were made moments apart, so this also requires the later one to
        // be listed first.
        const QJsonObject newest = get(u"/bank/"_qs + id + u"/transactions"_qs).value("data").toArray().first().toObject();
        QCOMPARE(newest.value("action").toString(), u"deposit"_qs);
        QCOMPARE(newest.value("amount").toDouble(), 20000.0);
    }

    void historyFilters()
    {
        const QString id = collection(u"/bank"_qs).records().first().value("_id").toString();
        const QString path = u"/bank/"_qs + id + u"/transactions"_qs;
        const QJsonObject all = get(path, {{u"page"_qs, u"1"_qs}, {u"limit"_qs, u"20"_qs}});
        QCOMPARE(all.value("data").toArray().size(), 20);
        const int total = all.value("meta").toObject().value("total").toInt();
        // Adding 19 before the division rounds up: 41 movements make 60 / 20 = 3 pages, while 40
        // make 59 / 20 = 2.
        QCOMPARE(all.value("meta").toObject().value("pages").toInt(), (total + 19) / 20);
        // The newest first.
        const QList<TransactionRow> rows = readTransactionRows(all);
        QVERIFY(rows.first().date >= rows.last().date);

        const QJsonObject withdrawals = get(path, {{u"limit"_qs, u"100"_qs}, {u"type"_qs, u"withdrawal"_qs}});
        for (const QJsonValue& t : withdrawals.value("data").toArray())
            QCOMPARE(t.toObject().value("action").toString(), u"withdrawal"_qs);

        // This Jalali month, its last day included.
        const QDate today = QDate::currentDate();
        // The query carries the month as dateFrom and dateTo. The rest of the test takes dateTo as
        // the start of the month's last day, so that whole day still belongs to the month.
        const auto query = buildTransactionsQuery<AccountKind::bank>(id, 1, gregorianToJalali(today).month,
                                                                     kAllTransactions, today);
        // The amounts 5 and 6 serve as markers. This one lies 23 hours into the last day and must
        // be found.
        QVERIFY(money().move(StandinMoney::Account::bank, id, u"deposit"_qs, 5, QString(),
                             QDateTime::fromString(*query.dateTo, Qt::ISODateWithMs).addSecs(23 * 3600)));
        // Exactly one day after dateTo is the first moment outside the month, so this one must be
        // left out.
        QVERIFY(money().move(StandinMoney::Account::bank, id, u"deposit"_qs, 6, QString(),
                             QDateTime::fromString(*query.dateTo, Qt::ISODateWithMs).addDays(1)));
        QueryParams params = transactionsParameters(query);
        // Counts on the page size being the second pair that transactionsParameters() lists; if
        // that order changes, this index must follow. The larger page keeps the marker from
        // falling onto a later one.
        params[1].second = u"100"_qs;
        const QJsonObject month = get(path, params);
        const QDateTime from = QDateTime::fromString(*query.dateFrom, Qt::ISODateWithMs);
        // The end is exclusive: a row at this very moment belongs to the next month.
        const QDateTime end = QDateTime::fromString(*query.dateTo, Qt::ISODateWithMs).addDays(1);
        bool lastDay = false;
        for (const TransactionRow& row : readTransactionRows(month)) {
            QVERIFY(row.date >= from && row.date < end);
            // The range check alone would still pass if the filter stopped at the start of the
            // last day; finding the 5 proves that it does not.
            lastDay = lastDay || row.amount == std::optional(Decimal::fromInteger(5));
            QVERIFY(row.amount != std::optional(Decimal::fromInteger(6)));
        }
        QVERIFY(lastDay);
    }

    // Asking for the history of an id that no bank has must fail as a request, not answer with an
    // empty list.
    void unknownAccountIsNotFound()
    {
        const auto error = awaitError(client().get(u"/bank/unknown/transactions"_qs));
        QVERIFY(error);
    }

    // "balance" >0 looks at the current balance.
    void balanceFilterUsesCurrentBalance()
    {
        // Of the two seeded cash boxes one has a current balance of zero, so exactly one is left.
        const auto boxes = PagedResult<CashBoxRecord>::fromJson(
            get(u"/cashregister"_qs, {{u"limit"_qs, u"100"_qs}, {u"balance"_qs, u">0"_qs}}));
        QCOMPARE(boxes.data().size(), 1);
        // An empty optional compares less than any value, so a missing current balance fails here
        // too.
        QVERIFY(boxes.data().first().finalBalance > Decimal());
    }

    void savesAreChecked()
    {
        // The same name is accepted below with a full eleven-digit phone, so it is the short phone
        // that gets this form refused.
        const auto refused = awaitError(client().post(u"/customer"_qs, QJsonObject{{u"name"_qs, u"علی رضا"_qs},
                                                                                  {u"phone"_qs, u"0912"_qs}}));
        QVERIFY(refused);
        const QJsonObject created = await(client().post(u"/customer"_qs,
                                                       QJsonObject{{u"name"_qs, u"علی رضا"_qs},
                                                                   {u"phone"_qs, u"09121231234"_qs},
                                                                   {u"national"_qs, QString()},
                                                                   {u"balance"_qs, u"999"_qs}}))
                                        .object()
                                        .value("data")
                                        .toObject();
        // A new customer owes nothing, whatever the form says; empty texts are absent.
        QCOMPARE(created.value("balance").toDouble(), 0.0);
        QVERIFY(!created.contains("national"));
        QVERIFY(CustomerRecord::fromJson(created).id.size() > 0);

        // A bank account without an account number still reads.
        const QJsonObject bank = await(client().post(u"/bank"_qs, QJsonObject{{u"name"_qs, u"بانک تجارت"_qs},
                                                                             {u"account_number"_qs, QString()},
                                                                             {u"card_number"_qs, QString()},
                                                                             {u"balance"_qs, u"1000000"_qs}}))
                                     .object()
                                     .value("data")
                                     .toObject();
        // The new account has no movements yet, so its current balance must equal the opening
        // balance, which the form sent as text.
        const BankAccountRecord read = BankAccountRecord::fromJson(bank);
        QCOMPARE(read.finalBalance, std::optional(Decimal::fromInteger(1000000)));
        // An empty card number was accepted above, but one of three digits is refused.
        QVERIFY(awaitError(client().post(u"/bank"_qs, QJsonObject{{u"name"_qs, u"بانک"_qs},
                                                                  {u"card_number"_qs, u"123"_qs}})));
        // Deleting the account drops its history.
        QVERIFY(money().move(StandinMoney::Account::bank, read.id, u"deposit"_qs, 1, QString()));
        // The deposit just made ensures that there is a history to drop; without it the empty list
        // below would prove nothing.
        await(client().del(u"/bank/"_qs + read.id));
        QVERIFY(money().transactions(StandinMoney::Account::bank, read.id).isEmpty());
    }
};

ZORVEL_TEST_MAIN(StandinMoneyTest)
#include "tst_standin_money.moc"

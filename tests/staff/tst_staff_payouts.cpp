// The earnings page and the payout against the stand-in: the month's range
// and totals and the month steps, F5; the payout from a cash box that the
// cash box list follows without a refresh, capped by the account's balance
// (the server refuses more, with the same key on the next press), sent once
// under a double press and through the offline retry; the amount check and
// the account lists' failures.
#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/state/app_container.h"
#include "money/account_lists.h"
#include "money/accounts_resource.h"
#include "money/money_records.h"
#include "platform/fakes/fake_connectivity.h"
#include "staff/staff_earnings_screen.h"
#include "staff/staff_payout.h"
#include "staff/staff_texts.h"
#include "tests/resources/engine_test_support.h"
#include "widgets/common/bidi_text.h"
#include "tests/staff/staff_test_support.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_money.h"
#include "widgets/net/no_internet_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

namespace T = StaffTexts;

namespace {

// Closed (and maybe deleted already): the dialogs delete themselves on close.
template <typename D>
bool isClosedNow(const QPointer<D>& dialog)
{
    return !dialog || !dialog->isVisible();
}

const QString kEarnings = u"/appointment/staff-earnings"_qs;

QJsonObject commission(const QString& id, const QString& invoice, double amount, double paid, const QDateTime& at)
{
    return {{u"id"_qs, id},
            {u"staff_id"_qs, u"665f1c2a9b1e4a0012ab0002"_qs},
            {u"staff_name"_qs, u"سارا احمدی"_qs},
            {u"staff_phone"_qs, u"09120000002"_qs},
            {u"invoice_number"_qs, invoice},
            {u"commission_percent"_qs, 25},
            {u"commission_amount"_qs, amount},
            {u"paid_amount"_qs, paid},
            {u"completed_at"_qs, at.toUTC().toString(Qt::ISODateWithMs)}};
}

template <typename Base>
class PayoutHarnessOn : public StaffHarnessOn<Base> {
public:
    template <typename... Args>
    explicit PayoutHarnessOn(Args... args) : StaffHarnessOn<Base>(args...)
    {
        month = currentEarningsMonth();
        const QDateTime start = staffMonthStart(month);
        this->staff().setCommissions({commission(u"a"_qs, u"INV-1"_qs, 300000, 0, start),
                                      commission(u"b"_qs, u"INV-2"_qs, 170000, 170000, start.addDays(5)),
                                      commission(u"c"_qs, u"INV-3"_qs, 500000, 200000, start.addDays(3)),
                                      commission(u"next"_qs, u"INV-4"_qs, 90000, 0, staffMonthEnd(month).addMSecs(1)),
                                      commission(u"before"_qs, u"INV-5"_qs, 40000, 0, start.addMSecs(-1))});
        // One cash box with money, the others and every bank account empty.
        const QList<QJsonObject> boxes = this->collection(u"/cashregister"_qs).records();
        box = boxes.first().value(u"_id"_qs).toString();
        for (const QJsonObject& b : boxes)
            this->setBalance(u"/cashregister"_qs, b.value(u"_id"_qs).toString(), 0);
        this->setBalance(u"/cashregister"_qs, box, 1000000);
        for (const QJsonObject& bank : this->collection(u"/bank"_qs).records())
            this->setBalance(u"/bank"_qs, bank.value(u"_id"_qs).toString(), 0);
    }

    StaffEarningsScreen* openEarnings()
    {
        auto* screen = this->show(new StaffEarningsScreen(this->container()));
        for (int i = 0; i < 300 && screen->isLoading(); ++i)
            QTest::qWait(10);
        return screen;
    }

    double paidOf(const QString& id)
    {
        for (const QJsonObject& row : this->staff().commissions())
            if (row.value(u"id"_qs).toString() == id)
                return row.value(u"paid_amount"_qs).toDouble();
        return -1;
    }

    EarningsMonth month;
    QString box;
};
using PayoutHarness = PayoutHarnessOn<StandinScreenHarness>;

QStringList rowTitles(StaffEarningsScreen* screen, const char* name)
{
    QStringList texts;
    for (QWidget* card : screen->rowCards())
        if (auto* label = card->findChild<QLabel*>(QString::fromLatin1(name)))
            texts << withoutDirectionMarks(label->text());
    return texts;
}

QPushButton* payButton(StaffEarningsScreen* screen, int row)
{
    return screen->rowCards().at(row)->findChild<QPushButton*>(u"staffPayButton"_qs);
}

StaffPayoutDialog* openPayoutOf(StaffEarningsScreen* screen, int row)
{
    EngineTest::click(payButton(screen, row));
    return waitForTop<StaffPayoutDialog>();
}

void typeAmount(StaffPayoutDialog* dialog, const QString& text)
{
    QLineEdit* edit = dialog->amount()->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TestInput::typeText(edit, text);
}

QStringList entries(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

class StaffPayoutsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // This month's rows only (day 1 at local midnight included, the next
    // month's first millisecond not), their totals, and the month steps.
    void monthRangeAndTotals()
    {
        PayoutHarness h;
        StaffEarningsScreen* screen = h.openEarnings();
        QVERIFY(!screen->isLoading());
        QCOMPARE(h.lastListQuery(kEarnings), staffEarningsQuery(h.month));
        QCOMPARE(screen->monthLabel()->text(), earningsMonthLabel(h.month));
        QCOMPARE(screen->totalsLines(), (QStringList{u"کمیسیون قطعی‌شده: 970,000 تومان"_qs, u"پرداخت‌شده: 370,000 تومان"_qs,
                                                     u"بدهی پرداخت‌نشده: 600,000 تومان"_qs, u"فاکتورهای مشمول: 3"_qs}));
        QCOMPARE(rowTitles(screen, "staffEarningSubtitle"),
                 (QStringList{u"INV-1 • سهم 25% • مانده 300,000 تومان"_qs, u"INV-2 • سهم 25% • تسویه شده"_qs,
                              u"INV-3 • سهم 25% • مانده 300,000 تومان"_qs}));
        QCOMPARE(rowTitles(screen, "staffFullyPaid"), QStringList{T::fullyPaid});
        QVERIFY(payButton(screen, 0));
        QVERIFY(!payButton(screen, 1));
        h.saveShot(u"staff_earnings"_qs);

        screen->shiftMonth(-1);
        QVERIFY(screen->isLoading());
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(h.lastListQuery(kEarnings), staffEarningsQuery(shiftEarningsMonth(h.month, -1)));
        QCOMPARE(rowTitles(screen, "staffEarningSubtitle"), QStringList{u"INV-5 • سهم 25% • مانده 40,000 تومان"_qs});
        screen->shiftMonth(2);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(rowTitles(screen, "staffEarningSubtitle"), QStringList{u"INV-4 • سهم 25% • مانده 90,000 تومان"_qs});

        // F5 asks again.
        const int asked = h.standin().requestCount(kEarnings);
        screen->setFocus();
        QTest::keyClick(screen, Qt::Key_F5);
        QTRY_COMPARE(h.standin().requestCount(kEarnings), asked + 1);
        QTRY_VERIFY(!screen->isLoading());

        // An empty month says so, with zero totals.
        h.staff().setCommissions({});
        screen->refresh();
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(screen->rowCards().isEmpty());
        QCOMPARE(screen->totalsLines().last(), u"فاکتورهای مشمول: 0"_qs);
    }

    // A failed month offers a retry.
    void monthFailureRetries()
    {
        PayoutHarness h;
        h.standin().failNext(kEarnings, 1, 500);
        StaffEarningsScreen* screen = h.openEarnings();
        QVERIFY(screen->retryButton()->isVisible());
        EngineTest::click(screen->retryButton());
        QTRY_COMPARE(screen->rowCards().size(), 3);
    }

    // The payout from the cash box: the dialog offers the funded box, the
    // money leaves it with its history, the commission is paid, the month
    // is asked again and the cash box list shows the new balance by itself.
    void payoutFromCashBox()
    {
        PayoutHarness h;
        auto* boxes = h.show(new CashBoxesPanel(h.container()));
        const auto shownBalance = [&] {
            for (const CashBoxRecord& row : boxes->shownRows())
                if (row.id == h.box)
                    return row.finalBalance->toDouble();
            return -1.0;
        };
        QTRY_COMPARE(shownBalance(), 1000000.0);
        StaffEarningsScreen* screen = h.openEarnings();
        StaffPayoutDialog* dialog = openPayoutOf(screen, 0);
        QVERIFY(dialog);
        QPointer tracked(dialog);
        QCOMPARE(dialog->method(), u"cash"_qs);
        QCOMPARE(entries(dialog->methodChoice()->box()), QStringList{T::cashMethod});
        QCOMPARE(dialog->accountId(), h.box);
        QCOMPARE(dialog->accountChoice()->box()->count(), 1);
        QVERIFY(dialog->accountChoice()->box()->itemText(0).endsWith(u"، 1,000,000 تومان"_qs));
        QCOMPARE(dialog->amount()->text(), u"300,000"_qs);
        QVERIFY(dialog->findChild<QLabel*>(u"staffPayable"_qs)->text() == T::payable + u"300,000 تومان"_qs);
        h.saveShot(u"staff_payout"_qs, dialog);
        typeAmount(dialog, u"۱۲۰۰۰۰"_qs);
        const int asked = h.standin().requestCount(kEarnings);
        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY(isClosedNow(tracked));
        QCOMPARE(h.balance(u"/cashregister"_qs, h.box), 880000.0);
        QCOMPARE(h.paidOf(u"a"_qs), 120000.0);
        const StandinRecord sent = h.standin().requests(u"/appointment/staff-earnings/a/pay"_qs).last();
        const QJsonObject body = sent.json();
        QCOMPARE(body.value(u"amount"_qs).toDouble(), 120000.0);
        QCOMPARE(body.value(u"payment_method"_qs).toString(), u"cash"_qs);
        QCOMPARE(body.value(u"account_id"_qs).toString(), h.box);
        QVERIFY(body.value(u"idempotency_key"_qs).toString().startsWith(u"a-"_qs));
        QCOMPARE(QString::fromLatin1(sent.header("Idempotency-Key")), body.value(u"idempotency_key"_qs).toString());
        QTRY_COMPARE(h.standin().requestCount(kEarnings), asked + 1);
        QTRY_COMPARE(rowTitles(screen, "staffEarningSubtitle").first(), u"INV-1 • سهم 25% • مانده 180,000 تومان"_qs);
        // The history of the box holds the payout.
        const QList<QJsonObject> history =
            h.money()->transactions(StandinMoney::Account::cashBox, h.box);
        QCOMPARE(history.first().value(u"amount"_qs).toDouble(), 120000.0);
        // The cash box tab follows without a refresh.
        QTRY_COMPARE(shownBalance(), 880000.0);
    }

    // More than the box holds: the server refuses, nothing moves, the
    // dialog stays with its values; the next press in the same dialog sends
    // the same key and, within the balance, pays.
    void payoutCappedByBalance()
    {
        PayoutHarness h;
        h.setBalance(u"/cashregister"_qs, h.box, 100000);
        StaffEarningsScreen* screen = h.openEarnings();
        StaffPayoutDialog* dialog = openPayoutOf(screen, 0);
        QVERIFY(dialog);
        QPointer tracked(dialog);
        const QString path = u"/appointment/staff-earnings/a/pay"_qs;
        EngineTest::click(dialog->submitButton());   // 300,000 against 100,000
        QCOMPARE(h.waitForSnacks(), QStringList{T::payoutFailed});
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->guard()->isBusy());
        QCOMPARE(h.balance(u"/cashregister"_qs, h.box), 100000.0);
        QCOMPARE(h.paidOf(u"a"_qs), 0.0);
        QCOMPARE(dialog->amount()->text(), u"300,000"_qs);
        typeAmount(dialog, u"100,000"_qs);
        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY(isClosedNow(tracked));
        QCOMPARE(h.balance(u"/cashregister"_qs, h.box), 0.0);
        QCOMPARE(h.paidOf(u"a"_qs), 100000.0);
        const QList<StandinRecord> sent = h.standin().requests(path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
        QCOMPARE(sent[1].json().value(u"idempotency_key"_qs).toString(), QString::fromLatin1(sent[1].header("Idempotency-Key")));
    }

    // A double press (and Return) while the payout is on its way sends one
    // request; the money moves once.
    void doublePressSendsOnce()
    {
        PayoutHarness h;
        StaffEarningsScreen* screen = h.openEarnings();
        StaffPayoutDialog* dialog = openPayoutOf(screen, 0);
        QVERIFY(dialog);
        QPointer tracked(dialog);
        const QString path = u"/appointment/staff-earnings/a/pay"_qs;
        h.standin().delayNext(path, 1, std::chrono::milliseconds(300));
        QPointer<StaffPayoutDialog> alive(dialog);
        EngineTest::click(dialog->submitButton());
        QVERIFY(dialog->guard()->isBusy());
        QVERIFY(!dialog->submitButton()->isEnabled());
        dialog->submit();
        QTest::keyClick(dialog->amount()->edit(), Qt::Key_Return);
        QTRY_VERIFY(!alive || !alive->isVisible());
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(path), 1);
        QCOMPARE(h.balance(u"/cashregister"_qs, h.box), 700000.0);
    }

    // Offline at the press: the notice waits, a second press sends nothing,
    // and the one payout goes when the connection is back.
    void offlineRetrySendsOnce()
    {
        PayoutHarness h;
        StaffEarningsScreen* screen = h.openEarnings();
        StaffPayoutDialog* dialog = openPayoutOf(screen, 0);
        QVERIFY(dialog);
        QPointer tracked(dialog);
        const QString path = u"/appointment/staff-earnings/a/pay"_qs;
        QPointer<StaffPayoutDialog> alive(dialog);
        h.net().app.fakes.connectivity->setOffline();
        EngineTest::click(dialog->submitButton());
        QPointer<NoInternetDialog> notice = waitForTop<NoInternetDialog>();
        QVERIFY(notice);
        QVERIFY(dialog->guard()->isBusy());
        dialog->submit();
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(path), 0);
        h.net().app.fakes.connectivity->setOnline();
        QTRY_COMPARE(h.standin().requestCount(path), 1);
        QTRY_VERIFY(!alive || !alive->isVisible());
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(path), 1);
        QCOMPARE(h.balance(u"/cashregister"_qs, h.box), 700000.0);
        QCOMPARE(h.paidOf(u"a"_qs), 300000.0);
    }

    // The stand-in books a key once: a repeat of a booked payout (an
    // answer lost on the way) moves nothing.
    void repeatedKeyIsBookedOnce()
    {
        PayoutHarness h;
        auto& client = h.net().client();
        const QJsonObject body{{u"amount"_qs, 50000}, {u"payment_method"_qs, u"cash"_qs}, {u"account_id"_qs, h.box},
                               {u"idempotency_key"_qs, u"a-1"_qs}};
        RequestOptions options;
        options.headers = {{"Idempotency-Key", "a-1"}};
        const QString path = u"/appointment/staff-earnings/a/pay"_qs;
        TestAsync::await(client.post(path, body, options));
        TestAsync::await(client.post(path, body, options));
        QCOMPARE(h.balance(u"/cashregister"_qs, h.box), 950000.0);
        QCOMPARE(h.paidOf(u"a"_qs), 50000.0);
        QCOMPARE(h.money()->transactions(StandinMoney::Account::cashBox, h.box).first().value(u"amount"_qs).toDouble(),
                 50000.0);
    }

    // The answer of a payout the server booked is lost (or the request is
    // cut, or held past the client's time-out): the dialog says it may have
    // been paid rather than that it failed, fetches the balances again and
    // stays; the next press sends the same key, and the row is paid once.
    void lostAnswerPaysOnce_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("answer dropped") << int(FaultProxy::Fault::dropAnswer);
        QTest::newRow("cut mid-body") << int(FaultProxy::Fault::cutBody);
        QTest::newRow("held") << int(FaultProxy::Fault::delay);
    }
    void lostAnswerPaysOnce()
    {
        QFETCH(int, fault);
        PayoutHarnessOn<ProxiedScreenHarness> h(std::chrono::milliseconds(1500));
        h.faults().setDelay(std::chrono::milliseconds(2500));
        StaffEarningsScreen* screen = h.openEarnings();
        StaffPayoutDialog* dialog = openPayoutOf(screen, 0);
        QVERIFY(dialog);
        QPointer tracked(dialog);
        const QString path = u"/appointment/staff-earnings/a/pay"_qs;
        const qsizetype movements = h.money()->transactions(StandinMoney::Account::cashBox, h.box).size();
        h.faults().failNext(path, 1, FaultProxy::Fault(fault));
        h.takeSnackTexts();
        EngineTest::click(dialog->submitButton());
        QCOMPARE(h.waitForSnacks(), QStringList{ApiTexts::outcomeUnknown});
        QTRY_VERIFY(!dialog->guard()->isBusy());
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->guard()->outcomeUnknown());
        auto* notice = dialog->findChild<QLabel*>(u"moneyOutcomeNotice"_qs);
        QVERIFY(notice && notice->isVisibleTo(dialog));
        if (fault == int(FaultProxy::Fault::dropAnswer))
            h.saveShot(u"staff_payout_unknown"_qs, dialog);

        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY_WITH_TIMEOUT(isClosedNow(tracked), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(h.faults().pending(), 0, 5000);
        QTest::qWait(50);
        const QList<StandinRecord> sent = h.standin().requests(path);
        QCOMPARE(sent.size(), 2);
        const QByteArray key = sent.first().header("Idempotency-Key");
        QVERIFY(key.startsWith("a-"));
        for (const StandinRecord& request : sent)
            QCOMPARE(request.header("Idempotency-Key"), key);
        QCOMPARE(sent.last().json().value(u"idempotency_key"_qs).toString(), QString::fromLatin1(key));
        QCOMPARE(h.balance(u"/cashregister"_qs, h.box), 700000.0);
        QCOMPARE(h.paidOf(u"a"_qs), 300000.0);
        QCOMPARE(h.money()->transactions(StandinMoney::Account::cashBox, h.box).size(), movements + 1);
    }

    // Amounts the dialog refuses without a request; the dialog stays open.
    void amountRefused()
    {
        PayoutHarness h;
        StaffEarningsScreen* screen = h.openEarnings();
        StaffPayoutDialog* dialog = openPayoutOf(screen, 0);
        QVERIFY(dialog);
        QPointer tracked(dialog);
        const QStringList refused{u"300001"_qs, u"0"_qs, QString(), u"abc"_qs, u"-5"_qs};
        for (const QString& typed : refused) {
            typeAmount(dialog, typed);
            EngineTest::click(dialog->submitButton());
            QCOMPARE(h.takeSnackTexts(), QStringList{T::amountRefused});
            QVERIFY2(dialog->isVisible(), qPrintable(typed));
        }
        QCOMPARE(h.standin().requestCount(u"/appointment/staff-earnings/a/pay"_qs), 0);
        EngineTest::click(dialog->cancelButton());
        QTRY_VERIFY(isClosedNow(tracked));
        QCOMPARE(h.standin().requestCount(u"/appointment/staff-earnings/a/pay"_qs), 0);
    }

    // Only bank accounts with money: the method starts as bank and offers
    // nothing else.
    void onlyBanksFunded()
    {
        PayoutHarness h;
        h.setBalance(u"/cashregister"_qs, h.box, 0);
        const QString bank = h.collection(u"/bank"_qs).records().at(1).value(u"_id"_qs).toString();
        h.setBalance(u"/bank"_qs, bank, 400000);
        StaffEarningsScreen* screen = h.openEarnings();
        StaffPayoutDialog* dialog = openPayoutOf(screen, 0);
        QVERIFY(dialog);
        QPointer tracked(dialog);
        QCOMPARE(dialog->method(), u"bank"_qs);
        QCOMPARE(entries(dialog->methodChoice()->box()), QStringList{T::bankMethod});
        QCOMPARE(dialog->accountChoice()->box()->accessibleName(), T::chooseBank);
        QCOMPARE(dialog->accountId(), bank);
        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY(isClosedNow(tracked));
        QCOMPARE(h.balance(u"/bank"_qs, bank), 100000.0);
    }

    // The account lists: a failure or no money anywhere is said, and no
    // dialog opens.
    void accountListsRefused_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("snack");
        QTest::newRow("bank list fails") << true << T::accountsFailed;
        QTest::newRow("nothing funded") << false << T::noFundedAccount;
    }
    void accountListsRefused()
    {
        QFETCH(bool, fail);
        QFETCH(QString, snack);
        PayoutHarness h;
        if (fail)
            h.standin().failNext(u"/bank"_qs, 1, 500);
        else
            h.setBalance(u"/cashregister"_qs, h.box, 0);
        StaffEarningsScreen* screen = h.openEarnings();
        EngineTest::click(payButton(screen, 0));
        QCOMPARE(h.waitForSnacks(), QStringList{snack});
        QTest::qWait(50);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<StaffPayoutDialog*>(top) || !top->isVisible());
    }
};

ZORVEL_TEST_MAIN(StaffPayoutsTest)
#include "tst_staff_payouts.moc"

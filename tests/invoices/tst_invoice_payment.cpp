// Paying an invoice from the workspace list against the stand-in: the
// checks and their messages (the cap at the remaining amount, a missing
// method or account, also while the account list loads, failed or is empty),
// the body for each method, one request per press (double press, Return,
// the no-internet retry) with its idempotency key, and what the books show
// afterwards: the account's balance and history, the customer's balance and
// the invoice's status in the list.
#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/net/api_error.h"
#include "invoices/invoice_list_panel.h"
#include "invoices/invoice_payment_dialog.h"
#include "core/net/idempotent_send.h"
#include "invoices/invoice_texts.h"
#include "money/accounts_resource.h"
#include "money/customers_resource.h"
#include "resources/list_gate.h"
#include "platform/fakes/fake_connectivity.h"
#include "sales/invoices_notifier.h"
#include "tests/resources/engine_test_support.h"
#include "core/util/list_query.h"
#include "core/util/number_format.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"
#include "widgets/net/no_internet_dialog.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace T = InvoiceTexts;
using namespace std::chrono_literals;

namespace {

// The harness over a stand-in of its own, straight or through a FaultProxy.
template <typename Base>
class PayHarnessOn : public Base {
public:
    template <typename... Args>
    explicit PayHarnessOn(Args... args) : Base(QSize(1024, 700), args...) {}

    StandinCollection& collection(const char* path)
    {
        return this->server->resources().collection(QLatin1String(path));
    }
    double stored(const char* path, const QString& id, const char* key)
    {
        return collection(path).find(id)->value(QLatin1String(key)).toDouble();
    }
    FakeConnectivity& connectivity() { return *this->net().app.fakes.connectivity; }

    // A pending invoice of a customer with nothing paid yet, as the list has it.
    SalesInvoice openInvoice()
    {
        const QList<QJsonObject> records = collection("/invoice").records();
        for (const QJsonObject& record : records) {
            if (record.value(QLatin1String("payment_status")).toString() == QLatin1String("pending")
                && record.value(QLatin1String("customer_id")).isObject()
                && record.value(QLatin1String("remaining_amount")).toDouble() > 10000)
                return SalesInvoice::fromJson(record);
        }
        qFatal("no open invoice in the seed");
    }

    InvoiceListPanel* showPanel()
    {
        auto& user = this->container().read(currentUserProvider);
        for (int i = 0; i < 300 && !user.state().hasData(); ++i)
            QTest::qWait(10);
        auto* panel = new InvoiceListPanel(this->container());
        this->navigator()->push(panel);
        QTest::qWait(1);
        for (int i = 0; i < 500 && this->container().read(InvoicesProvider).state().loading; ++i)
            QTest::qWait(10);
        return panel;
    }

    // The payment dialog of `invoice`, opened from the panel.
    InvoicePaymentPanelDialog* openDialog(InvoiceListPanel* panel, const SalesInvoice& invoice)
    {
        runDetached(panel->payInvoice(invoice), "test");
        return EngineTest::findDialog<InvoicePaymentPanelDialog>();
    }
};
using PayHarness = PayHarnessOn<StandinScreenHarness>;

QString paymentsPath(const SalesInvoice& invoice)
{
    return QStringLiteral("/invoice/") + invoice.id + QStringLiteral("/payments");
}

void setAmount(InvoicePaymentPanelDialog* dialog, const QString& text)
{
    QLineEdit* edit = dialog->amountField()->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TestInput::typeText(edit, text);
}

bool waitReady(InvoicePaymentPanelDialog* dialog)
{
    for (int i = 0; i < 300 && dialog->accounts() != InvoicePaymentPanelDialog::Accounts::ready; ++i)
        QTest::qWait(10);
    return dialog->accounts() == InvoicePaymentPanelDialog::Accounts::ready;
}

// The method, its first account and the amount, as the user fills them in;
// false when the accounts do not come.
bool fillIn(InvoicePaymentPanelDialog* dialog, const QString& method, const QString& amount)
{
    dialog->pickMethod(method);
    if (!waitReady(dialog))
        return false;
    dialog->pickAccount(dialog->accountChoice()->box()->itemData(0).toString());
    setAmount(dialog, amount);
    return true;
}

} // namespace

class InvoicePaymentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Opens with the whole remaining amount; that much is accepted, one
    // toman more is refused, 0 and a method or account left out too, each
    // with its message under its field, and nothing is sent.
    void checksBeforeSending()
    {
        PayHarness h;
        auto* panel = h.showPanel();
        const SalesInvoice invoice = h.openInvoice();
        auto* dialog = h.openDialog(panel, invoice);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), T::payTitle + invoiceDisplayNumber(invoice.invoiceNumber));
        QCOMPARE(dialog->amountField()->text(), groupedNumberFormat().format(invoice.remainingAmount));
        h.saveShot(QStringLiteral("invoice_payment_dialog"), dialog);

        dialog->submit();
        QCOMPARE(dialog->methodError()->text(), T::methodMissing);
        QVERIFY(dialog->methodError()->isVisible());

        dialog->pickMethod(QStringLiteral("bank"));
        QVERIFY(waitReady(dialog));
        QCOMPARE(dialog->accountChoice()->box()->count(), 3);
        dialog->submit();
        QVERIFY(!dialog->methodError()->isVisible());
        QCOMPARE(dialog->accountError()->text(), T::bankMissing);

        QVERIFY(EngineTest::chooseOption(dialog->accountChoice()->box(), dialog->accountChoice()->box()->itemText(0)));
        const qint64 remaining = invoice.remainingAmount.wholePart();
        setAmount(dialog, QString::number(remaining + 1));
        dialog->submit();
        QVERIFY(!dialog->accountError()->isVisible());
        QCOMPARE(dialog->amountField()->error(), T::amountAboveRemaining);
        setAmount(dialog, QStringLiteral("0"));
        dialog->submit();
        QCOMPARE(dialog->amountField()->error(), T::amountInvalid);
        setAmount(dialog, QStringLiteral("abc"));
        dialog->submit();
        QCOMPARE(dialog->amountField()->error(), T::amountInvalid);
        QCOMPARE(h.standin().requestCount(paymentsPath(invoice)), 0);

        // The whole remaining amount, typed in Persian digits, is accepted.
        setAmount(dialog, QLocale(QLocale::Persian).toString(remaining).remove(QLocale(QLocale::Persian).groupSeparator()));
        QPointer<InvoicePaymentPanelDialog> alive(dialog);
        dialog->submit();
        QTRY_COMPARE(h.standin().requestCount(paymentsPath(invoice)), 1);
        QTRY_VERIFY(!alive);
        QCOMPARE(h.standin().requests(paymentsPath(invoice)).last().json().value("amount").toDouble(), double(remaining));
        QCOMPARE(h.collection("/invoice").find(invoice.id)->value("payment_status").toString(), QStringLiteral("paid"));
    }

    // While the account list loads, after it failed, or when it is empty, a
    // press says the account is missing and sends nothing.
    void noAccountSendsNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("loading") << "loading";
        QTest::newRow("failed") << "failed";
        QTest::newRow("empty") << "empty";
    }
    void noAccountSendsNothing()
    {
        QFETCH(QString, situation);
        PayHarness h;
        auto* panel = h.showPanel();
        const SalesInvoice invoice = h.openInvoice();
        if (situation == QLatin1String("loading"))
            h.standin().delayNext(QStringLiteral("/cashregister"), 1, 3000ms);
        else if (situation == QLatin1String("failed"))
            h.standin().failNext(QStringLiteral("/cashregister"), 1, 500, QJsonObject{{"message", "خرابی"}});
        else
            h.collection("/cashregister").clear();
        // The list is fetched anew (the panel's own watch asks at once).
        h.container().invalidate(cashBoxesProvider);
        auto* dialog = h.openDialog(panel, invoice);
        QVERIFY(dialog);
        dialog->pickMethod(QStringLiteral("cash"));
        if (situation == QLatin1String("failed")) {
            QTRY_COMPARE(dialog->accounts(), InvoicePaymentPanelDialog::Accounts::failed);
            QVERIFY(dialog->accountMessage()->text().startsWith(T::errorPrefix));
        } else if (situation == QLatin1String("empty")) {
            QVERIFY(waitReady(dialog));
            QCOMPARE(dialog->accountChoice()->box()->count(), 0);
        } else {
            QCOMPARE(dialog->accounts(), InvoicePaymentPanelDialog::Accounts::loading);
        }
        dialog->submit();
        QCOMPARE(dialog->accountError()->text(), T::cashBoxMissing);
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(paymentsPath(invoice)), 0);
        dialog->reject();
    }

    // Bank first, then cash: the body carries the cash box only.
    void switchingMethodClearsTheAccount()
    {
        PayHarness h;
        auto* panel = h.showPanel();
        const SalesInvoice invoice = h.openInvoice();
        auto* dialog = h.openDialog(panel, invoice);
        QVERIFY(dialog);
        dialog->pickMethod(QStringLiteral("bank"));
        QVERIFY(waitReady(dialog));
        dialog->pickAccount(dialog->accountChoice()->box()->itemData(0).toString());
        QVERIFY(EngineTest::chooseOption(dialog->methodChoice()->box(), T::cash));
        QVERIFY(waitReady(dialog));
        QCOMPARE(dialog->accountChoice()->box()->currentIndex(), -1);
        const QString cashBox = dialog->accountChoice()->box()->itemData(1).toString();
        dialog->pickAccount(cashBox);
        setAmount(dialog, QStringLiteral("5,000"));
        dialog->submit();
        QTRY_COMPARE(h.standin().requestCount(paymentsPath(invoice)), 1);
        const QJsonObject body = h.standin().requests(paymentsPath(invoice)).last().json();
        QCOMPARE(body, (QJsonObject{{"payment_method", "cash"},
                                    {"amount", 5000},
                                    {"method_details", QJsonObject{{"cashregister_id", cashBox}}}}));
    }

    // One request a press, each with a key of its own: a failed press, then a
    // double press and Return while the answer is on its way.
    void onePressOneRequest()
    {
        PayHarness h;
        auto* panel = h.showPanel();
        const SalesInvoice invoice = h.openInvoice();
        auto* dialog = h.openDialog(panel, invoice);
        QVERIFY(dialog);
        QVERIFY(fillIn(dialog, QStringLiteral("bank"), QStringLiteral("1000")));
        // A press that fails leaves the dialog open with its entries.
        h.standin().failNext(paymentsPath(invoice), 1, 500, QJsonObject{{"message", "خطای سرور"}});
        EngineTest::click(dialog->submitButton());
        QTRY_COMPARE(h.standin().requestCount(paymentsPath(invoice)), 1);
        QTRY_VERIFY(!dialog->guard()->isBusy());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->amountField()->text(), QStringLiteral("1,000"));
        const QByteArray firstKey = h.standin().requests(paymentsPath(invoice)).last().header("Idempotency-Key");
        QVERIFY(!firstKey.isEmpty());

        // A double press and Return while the answer is on its way: one request.
        h.standin().delayNext(paymentsPath(invoice), 1, 400ms);
        QPointer<InvoicePaymentPanelDialog> alive(dialog);
        EngineTest::click(dialog->submitButton());
        EngineTest::click(dialog->submitButton());
        QTest::keyClick(dialog->amountField()->edit(), Qt::Key_Return);
        QTRY_VERIFY(!alive);
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(paymentsPath(invoice)), 2);
        QVERIFY(h.standin().requests(paymentsPath(invoice)).last().header("Idempotency-Key") != firstKey);
    }

    // The answer of a payment the server recorded is lost: the dialog says
    // it may have been recorded, fetches the balances again and stays with
    // its entries; the next press sends the same key and the invoice is paid
    // once.
    void lostAnswerPaysOnce()
    {
        PayHarnessOn<ProxiedScreenHarness> h(1500ms);
        auto* panel = h.showPanel();
        const SalesInvoice invoice = h.openInvoice();
        const double paidBefore = h.stored("/invoice", invoice.id, "paid_amount");
        auto* dialog = h.openDialog(panel, invoice);
        QVERIFY(dialog);
        QVERIFY(fillIn(dialog, QStringLiteral("bank"), QStringLiteral("1000")));
        const QString path = paymentsPath(invoice);
        h.faults().failNext(path, 1, FaultProxy::Fault::dropAnswer);
        h.takeSnackTexts();
        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY_WITH_TIMEOUT(h.faults().faultsApplied() == 1 && !dialog->guard()->isBusy(), 5000);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->guard()->outcomeUnknown());
        QStringList snacks;
        QTRY_VERIFY((snacks += h.takeSnackTexts()).contains(ApiTexts::outcomeUnknown));
        auto* notice = dialog->findChild<QLabel*>(QStringLiteral("moneyOutcomeNotice"));
        QVERIFY(notice && notice->isVisibleTo(dialog));
        h.saveShot(QStringLiteral("invoice_payment_unknown"), dialog);

        // The account list is fetched again; the choice stays.
        QTRY_COMPARE(dialog->accounts(), InvoicePaymentPanelDialog::Accounts::ready);
        QPointer<InvoicePaymentPanelDialog> alive(dialog);
        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 5000);
        const QList<StandinRecord> sent = h.standin().requests(path);
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        QCOMPARE(h.stored("/invoice", invoice.id, "paid_amount"), paidBefore + 1000);
    }

    // Offline, the press opens the notice; a second press does nothing; the
    // notice's retry pays once when the connection is back.
    void offlineRetryPaysOnce()
    {
        PayHarness h;
        auto* panel = h.showPanel();
        const SalesInvoice invoice = h.openInvoice();
        auto* dialog = h.openDialog(panel, invoice);
        QVERIFY(dialog);
        QVERIFY(fillIn(dialog, QStringLiteral("cash"), QStringLiteral("2000")));
        h.connectivity().setOffline();
        QPointer<InvoicePaymentPanelDialog> alive(dialog);
        dialog->submit();
        QPointer<NoInternetDialog> notice = EngineTest::findDialog<NoInternetDialog>();
        QVERIFY(notice);
        QVERIFY(dialog->guard()->isBusy());
        dialog->submit();
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(paymentsPath(invoice)), 0);
        h.connectivity().setOnline();
        QTRY_COMPARE(h.standin().requestCount(paymentsPath(invoice)), 1);
        QTRY_VERIFY(!alive);
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(paymentsPath(invoice)), 1);
        QVERIFY(!h.standin().requests(paymentsPath(invoice)).last().header("Idempotency-Key").isEmpty());
    }

    // A part paid from a bank: the bank's balance and history, the
    // customer's balance, the invoice's status in the list, and the bank
    // list fetched again without a manual refresh.
    void booksFollowAPayment()
    {
        PayHarness h;
        auto* panel = h.showPanel();
        const SalesInvoice invoice = h.openInvoice();
        const QString customerId = *invoice.customerId;
        const double customerBefore = h.stored("/customer", customerId, "balance");
        auto banks = h.container().get(bankAccountsProvider, ListQuery(1, 10, QString(), std::nullopt, true, {}));
        QTRY_VERIFY(banks->state().hasData());
        const QString bankId = banks->state().value()->data().first().id;
        const double bankBefore = h.stored("/bank", bankId, "final_balance");
        const int bankLoads = h.standin().requestCount(QStringLiteral("/bank"));
        // An open customer list (it follows its provider, as the panels do).
        QObject context;
        PreloadWatch<CustomerRecord> customers(h.container(), customersProvider,
                                               ListQuery(1, 10, QString(), std::nullopt, true, {}), &context, [] {});
        customers.start();
        QTRY_VERIFY(customers.state().hasData());
        const int customerLoads = h.standin().requestCount(QStringLiteral("/customer"));

        auto* dialog = h.openDialog(panel, invoice);
        QVERIFY(dialog);
        dialog->pickMethod(QStringLiteral("bank"));
        QVERIFY(waitReady(dialog));
        dialog->pickAccount(bankId);
        setAmount(dialog, QStringLiteral("7000"));
        QPointer<InvoicePaymentPanelDialog> alive(dialog);
        dialog->submit();
        QTRY_VERIFY(!alive);

        QCOMPARE(h.stored("/bank", bankId, "final_balance"), bankBefore + 7000);
        QCOMPARE(h.stored("/customer", customerId, "balance"), customerBefore - 7000);
        const QList<QJsonObject> history = h.standin().module<StandinMoney>()->transactions(StandinMoney::Account::bank, bankId);
        QCOMPARE(history.first().value("action").toString(), QStringLiteral("deposit"));
        QCOMPARE(history.first().value("amount").toDouble(), 7000.0);
        // The balance still adds up with the history.
        double sum = h.stored("/bank", bankId, "balance");
        for (const QJsonObject& row : history)
            sum += (row.value("action").toString() == QLatin1String("deposit") ? 1 : -1) * row.value("amount").toDouble();
        QCOMPARE(sum, h.stored("/bank", bankId, "final_balance"));

        QTRY_VERIFY(h.standin().requestCount(QStringLiteral("/bank")) > bankLoads);
        QTRY_VERIFY(h.standin().requestCount(QStringLiteral("/customer")) > customerLoads);
        QTRY_VERIFY(!h.container().read(InvoicesProvider).state().loading);
        const auto row = std::find_if(panel->shownRows().cbegin(), panel->shownRows().cend(),
                                      [&invoice](const SalesInvoice& i) { return i.id == invoice.id; });
        if (row != panel->shownRows().cend()) {
            QCOMPARE(row->paymentStatus, QStringLiteral("partial"));
            QCOMPARE(row->remainingAmount, invoice.remainingAmount - Decimal::fromInteger(7000));
        }
        QCOMPARE(h.collection("/invoice").find(invoice.id)->value("payment_status").toString(), QStringLiteral("partial"));
    }

    // The stand-in answers a repeated key with the first answer and moves nothing.
    void standinKeepsTheKey()
    {
        PayHarness h;
        const SalesInvoice invoice = h.openInvoice();
        const QString cashBox = h.collection("/cashregister").records().first().value("_id").toString();
        const double before = h.stored("/cashregister", cashBox, "final_balance");
        const QJsonObject body = invoicePaymentBody(QStringLiteral("cash"), cashBox, Decimal::fromInteger(1500));
        InvoiceRepository& repository = h.container().read(InvoiceRepositoryProvider);
        const QString key = QString::fromLatin1(newIdempotencyKey());
        const SalesInvoice first = TestAsync::await(repository.addPaymentRequest(invoice.id, body, key));
        const SalesInvoice again = TestAsync::await(repository.addPaymentRequest(invoice.id, body, key));
        QCOMPARE(again, first);
        QCOMPARE(h.stored("/cashregister", cashBox, "final_balance"), before + 1500);
        QCOMPARE(first.paidAmount, Decimal::fromInteger(1500));
    }
};

ZORVEL_TEST_MAIN(InvoicePaymentTest)
#include "tst_invoice_payment.moc"

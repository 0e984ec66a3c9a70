// One press moves money once, whatever the network does: every money form
// sends its request through a proxy that drops the answer after the server
// handled it, cuts the connection in the middle of the body, or holds the
// request past the client's time-out. The form says the outcome is unknown,
// fetches the balances again and a second press (same key) finishes the
// press; the books show one movement.
#include "core/net/api_error.h"
#include "core/net/idempotent_send.h"
#include "money/account_move_form.h"
#include "money/account_withdraw.h"
#include "money/bank_transfer.h"
#include "money/cash_to_bank.h"
#include "money/customer_money_form.h"
#include "money/customer_pay.h"
#include "money/customer_receive.h"
#include "money/accounts_resource.h"
#include "money/money_feature.h"
#include "money/money_form_kit.h"
#include "money/money_records.h"
#include "shell/app/feature_registry.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

using Fault = FaultProxy::Fault;
using namespace std::chrono_literals;

namespace {

// The client gives up after 700 ms; a held request reaches the server after
// 1.5 s (the same order of events as a 10 s hold against a 12 s time-out
// that ran out earlier, without the wait).
constexpr auto kTimeout = 700ms;
constexpr auto kHold = 1500ms;

enum class Form { transfer, deposit, withdrawal, pay, receive };

class OnceHarness : public ProxiedScreenHarness {
public:
    OnceHarness() : ProxiedScreenHarness(QSize(1024, 700), kTimeout)
    {
        FeatureRegistry::instance().applyRoutes(routes());
        faults().setDelay(kHold);
        // Money enough in the first accounts for every form.
        for (const QString& path : {u"/bank"_qs, u"/cashregister"_qs}) {
            QJsonObject first = record(path, 0);
            first.insert(u"final_balance"_qs, 500000);
            collection(path).replace(first);
        }
    }
    StandinCollection& collection(const QString& path) { return server->resources().collection(path); }
    QJsonObject record(const QString& path, int index) { return collection(path).records().at(index); }
    double number(const QString& path, const QString& id, const char* key)
    {
        return collection(path).find(id)->value(QLatin1String(key)).toDouble();
    }
};

// An open money form with its amount (and accounts) chosen.
struct OpenForm {
    QPointer<QDialog> dialog;
    QWidget* form = nullptr;
    MoneySendGuard* guard = nullptr;
    QPushButton* submit = nullptr;
    QString path;                          // the request's path
    std::function<double()> figure;        // what the movement changes in the books
    double change = 0;                     // by how much, once
};

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TestInput::typeText(edit, text);
}

bool waitUntil(const std::function<bool()>& ready)
{
    for (int i = 0; i < 300 && !ready(); ++i)
        QTest::qWait(10);
    return ready();
}

OpenForm openAccountForm(OnceHarness& h, AccountMoveDialog* dialog, QString path, std::function<double()> figure,
                         double change, bool chooseDestination)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    AccountMoveForm* form = dialog->form();
    if (!waitUntil([form] { return form->shown() == AccountMoveForm::Shown::form; }))
        return {};
    typeInto(form->amountField()->edit(), u"1000"_qs);
    if (chooseDestination) {
        QComboBox* box = form->destinationChoice()->box();
        box->setCurrentIndex(0);
        Q_EMIT box->activated(0);
    }
    Q_UNUSED(h);
    return {dialog, form, form->guard(), form->submitButton(), path, std::move(figure), change};
}

OpenForm openCustomerForm(OnceHarness& h, CustomerMoneyDialog* dialog, QString path, std::function<double()> figure,
                          double change)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    CustomerMoneyForm* form = dialog->form();
    if (!waitUntil([form] { return form->shown() == CustomerMoneyForm::Shown::form; }))
        return {};
    typeInto(form->amountField()->edit(), u"1000"_qs);
    form->pickMethod(u"bank"_qs);
    if (!waitUntil([form] { return form->bankChoice()->box()->count() > 0; }))
        return {};
    form->pickAccount(form->bankChoice()->box()->itemData(0).toString());
    Q_UNUSED(h);
    return {dialog, form, form->guard(), form->submitButton(), path, std::move(figure), change};
}

OpenForm openForm(OnceHarness& h, Form kind)
{
    const BankAccountRecord bank = BankAccountRecord::fromJson(h.record(u"/bank"_qs, 0));
    const CashBoxRecord box = CashBoxRecord::fromJson(h.record(u"/cashregister"_qs, 0));
    const CustomerRecord customer = CustomerRecord::fromJson(h.record(u"/customer"_qs, 1));
    const auto balance = [&h](QString path, QString id, const char* key = "final_balance") {
        return [&h, path, id, key] { return h.number(path, id, key); };
    };
    switch (kind) {
    case Form::transfer:
        return openAccountForm(h, new BankTransferDialog(h.container(), bank, h.window()), u"/bank/transfer"_qs,
                               balance(u"/bank"_qs, bank.id), -1000, false);
    case Form::deposit:
        return openAccountForm(h, new CashToBankDialog(h.container(), box, h.window()),
                               u"/cashregister/deposit-to-bank"_qs, balance(u"/cashregister"_qs, box.id), -1000, true);
    case Form::withdrawal:
        return openAccountForm(h, new BankWithdrawDialog(h.container(), bank, h.window()), u"/bank/withdraw"_qs,
                               balance(u"/bank"_qs, bank.id), -1000, false);
    case Form::pay:
        return openCustomerForm(h, new PayToCustomerDialog(h.container(), customer, h.window()),
                                u"/customer/"_qs + customer.id + u"/pay"_qs,
                                balance(u"/customer"_qs, customer.id, "balance"), 1000);
    case Form::receive:
        return openCustomerForm(h, new ReceiveFromCustomerDialog(h.container(), customer, h.window()),
                                u"/customer/"_qs + customer.id + u"/receive"_qs,
                                balance(u"/customer"_qs, customer.id, "balance"), -1000);
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(FaultProxy::Fault)

class MoneyOnceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerMoneyFeature(FeatureRegistry::instance()); }

    void onePressMovesOnce_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<Fault>("fault");
        const QList<std::pair<const char*, Form>> forms{{"transfer", Form::transfer},
                                                        {"deposit", Form::deposit},
                                                        {"withdrawal", Form::withdrawal},
                                                        {"customer pay", Form::pay},
                                                        {"customer receive", Form::receive}};
        const QList<std::pair<const char*, Fault>> faults{
            {"answer dropped", Fault::dropAnswer}, {"cut mid-body", Fault::cutBody}, {"held", Fault::delay}};
        for (const auto& [formName, form] : forms)
            for (const auto& [faultName, fault] : faults)
                QTest::addRow("%s, %s", formName, faultName) << form << fault;
    }

    void onePressMovesOnce()
    {
        QFETCH(Form, form);
        QFETCH(Fault, fault);
        OnceHarness h;
        OpenForm open = openForm(h, form);
        QVERIFY(open.dialog);
        const double before = open.figure();
        const auto banks = h.container().get(bankAccountsProvider, accountChoiceQuery());
        h.faults().failNext(open.path, 1, fault);
        h.takeSnackTexts();

        EngineTest::click(open.submit);
        QVERIFY(open.guard->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!open.guard->isBusy(), 5000);
        // No answer: the outcome is unknown, the form says so and stays open
        // with its values, and the balances are fetched again.
        QVERIFY(open.dialog);
        QVERIFY(open.guard->outcomeUnknown());
        const QByteArray key = open.guard->pressKey();
        QCOMPARE(key.size(), 32);
        auto* notice = open.form->findChild<QLabel*>(u"moneyOutcomeNotice"_qs);
        QVERIFY(notice && notice->isVisibleTo(open.dialog));
        QCOMPARE(notice->text(), ApiTexts::outcomeUnknownNotice);
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{ApiTexts::outcomeUnknown});
        QVERIFY(h.container().get(bankAccountsProvider, accountChoiceQuery()) != banks);
        // The network stack did not send it again by itself.
        QVERIFY(h.standin().requestCount(open.path) <= 1);

        // The second press sends the same key; the press ends.
        EngineTest::click(open.submit);
        QTRY_VERIFY_WITH_TIMEOUT(!open.dialog, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(h.faults().pending(), 0, 5000);
        QTest::qWait(50);
        const QList<StandinRecord> received = h.standin().requests(open.path);
        QVERIFY(!received.isEmpty());
        for (const StandinRecord& request : received)
            QCOMPARE(request.header("Idempotency-Key"), key);
        QCOMPARE(open.figure(), before + open.change);
        // Both reached the server (the cut one without its whole body).
        QCOMPARE(received.size(), 2);
        if (fault == Fault::cutBody)
            QVERIFY(received[0].body.size() < received[1].body.size());
        QCOMPARE(h.faults().faultsApplied(), 1);
    }

    // After an unknown outcome the user changes the amount: that is a new
    // request with a new key (the kept key belongs to the old values).
    void changedValuesGetANewKey()
    {
        OnceHarness h;
        OpenForm open = openForm(h, Form::withdrawal);
        QVERIFY(open.dialog);
        const double before = open.figure();
        h.faults().failNext(open.path, 1, Fault::cutBody);
        EngineTest::click(open.submit);
        QTRY_VERIFY_WITH_TIMEOUT(!open.guard->isBusy(), 5000);
        QVERIFY(open.guard->outcomeUnknown());
        const QByteArray first = open.guard->pressKey();
        typeInto(qobject_cast<AccountMoveForm*>(open.form)->amountField()->edit(), u"2000"_qs);
        EngineTest::click(open.submit);
        QTRY_VERIFY_WITH_TIMEOUT(!open.dialog, 5000);
        const QList<StandinRecord> received = h.standin().requests(open.path);
        QCOMPARE(received.size(), 2);   // the cut one and the changed one
        QCOMPARE(received.first().header("Idempotency-Key"), first);
        QVERIFY(received.last().header("Idempotency-Key") != first);
        QCOMPARE(open.figure(), before - 2000);
    }
};

ZORVEL_TEST_MAIN(MoneyOnceTest)
#include "tst_money_once.moc"

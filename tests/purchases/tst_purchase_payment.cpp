// Paying a supplier from the purchase tab against the stand-in: two partial
// payments out of one bank account (its balance and history show both, the
// purchase is paid), the purchase's wording and the cap at what it still
// owes, no account chosen (list loading, failed or empty) sends nothing, one
// press sends one payment, and the stand-in refuses more than the account holds.
#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "invoices/invoice_texts.h"
#include "money/accounts_resource.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_list_panel.h"
#include "purchases/purchase_view_dialog.h"
#include "purchases/purchase_payment_dialog.h"
#include "purchases/purchase_texts.h"
#include "tests/purchases/purchase_screen_support.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <cmath>

namespace T = PurchaseEditorTexts;
namespace IT = InvoiceTexts;
using namespace std::chrono_literals;

namespace {

class PayHarness : public StandinScreenHarness {
public:
    PayHarness() : StandinScreenHarness(QSize(1024, 700)) {}

    StandinCollection& collection(const QString& path) { return standin().resources().collection(path); }
    // The id must exist in the collection, because the result of find is used without a check. A
    // missing key reads as 0, so a comparison with 0.0 holds for an absent amount as well as for a
    // stored zero.
    double stored(const QString& path, const QString& id, const char* key)
    {
        return collection(path).find(id)->value(QLatin1String(key)).toDouble();
    }

    // An open purchase with nothing paid, as the stand-in holds it.
    QJsonObject openPurchase()
    {
        // More than 10000 leaves room for the small payments of 1000 and 501 used below. The
        // amount must be whole because paidInTwoParts casts it to qint64: 20000.5 would become
        // 20000 and the two parts would leave 0.5 owing. The record is returned as a copy, so it
        // keeps the amounts from before any payment.
        for (const QJsonObject& p : collection("/purchaseinvoice").records())
            if (p.value("payment_status").toString() == "pending" && p.value("remaining_amount").toDouble() > 10000
                && std::floor(p.value("remaining_amount").toDouble()) == p.value("remaining_amount").toDouble())
                return p;
        // qFatal ends the whole test program, so no return is needed here and callers need not
        // test for an empty object.
        qFatal("no open purchase in the seed");
    }

    PurchaseInvoiceListPanel* showTab()
    {
        auto* panel = new PurchaseInvoiceListPanel(container());
        navigator()->push(panel);
        // Turns the event loop before the first look at the loading flag, so work queued by the
        // push can run first.
        QTest::qWait(1);
        // Waits in steps of 10 ms, about 5 seconds at most. The panel is returned even when the
        // list is still loading by then.
        for (int i = 0; i < 500 && container().read(PurchaseInvoicesProvider).state().loading; ++i)
            QTest::qWait(10);
        return panel;
    }

    PurchasePaymentPanelDialog* openDialog(QWidget* panel, const QString& id)
    {
        // The tests check the returned pointer with QVERIFY before they use it, since it can be
        // null.
        return TestAsync::await(openPurchasePayment(panel, &container(), id)).data();
    }
};

QString paymentsPath(const QString& id)
{
    return QStringLiteral("/purchaseinvoice/") + id + QStringLiteral("/payments");
}

void setAmount(InvoicePaymentPanelDialog* dialog, const QString& text)
{
    // The dialog opens with the remaining amount already filled in. Selecting it and pressing
    // Backspace clears it first, so the typed digits replace that amount instead of joining it.
    QLineEdit* edit = dialog->amountField()->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TestInput::typeText(edit, text);
}

using PurchaseScreens::waitReady;

} // namespace

// Each test builds its own PayHarness and picks its purchase from it, so balances are set within
// the test that needs them.
class PurchasePaymentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Half, then the rest, out of one bank account: the account's balance is
    // down by both, its history has both withdrawals naming the purchase,
    // and the purchase is paid.
    void paidInTwoParts()
    {
        PayHarness h;
        auto* panel = h.showTab();
        const QJsonObject purchase = h.openPurchase();
        const QString id = purchase.value("_id").toString();
        const qint64 remaining = qint64(purchase.value("remaining_amount").toDouble());
        // Integer division, with the second payment taking whatever is left: 20001 is paid as
        // 10000 and then 10001. The parts add up to the remaining amount for odd values too.
        const qint64 first = remaining / 2;

        auto* dialog = h.openDialog(panel, id);
        QVERIFY(dialog);
        // Only the part after the last hyphen belongs in the title, so PUR-1403-0007 would show as
        // 0007.
        QCOMPARE(dialog->titleLabel()->text(),
                 T::payTitle + purchase.value("purchase_invoice_number").toString().section(u'-', -1));
        QCOMPARE(dialog->amountField()->text(), groupedNumberFormat().format(remaining));
        dialog->pickMethod(QStringLiteral("bank"));
        QVERIFY(waitReady(dialog));
        const QString bankId = dialog->accountChoice()->box()->itemData(0).toString();
        QVERIFY(EngineTest::chooseOption(dialog->accountChoice()->box(), dialog->accountChoice()->box()->itemText(0)));
        // Three times the debt covers both payments, so a refusal for lack of money can't disturb
        // this test. The lambda changes a copy of the whole record, because replace takes a full
        // record and the other keys have to survive.
        h.collection("/bank").replace([&] {
            QJsonObject bank = *h.collection("/bank").find(bankId);
            bank.insert("final_balance", double(remaining) * 3);
            return bank;
        }());
        const double balance = h.stored("/bank", bankId, "final_balance");
        // One above the debt is the smallest whole amount over the cap. The error is read right
        // after submit with no wait, so it has to come from the dialog itself, which stays open
        // for the valid amount that follows.
        setAmount(dialog, QString::number(remaining + 1));
        dialog->submit();
        QCOMPARE(dialog->amountField()->error(), T::amountAboveRemaining);
        setAmount(dialog, QString::number(first));
        h.saveShot(QStringLiteral("purchase_payment_dialog"), dialog);
        // The QPointer turns null once the dialog is destroyed, and that is the signal that the
        // payment went through. The raw pointer must not be used after that wait until it is
        // assigned again.
        QPointer<PurchasePaymentPanelDialog> alive(dialog);
        dialog->submit();
        QTRY_VERIFY(!alive);
        QCOMPARE(h.stored("/purchaseinvoice", id, "paid_amount"), double(first));
        QCOMPARE(h.collection("/purchaseinvoice").find(id)->value("payment_status").toString(), QStringLiteral("partial"));

        dialog = h.openDialog(panel, id);
        QVERIFY(dialog);
        // The second dialog must offer what is left after the first payment. The test leaves that
        // amount untouched, so the next submit pays exactly the rest.
        QCOMPARE(dialog->amountField()->text(), groupedNumberFormat().format(remaining - first));
        dialog->pickMethod(QStringLiteral("bank"));
        QVERIFY(waitReady(dialog));
        dialog->pickAccount(bankId);
        // The guard is null from the first dialog; without pointing it at the new one the wait
        // below would pass at once.
        alive = dialog;
        dialog->submit();
        QTRY_VERIFY(!alive);

        QCOMPARE(h.stored("/bank", bankId, "final_balance"), balance - double(remaining));
        QCOMPARE(h.collection("/purchaseinvoice").find(id)->value("payment_status").toString(), QStringLiteral("paid"));
        QCOMPARE(h.stored("/purchaseinvoice", id, "remaining_amount"), 0.0);
        // The history is newest first: index 0 is the second payment and index 1 the first. At
        // least two entries are asked for, not exactly two, so earlier entries of the account do
        // no harm.
        const QList<QJsonObject> history = h.standin().module<StandinMoney>()->transactions(StandinMoney::Account::bank, bankId);
        QVERIFY(history.size() >= 2);
        const QString number = purchase.value("purchase_invoice_number").toString();
        QCOMPARE(history.at(0).value("action").toString(), QStringLiteral("withdrawal"));
        QCOMPARE(history.at(0).value("amount").toDouble(), double(remaining - first));
        QCOMPARE(history.at(1).value("amount").toDouble(), double(first));
        QVERIFY(history.at(0).value("description").toString().contains(number));
        QVERIFY(history.at(1).value("description").toString().contains(number));
        // The client reads the same history.
        QJsonArray rows;
        // A failed request throws out of await. Catching it here turns it into a test failure with
        // its own message.
        try {
            const ApiResponse answer = TestAsync::await(h.net().client().get(QStringLiteral("/bank/") + bankId + QStringLiteral("/transactions")));
            rows = answer.body.toObject().value("data").toArray();
        } catch (...) {
            QFAIL("the history did not load");
        }
        QVERIFY(rows.size() >= 2);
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
        auto* panel = h.showTab();
        const QString id = h.openPurchase().value("_id").toString();
        // The delay, failure or empty collection has to be in place before the list is invalidated
        // and the dialog opened, so that it meets the next load. The 3 second delay far outlasts
        // the press and the 50 ms wait below.
        if (situation == QLatin1String("loading"))
            h.standin().delayNext(QStringLiteral("/cashregister"), 1, 3000ms);
        else if (situation == QLatin1String("failed"))
            h.standin().failNext(QStringLiteral("/cashregister"), 1, 500, QJsonObject{{"message", "خرابی"}});
        else
            h.collection("/cashregister").clear();
        // Makes the cash boxes load again; a list read earlier would hide the prepared situation.
        h.container().invalidate(cashBoxesProvider);
        auto* dialog = h.openDialog(panel, id);
        QVERIFY(dialog);
        dialog->pickMethod(QStringLiteral("cash"));
        // A failure and an empty answer arrive later, so both are waited for. The loading state is
        // compared at once, while the delayed answer is still out.
        if (situation == QLatin1String("failed"))
            QTRY_COMPARE(dialog->accounts(), InvoicePaymentPanelDialog::Accounts::failed);
        else if (situation == QLatin1String("empty"))
            QVERIFY(waitReady(dialog));
        else
            QCOMPARE(dialog->accounts(), InvoicePaymentPanelDialog::Accounts::loading);
        dialog->submit();
        QCOMPARE(dialog->accountError()->text(), IT::cashBoxMissing);
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(paymentsPath(id)), 0);
        dialog->reject();
    }

    // Two presses and Return while the first payment waits: one payment.
    void doublePressPaysOnce()
    {
        PayHarness h;
        auto* panel = h.showTab();
        const QJsonObject purchase = h.openPurchase();
        const QString id = purchase.value("_id").toString();
        auto* dialog = h.openDialog(panel, id);
        QVERIFY(dialog);
        dialog->pickMethod(QStringLiteral("cash"));
        QVERIFY(waitReady(dialog));
        const QString boxId = dialog->accountChoice()->box()->itemData(0).toString();
        dialog->pickAccount(boxId);
        // The balance is twice the purchase's total, so it would cover a second payment of 1000 as
        // well. Only the guard against repeated presses can keep the count at one.
        QJsonObject box = *h.collection("/cashregister").find(boxId);
        box.insert("final_balance", purchase.value("total").toDouble() * 2);
        h.collection("/cashregister").replace(box);
        setAmount(dialog, QStringLiteral("1000"));
        // Holds the first answer for 400 ms, so the second submit and the Return key both land
        // while that payment is still under way.
        h.standin().delayNext(paymentsPath(id), 1, 400ms);
        QPointer<PurchasePaymentPanelDialog> alive(dialog);
        dialog->submit();
        dialog->submit();
        QTest::keyClick(dialog->amountField()->edit(), Qt::Key_Return);
        QTRY_VERIFY(!alive);
        // Leaves time for a late second request to show up in the count.
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(paymentsPath(id)), 1);
        QCOMPARE(h.stored("/purchaseinvoice", id, "paid_amount"), 1000.0);
        QCOMPARE(h.stored("/cashregister", boxId, "final_balance"), purchase.value("total").toDouble() * 2 - 1000);
    }

    // More than the account holds: refused, nothing moves, the dialog stays
    // with what was entered; more than the purchase owes is refused too.
    void standinRefusesWhatCannotBePaid()
    {
        PayHarness h;
        auto* panel = h.showTab();
        const QJsonObject purchase = h.openPurchase();
        const QString id = purchase.value("_id").toString();
        auto* dialog = h.openDialog(panel, id);
        QVERIFY(dialog);
        dialog->pickMethod(QStringLiteral("bank"));
        QVERIFY(waitReady(dialog));
        const QString bankId = dialog->accountChoice()->box()->itemData(0).toString();
        dialog->pickAccount(bankId);
        QJsonObject bank = *h.collection("/bank").find(bankId);
        bank.insert("final_balance", 500.0);
        h.collection("/bank").replace(bank);
        setAmount(dialog, QStringLiteral("501"));
        dialog->submit();
        QTRY_COMPARE(h.standin().requestCount(paymentsPath(id)), 1);
        // The request count rises before the answer is handled. Waiting for the error in the
        // list's state makes sure the refusal has arrived before the dialog is checked for staying
        // open.
        QTRY_VERIFY(h.container().read(PurchaseInvoicesProvider).state().error.has_value());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->amountField()->text(), QStringLiteral("501"));
        QCOMPARE(h.stored("/bank", bankId, "final_balance"), 500.0);
        QCOMPARE(h.stored("/purchaseinvoice", id, "paid_amount"), 0.0);

        // Past the remaining amount, straight to the server.
        bank.insert("final_balance", 1e12);
        h.collection("/bank").replace(bank);
        QJsonObject body{{"payment_method", "bank"},
                         {"amount", purchase.value("remaining_amount").toDouble() + 1},
                         {"method_details", QJsonObject{{"bank_id", bankId}}}};
        bool refused = false;
        try {
            TestAsync::await(PurchaseInvoiceListController(h.container()).addPayment(id, body));
        } catch (...) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(h.stored("/purchaseinvoice", id, "paid_amount"), 0.0);
        dialog->reject();
    }
};

// Supplies the program's entry point. The moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
ZORVEL_TEST_MAIN(PurchasePaymentTest)
#include "tst_purchase_payment.moc"

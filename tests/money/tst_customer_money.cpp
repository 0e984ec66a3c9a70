// Paying and receiving from customers against the stand-in: the request
// bodies, the caps and the offered accounts, the over-debt warning and
// question, one request per press, the lists, balances and payments list
// after a movement, and the payments list's filter and pager.
#include "core/util/number_format.h"
#include "money/accounts_resource.h"
#include "money/customer_pay.h"
#include "money/customer_payments.h"
#include "money/customer_receive.h"
#include "money/customers_resource.h"
#include "money/money_feature.h"
#include "money/money_form_kit.h"
#include "money/money_form_texts.h"
#include "shell/app/feature_registry.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

namespace C = CustomerMoneyTexts;

namespace {

// Gives each test the money screens' routes along with direct access to the stored records. The
// routes come from the registry that initTestCase() fills, so that has to run before the first
// harness is built.
class CustomerHarness : public StandinScreenHarness {
public:
    CustomerHarness() : StandinScreenHarness(QSize(1024, 700)) { FeatureRegistry::instance().applyRoutes(routes()); }

    StandinCollection& collection(const QString& path) { return server->resources().collection(path); }
    QJsonObject record(const QString& path, int index) { return collection(path).records().at(index); }
    // Copies the stored record, changes one key and puts it back whole, so the other fields stay.
    // It has to be called before the screen or form that should see the value fetches its data.
    void set(const QString& path, const QString& id, const char* key, const QJsonValue& value)
    {
        QJsonObject stored = *collection(path).find(id);
        stored.insert(QLatin1String(key), value);
        collection(path).replace(stored);
    }
    double number(const QString& path, const QString& id, const char* key)
    {
        return collection(path).find(id)->value(QLatin1String(key)).toDouble();
    }
    // Built anew on each call, so a balance changed with set() shows only in records taken
    // afterwards.
    CustomerRecord customer(int index) { return CustomerRecord::fromJson(record(u"/customer"_qs, index)); }
    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }
};

// Waits up to 300 rounds of 10 ms, about 3 seconds, while the form is loading. It returns false on
// a timeout and also at once when loading ends in another state than the form, so callers must
// check the result.
bool waitForForm(CustomerMoneyForm* form)
{
    for (int i = 0; i < 300 && form->shown() == CustomerMoneyForm::Shown::loading; ++i)
        QTest::qWait(10);
    return form->shown() == CustomerMoneyForm::Shown::form;
}

// Replaces the old text through key events rather than setText(), so the field's own handling of
// typing runs: digits are grouped and the cap is checked as for a user.
void typeAmount(CustomerMoneyForm* form, const QString& text)
{
    QLineEdit* edit = form->amountField()->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TestInput::typeText(edit, text);
}

// Lists the ids stored with the entries, not their texts, so a test can compare them with record
// ids whatever the entry's wording.
QStringList entryValues(QComboBox* box)
{
    QStringList values;
    for (int i = 0; i < box->count(); ++i)
        values << box->itemData(i).toString();
    return values;
}

// The question opens as a window of its own, so it is searched among the top-level widgets by
// object name. Hidden ones are skipped, which keeps an earlier, answered question from being taken
// for the new one. Returns null after about 3 seconds.
QDialog* waitForConfirm()
{
    for (int i = 0; i < 300; ++i) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == u"resourceConfirmDialog"_qs)
                return qobject_cast<QDialog*>(top);
        QTest::qWait(10);
    }
    return nullptr;
}

} // namespace

class CustomerMoneyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. The registry is shared by the process, so the feature is
    // registered here and not in each harness.
    void initTestCase() { registerMoneyFeature(FeatureRegistry::instance()); }

    // The bodies, key for key and in order.
    void requestBodies_data()
    {
        QTest::addColumn<bool>("pay");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("pay cash") << true << u"cash"_qs
                                  << QByteArray(R"({"amount":250000,"description":"","payment_method":"cash","cashregister_id":"k1"})");
        // A payment leaves the account that isn't used out of the body, whereas a receipt sends it
        // as null. The place of description differs too: second in a payment, last in a receipt.
        QTest::newRow("pay bank") << true << u"bank"_qs
                                  << QByteArray(R"({"amount":250000,"description":"","payment_method":"bank","bank_id":"b1"})");
        QTest::newRow("receive bank")
            << false << u"bank"_qs
            << QByteArray(R"({"amount":250000,"payment_method":"bank","bank_id":"b1","cashregister_id":null,"description":""})");
        QTest::newRow("receive cash")
            << false << u"cash"_qs
            << QByteArray(R"({"amount":250000,"payment_method":"cash","bank_id":null,"cashregister_id":"k1","description":""})");
    }
    void requestBodies()
    {
        QFETCH(bool, pay);
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        CustomerMoneyRequest request{u"c1"_qs, 250000, method, std::nullopt, std::nullopt, QString()};
        // Only the chosen kind of account gets an id; the other stays without a value and so
        // decides between a missing key and a null.
        if (method == u"bank"_qs)
            request.bankId = u"b1"_qs;
        else
            request.cashBoxId = u"k1"_qs;
        const JsonFields fields = pay ? payToCustomerBody(request) : receiveFromCustomerBody(request);
        // Compares the encoded bytes, so key order, nulls and the plain form of 250000 all count,
        // which comparing JSON objects would not show.
        QCOMPARE(ApiBody(fields).encode().bytes, body);
    }

    // The dialog opens with the keyboard in the form, not on its close icon
    // (Space there would close it); Return on the focused "ثبت" presses it.
    void theDialogOpensOnItsFirstField()
    {
        CustomerHarness h;
        auto* dialog = new PayToCustomerDialog(h.container(), h.customer(0), h.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog deletes itself on close, so this pointer turns null if the Return press
        // closes it.
        QPointer<PayToCustomerDialog> guard(dialog);
        dialog->open();
        QVERIFY(waitForForm(dialog->form()));
        // Focus is reported only for the active window, so the dialog is made active before its
        // focus is checked.
        QApplication::setActiveWindow(dialog);
        QTRY_VERIFY(QApplication::focusWidget() && dialog->form()->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(QApplication::focusWidget() != dialog->closeButton());
        dialog->form()->submitButton()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), dialog->form()->submitButton());
        QSignalSpy pressed(dialog->form()->submitButton(), &QPushButton::clicked);
        QTest::keyClick(dialog->form()->submitButton(), Qt::Key_Return);
        // Exactly one click: a Return handled both by the button and by the dialog would give two.
        // The form is untouched, so the press is refused and the dialog stays open.
        QCOMPARE(pressed.size(), 1);
        QVERIFY(guard && guard->isVisible());
        dialog->reject();
    }

    // A field's error goes once the user changes its text.
    void aFieldErrorGoesOnEdit()
    {
        QWidget window;
        auto* field = new MoneyField(MoneyField::Kind::wholeAmount, u"مبلغ"_qs, {}, &window);
        window.show();
        field->setError(u"مبلغ بیشتر از موجودی است"_qs);
        QVERIFY(field->errorLabel()->isVisibleTo(&window));
        TestInput::typeText(field->edit(), u"۵"_qs);
        QVERIFY(!field->error());
        QVERIFY(!field->errorLabel()->isVisibleTo(&window));
    }

    // The payment dialog: only accounts above 0; the cap of the chosen cash
    // box; a new kind clears the account and the message; the press checks.
    void paymentCapsAndChecks()
    {
        CustomerHarness h;
        // Two cash boxes set the scene: one with 200,000 that may be chosen, and one with 0 that
        // must not be offered. Both balances are set before the dialog fetches its accounts.
        const QString box = h.record(u"/cashregister"_qs, 0).value(u"_id"_qs).toString();
        const QString empty = h.record(u"/cashregister"_qs, 1).value(u"_id"_qs).toString();
        h.set(u"/cashregister"_qs, box, "final_balance", 200000);
        h.set(u"/cashregister"_qs, empty, "final_balance", 0);
        auto* dialog = new PayToCustomerDialog(h.container(), h.customer(0), h.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        CustomerMoneyForm* form = dialog->form();
        QVERIFY(waitForForm(form));
        QCOMPARE(dialog->titleLabel()->text(), C::payTitle + h.customer(0).name);
        QCOMPARE(entryValues(form->methodChoice()->box()), (QStringList{u"cash"_qs, u"bank"_qs}));
        // Nothing is chosen beforehand, so the user has to pick a kind; the second press below
        // depends on this.
        QCOMPARE(form->methodChoice()->box()->currentIndex(), -1);

        h.takeSnackTexts();
        // The presses that follow show the order of the checks: amount, then kind, then account.
        // Each one fixes the previous complaint and must get exactly the next message, with no
        // others beside it.
        EngineTest::click(form->submitButton());   // untouched
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{C::amountRefused});
        typeAmount(form, u"1500000"_qs);
        QCOMPARE(form->amountField()->text(), u"1,500,000"_qs);
        EngineTest::click(form->submitButton());
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{C::choosePayMethod});

        form->pickMethod(u"cash"_qs);
        QCOMPARE(entryValues(form->cashBoxChoice()->box()), QStringList{box});   // the empty one is not offered
        QCOMPARE(form->cashBoxChoice()->box()->itemText(0),
                 h.record(u"/cashregister"_qs, 0).value(u"name"_qs).toString() + u" — موجودی: "_qs + formatToman(200000));
        EngineTest::click(form->submitButton());
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{C::chooseCashBox});
        form->pickAccount(box);
        // The 1,500,000 typed earlier had no cap until a box was chosen. Picking the box checks
        // the amount again at once, without another edit, and also disables the button.
        QCOMPARE(form->amountError(), C::overCashBox);
        QVERIFY(!form->submitButton()->isEnabled());
        // The cap itself is allowed: 200,000 passes and 200,001 is refused.
        typeAmount(form, u"200000"_qs);
        QVERIFY(!form->amountError());
        typeAmount(form, u"200001"_qs);
        QCOMPARE(form->amountError(), C::overCashBox);
        QVERIFY(form->summary()->isVisibleTo(dialog));
        QCOMPARE(form->summary()->lines(),
                 (QStringList{C::personLine + h.customer(0).name, MoneyFormTexts::amountLine + formatToman(200001),
                              C::payFromLine + C::cashMethod}));
        // The cap belonged to the cash box, so the same 200,001 is accepted again once the kind
        // changes. No bank is chosen yet, and the next press has to ask for one.
        form->pickMethod(u"bank"_qs);
        QVERIFY(!form->amountError());
        QVERIFY(form->cashBoxChoice()->isHidden());
        QVERIFY(form->bankChoice()->isVisibleTo(dialog));
        QCOMPARE(form->bankChoice()->box()->currentIndex(), -1);
        EngineTest::click(form->submitButton());
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{C::chooseBank});
        typeAmount(form, u"۱۲"_qs);
        QCOMPARE(form->amountField()->text(), u"12"_qs);
        h.saveShot(u"money_pay_dialog"_qs, dialog);
        QCOMPARE(h.standin().requestCount(u"/customer/"_qs + h.customer(0).id + u"/pay"_qs), 0);
        dialog->reject();
    }

    // A payment from a bank on the page: one request, the customer's and
    // the bank's balances change, the customer, bank and payments lists are
    // fetched again and show them; the customer list takes the page's place.
    void paymentRefreshesEveryBalance()
    {
        CustomerHarness h;
        const CustomerRecord customer = h.customer(0);
        const QJsonObject bank = h.record(u"/bank"_qs, 0);
        const QString bankId = bank.value(u"_id"_qs).toString();
        const double bankBefore = bank.value(u"final_balance"_qs).toDouble();
        const double customerBefore = customer.balance.value_or(Decimal()).toDouble();
        // The lists are fetched before the payment and their entries held, so that later the test
        // can tell a new fetch from the old result. The query is the same both times, otherwise
        // the entries would differ anyway.
        auto customers = h.container().get(customersProvider, accountChoiceQuery());
        QTRY_VERIFY(customers->state().hasData());
        auto banks = h.container().get(bankAccountsProvider, accountChoiceQuery());
        QTRY_VERIFY(banks->state().hasData());

        auto* payments = h.show(new CustomerPaymentsScreen(h.container(), customer));
        QTRY_COMPARE(payments->shown(), CustomerPaymentsScreen::Shown::list);
        // Starts empty, so the single row found at the end can only be the new payment. This
        // screen stays open under the payment page.
        QCOMPARE(payments->rows().size(), 0);

        // Holds the answer back for 300 ms, which leaves the form busy long enough to try it twice
        // more.
        h.standin().delayNext(u"/customer/"_qs + customer.id + u"/pay"_qs, 1, std::chrono::milliseconds(300));
        auto* page = h.show(new PayToCustomerScreen(h.container(), customer));
        QVERIFY(waitForForm(page));
        typeAmount(page, u"۳۰۰۰۰۰"_qs);
        page->pickMethod(u"bank"_qs);
        page->pickAccount(bankId);
        TestInput::typeText(page->descriptionField()->edit(), u"تسویه"_qs);
        QCOMPARE(page->summary()->lines().at(1), C::payAmountLine + formatToman(300000));
        h.saveShot(u"money_pay_page"_qs);
        // The page is deleted once the payment is done; this pointer turning null is the sign that
        // it has finished.
        QPointer<CustomerMoneyForm> alive(page);
        h.takeSnackTexts();
        EngineTest::click(page->submitButton());
        QTRY_VERIFY(page->submitButton()->isBusy());
        // Tries the two other ways to send while the first request is under way: a direct call and
        // Return in the amount field. Both must be ignored, which the count of 1 below proves.
        page->submit();
        QTest::keyClick(page->amountField()->edit(), Qt::Key_Return);
        QTRY_VERIFY(!alive);
        QCOMPARE(h.standin().requestCount(u"/customer/"_qs + customer.id + u"/pay"_qs), 1);
        QCOMPARE(h.takeSnackTexts(), QStringList{C::payDone});
        QCOMPARE(h.navigator()->top()->metaObject()->className(), "CustomersScreen");

        QCOMPARE(h.number(u"/bank"_qs, bankId, "final_balance"), bankBefore - 300000);
        // Paying a customer raises what the customer owes: the bank loses 300,000 and the
        // customer's balance gains it. From a balance of 100,000 it would become 400,000.
        QCOMPARE(h.number(u"/customer"_qs, customer.id, "balance"), customerBefore + 300000);
        auto customersNow = h.container().get(customersProvider, accountChoiceQuery());
        QVERIFY(customersNow != customers);
        QTRY_VERIFY(customersNow->state().hasData());
        QCOMPARE(customersNow->state().value()->data().at(0).balance.value_or(Decimal()).toDouble(), customerBefore + 300000);
        auto banksNow = h.container().get(bankAccountsProvider, accountChoiceQuery());
        QVERIFY(banksNow != banks);
        QTRY_VERIFY(banksNow->state().hasData());
        QCOMPARE(banksNow->state().value()->data().at(0).finalBalance->toDouble(), bankBefore - 300000);
        // The payments list that was open shows the payment.
        QTRY_COMPARE(payments->rows().size(), 1);
        QVERIFY(payments->rows().first().paid);
        QCOMPARE(payments->rows().first().amount, Decimal::fromInteger(300000));
        QCOMPARE(payments->rows().first().description, u"تسویه"_qs);
    }

    // The receipt page warns above the debt and asks; "انصراف" sends nothing.
    void receiptOverDebt()
    {
        CustomerHarness h;
        const QString id = h.customer(0).id;
        // The fraction is there on purpose: the debt counts whole tomans, so 500,000.75 gives
        // 500,000.
        h.set(u"/customer"_qs, id, "balance", 500000.75);
        const CustomerRecord customer = h.customer(0);
        QCOMPARE(customerDebt(customer), Decimal::fromInteger(500000));
        auto* page = h.show(new ReceiveFromCustomerScreen(h.container(), customer));
        QVERIFY(waitForForm(page));
        QCOMPARE(page->debtLabel()->text(), C::currentDebt + formatToman(500000));
        // Receiving exactly the debt brings no warning. At 600,000 the excess is 600,000 - 500,000
        // = 100,000, and that is the amount the warning names.
        typeAmount(page, u"500000"_qs);
        QVERIFY(!page->overDebtWarning()->isVisibleTo(page));
        typeAmount(page, u"600000"_qs);
        QVERIFY(page->overDebtWarning()->isVisibleTo(page));
        QCOMPARE(page->overDebtText()->text(), C::overDebtStart + formatToman(100000) + C::overDebtEnd);
        page->pickMethod(u"cash"_qs);
        const QString box = page->cashBoxChoice()->box()->itemData(0).toString();
        page->pickAccount(box);
        h.saveShot(u"money_receive_page"_qs);
        const QString path = u"/customer/"_qs + id + u"/receive"_qs;

        EngineTest::click(page->submitButton());
        QDialog* question = waitForConfirm();
        QVERIFY(question);
        bool found = false;
        // The question must state both the amount typed and the debt, so its full text is built
        // from the same two numbers and searched among the labels.
        for (QLabel* label : question->findChildren<QLabel*>())
            found = found || label->text() == CustomerMoneyForm::overDebtQuestion(Decimal::fromInteger(600000),
                                                                                Decimal::fromInteger(500000));
        QVERIFY(found);
        h.saveShot(u"money_receive_question"_qs);
        EngineTest::click(question->findChild<QPushButton*>(u"confirmNo"_qs));
        // The form counts as busy while the question is open. Only after it is free again do a
        // count of 0 and the kept input show that "انصراف" ended the attempt, and only then can
        // the button be pressed anew.
        QTRY_VERIFY(!page->guard()->isBusy());
        QCOMPARE(h.standin().requestCount(path), 0);
        QCOMPARE(page->amountField()->text(), u"600,000"_qs);

        QPointer<CustomerMoneyForm> alive(page);
        EngineTest::click(page->submitButton());
        question = waitForConfirm();
        QVERIFY(question);
        EngineTest::click(question->findChild<QPushButton*>(u"confirmYes"_qs));
        QTRY_VERIFY(!alive);
        QCOMPARE(h.standin().requestCount(path), 1);
        // The body is compared as bytes: the unused bank goes as null and the untouched
        // description as an empty text.
        QCOMPARE(h.standin().requests(path).last().body,
                 (u"{\"amount\":600000,\"payment_method\":\"cash\",\"bank_id\":null,\"cashregister_id\":\""_qs + box
                  + u"\",\"description\":\"\"}"_qs)
                     .toUtf8());
        QCOMPARE(h.number(u"/customer"_qs, id, "balance"), 500000.75 - 600000);
    }

    // Which accounts are offered, and which debt line shows, in each presentation.
    void receiptOffersAndDebtLine_data()
    {
        QTest::addColumn<bool>("page");
        QTest::newRow("dialog") << false;
        QTest::newRow("page") << true;
    }
    // Runs the same data through both presentations, which differ by rule: the dialog leaves out
    // cash boxes below 0 and shows the debt line even when negative, while the page offers every
    // cash box and drops the line when the customer owes nothing.
    void receiptOffersAndDebtLine()
    {
        QFETCH(bool, page);
        CustomerHarness h;
        const QString zero = h.record(u"/cashregister"_qs, 0).value(u"_id"_qs).toString();
        const QString negative = h.record(u"/cashregister"_qs, 1).value(u"_id"_qs).toString();
        h.set(u"/cashregister"_qs, zero, "final_balance", 0);
        // One box at 0 and one below it mark the border. The offered lists are compared whole, so
        // an additional box on offer would fail the test as well.
        h.set(u"/cashregister"_qs, negative, "final_balance", -10000);
        const QString id = h.customer(0).id;
        h.set(u"/customer"_qs, id, "balance", -100000);
        const CustomerRecord customer = h.customer(0);
        CustomerMoneyForm* form = nullptr;
        if (page) {
            form = h.show(new ReceiveFromCustomerScreen(h.container(), customer));
        } else {
            auto* dialog = new ReceiveFromCustomerDialog(h.container(), customer, h.window());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
            form = dialog->form();
        }
        QVERIFY(waitForForm(form));
        form->pickMethod(u"cash"_qs);
        const QStringList offered = page ? QStringList{zero, negative} : QStringList{zero};
        QCOMPARE(entryValues(form->cashBoxChoice()->box()), offered);
        if (page) {
            // The label isn't created at all here, so the accessor gives null and not a hidden
            // label.
            QVERIFY(!form->debtLabel());   // the business owes: no debt line
        } else {
            QCOMPARE(form->debtLabel()->text(), C::currentDebt + formatToman(-100000));
            QCOMPARE(form->setup().amountLabel, C::payAmountLabel);
        }
        // Far above both cash box balances, which must not matter because the money comes in.
        typeAmount(form, u"900000"_qs);
        QVERIFY(!form->amountError());   // no cap on a receipt
        if (page)
            QVERIFY(!form->overDebtWarning()->isVisibleTo(form));
    }

    // A double press in the payment dialog while the answer is delayed sends
    // one payment; a failure says only the fixed text and keeps the input.
    void dialogSendsOnceAndReportsFailure()
    {
        CustomerHarness h;
        const CustomerRecord customer = h.customer(1);
        const QString path = u"/customer/"_qs + customer.id + u"/receive"_qs;
        auto* dialog = new ReceiveFromCustomerDialog(h.container(), customer, h.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<ReceiveFromCustomerDialog> open(dialog);
        dialog->open();
        CustomerMoneyForm* form = dialog->form();
        QVERIFY(waitForForm(form));
        typeAmount(form, u"50000"_qs);
        form->pickMethod(u"bank"_qs);
        form->pickAccount(form->bankChoice()->box()->itemData(0).toString());
        // Fails a single request and gives it a message of its own; the user must still see only
        // the fixed text. The next request is answered normally.
        h.standin().failNext(path, 1, 500, {{u"message"_qs, u"خطای سرور"_qs}});
        h.takeSnackTexts();
        EngineTest::click(form->submitButton());
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{C::receiveFailed});
        QVERIFY(open);
        QCOMPARE(form->amountField()->text(), u"50,000"_qs);

        h.standin().delayNext(path, 1, std::chrono::milliseconds(300));
        EngineTest::click(form->submitButton());
        // The dialog may already be gone by the time this is checked, so either state ends the
        // wait. The second submit is then made only if the form still exists.
        QTRY_VERIFY(form->submitButton()->isBusy() || !open);
        if (open)
            form->submit();
        QTRY_VERIFY(!open);
        // Leaves time for a second request to arrive, so that the count below would include it.
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(path), 2);   // the failed one and one more
    }

    // The payments list: the pager, the filter and the rows.
    void paymentsListPagerAndFilter()
    {
        CustomerHarness h;
        const CustomerRecord customer = h.customer(2);
        const QString path = u"/customer/"_qs + customer.id + u"/payments"_qs;
        // Only deposit is read as paid; withdrawal and the unknown action are not. A description
        // of blanks becomes empty, and the last entry has none at all.
        const QJsonArray data{
            QJsonObject{{u"action"_qs, u"deposit"_qs}, {u"amount"_qs, 120000}, {u"created_at"_qs, u"2025-03-21T08:00:00.000Z"_qs},
                        {u"description"_qs, u"  "_qs}},
            QJsonObject{{u"action"_qs, u"withdrawal"_qs}, {u"amount"_qs, 80000}, {u"created_at"_qs, u"2025-03-22T08:00:00.000Z"_qs},
                        {u"description"_qs, u"نقد"_qs}},
            QJsonObject{{u"action"_qs, u"other"_qs}, {u"amount"_qs, 5000}, {u"created_at"_qs, u"2025-03-23T08:00:00.000Z"_qs}}};
        h.standin().scriptNext(path, 1,
                               StandinReply::json(QJsonObject{{u"data"_qs, data}, {u"meta"_qs, QJsonObject{{u"pages"_qs, 3}}}}));
        auto* screen = h.show(new CustomerPaymentsScreen(h.container(), customer));
        QTRY_COMPARE(screen->shown(), CustomerPaymentsScreen::Shown::list);
        QCOMPARE(screen->rows().size(), 3);
        QVERIFY(screen->rows().at(0).paid);
        QVERIFY(screen->rows().at(0).description.isEmpty());
        QVERIFY(!screen->rows().at(1).paid);
        QCOMPARE(screen->rows().at(1).description, u"نقد"_qs);
        QVERIFY(!screen->rows().at(2).paid);
        QCOMPARE(screen->pageLabel()->text(), C::pagePrefix + u"۱"_qs + C::pageOf + u"۳"_qs);
        QVERIFY(screen->previousButton()->isHidden());
        QVERIFY(!screen->nextButton()->isHidden());
        h.saveShot(u"money_customer_payments"_qs);

        EngineTest::click(screen->nextButton());
        QTRY_COMPARE(screen->shown(), CustomerPaymentsScreen::Shown::list);
        QCOMPARE(screen->page(), 2);
        // The query is compared as an ordered list, and without a chosen kind it holds no type
        // key.
        QCOMPARE(h.lastListQuery(path),
                 (QList<std::pair<QString, QString>>{{u"page"_qs, u"2"_qs}, {u"limit"_qs, u"20"_qs}}));
        // Choosing "پرداخت" goes back to page 1 with the type.
        screen->kindBox()->setCurrentIndex(1);
        // Setting the index from code doesn't emit activated(), which Qt sends only for a user's
        // choice, so the test emits it itself.
        Q_EMIT screen->kindBox()->activated(1);
        QTRY_COMPARE(screen->shown(), CustomerPaymentsScreen::Shown::list);
        QCOMPARE(screen->page(), 1);
        QCOMPARE(h.lastListQuery(path), (QList<std::pair<QString, QString>>{
                                            {u"page"_qs, u"1"_qs}, {u"limit"_qs, u"20"_qs}, {u"type"_qs, u"deposit"_qs}}));
        QCOMPARE(screen->pageLabel()->text(), C::pagePrefix + u"۱"_qs + C::pageOf + u"۱"_qs);
        QVERIFY(screen->nextButton()->isHidden());
        // Page 1 without a type is kept: no new request.
        const int requests = h.standin().requestCount(path);
        // Clearing the filter returns to the first query, whose result is still held. The three
        // rows come from the reply scripted for one request, so seeing them again, with the
        // request count unchanged, shows that the kept page was used.
        EngineTest::click(screen->clearButton());
        QTRY_COMPARE(screen->shown(), CustomerPaymentsScreen::Shown::list);
        QCOMPARE(screen->type(), std::nullopt);
        QCOMPARE(h.standin().requestCount(path), requests);
        QCOMPARE(screen->rows().size(), 3);
    }
};

ZORVEL_TEST_MAIN(CustomerMoneyTest)

#include "tst_customer_money.moc"

// Moving money between accounts against the stand-in: the amount readers,
// the transfer, deposit and withdrawal forms in both presentations (texts,
// caps, bodies, confirmations, failures), one request per press also through
// the offline retry, and the lists and histories that follow the balances.
#include "core/util/number_format.h"
#include "money/account_history.h"
#include "money/account_lists.h"
#include "money/account_withdraw.h"
#include "money/bank_transfer.h"
#include "money/cash_to_bank.h"
#include "money/money_actions.h"
#include "money/money_feature.h"
#include "money/money_form_kit.h"
#include "money/money_form_texts.h"
#include "money/money_texts.h"
#include "platform/fakes/fake_connectivity.h"
#include "resources/resource_panel.h"
#include "shell/app/feature_registry.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"
#include "widgets/feedback/feedback.h"
#include "widgets/net/no_internet_dialog.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace T = MoneyFormTexts;

namespace {

class MovesHarness : public StandinScreenHarness {
public:
    // The routes come from the shared registry, so registerMoneyFeature has to run before a
    // harness is built; initTestCase sees to that.
    MovesHarness() : StandinScreenHarness(QSize(1024, 700)) { FeatureRegistry::instance().applyRoutes(routes()); }

    StandinCollection& collection(const QString& path) { return server->resources().collection(path); }
    QList<QJsonObject> records(const QString& path) { return collection(path).records(); }
    // The result of find is dereferenced unchecked, so `id` has to exist in that collection.
    double stored(const QString& path, const QString& id)
    {
        return collection(path).find(id)->value(QLatin1String("final_balance")).toDouble();
    }
    // Sets an account's current balance in the books.
    void setBalance(const QString& path, const QString& id, double balance)
    {
        // Works on a copy and puts the whole record back, so the account's other fields keep their
        // values. Forms that are already open hold their own record and do not learn of the
        // change.
        QJsonObject record = *collection(path).find(id);
        record.insert(QStringLiteral("final_balance"), balance);
        collection(path).replace(record);
    }
    // Reads the collection afresh on each call. A record taken earlier is therefore a snapshot:
    // tests compare the books after a move with the balance it still holds, and must call this
    // again after setBalance to see the new one. The index has to be within the collection.
    BankAccountRecord bank(int index) { return BankAccountRecord::fromJson(records(u"/bank"_qs).at(index)); }
    CashBoxRecord cashBox(int index) { return CashBoxRecord::fromJson(records(u"/cashregister"_qs).at(index)); }
    FakeConnectivity& connectivity() { return *net().app.fakes.connectivity; }

    // Returns the page with its own type, so callers can use it without a cast. One round of
    // events is enough to show it but not to load its lists, hence waitForForm afterwards.
    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }
    // The body of the last request of `path`, as sent.
    QByteArray lastBody(const QString& path)
    {
        // Without a request the result is an empty body, so a comparison fails cleanly where
        // last() on an empty list would break.
        const auto requests = server->requests(path);
        return requests.isEmpty() ? QByteArray() : requests.last().body;
    }
};

bool waitForForm(AccountMoveForm* form)
{
    // Polls 300 times at 10 ms, about three seconds. The loop also ends when loading fails, so the
    // return value tells a usable form from a failed one.
    for (int i = 0; i < 300 && form->shown() == AccountMoveForm::Shown::loading; ++i)
        QTest::qWait(10);
    return form->shown() == AccountMoveForm::Shown::form;
}

// Sends real key presses instead of setting the text, so regrouping, the cap test and the summary
// run as they do for a user.
void typeAmount(AccountMoveForm* form, const QString& text)
{
    QLineEdit* edit = form->amountField()->edit();
    edit->setFocus();
    // Empties the field first, so a second call in the same test replaces the earlier amount
    // instead of adding digits to it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TestInput::typeText(edit, text);
}

// Inside this template T is the widget type and hides the namespace alias T. The result is null
// when no visible window of that type turns up within about three seconds.
template <typename T>
T* waitForTopLevel()
{
    for (int i = 0; i < 300; ++i) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* widget = qobject_cast<T*>(top); widget && widget->isVisible())
                return widget;
        QTest::qWait(10);
    }
    return nullptr;
}

// Finds the question by its object name, since it is created inside the form's submit and the test
// holds no pointer to it. The first visible match wins, so one question at a time may be open.
// Callers check for null before they press a button in it.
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

// Joins the text of each label at any depth, so a test can look for a sentence without knowing
// which label carries it.
QString dialogText(QDialog* dialog)
{
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    return texts.join(u'\n');
}

} // namespace

class MoneyMovesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the test functions. The registry is a shared instance, so one registration
    // serves each harness built later.
    void initTestCase() { registerMoneyFeature(FeatureRegistry::instance()); }

    // ------------------------------------------------------------ amounts

    void wholeAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");    // the field after regrouping
        // A typed zero and unreadable text both give 0 here, so this column cannot tell them
        // apart; the shown text does not either.
        QTest::addColumn<qint64>("amount");    // 0: does not read
        QTest::newRow("latin") << u"2500"_qs << u"2,500"_qs << qint64(2500);
        QTest::newRow("grouped") << u"1,500,000"_qs << u"1,500,000"_qs << qint64(1500000);
        // The separators are ignored when reading and set anew: 15,00000 holds the digits 1500000,
        // which become 1,500,000. This is the state a field passes through while digits are typed
        // after a comma.
        QTest::newRow("regrouped") << u"15,00000"_qs << u"1,500,000"_qs << qint64(1500000);
        QTest::newRow("persian") << u"۱۵۰۰۰۰۰"_qs << u"1,500,000"_qs << qint64(1500000);
        QTest::newRow("arabic-indic") << u"٢٥٠٠"_qs << u"2,500"_qs << qint64(2500);
        QTest::newRow("thirteen digits") << u"1234567890123"_qs << u"1,234,567,890,123"_qs << qint64(1234567890123);
        QTest::newRow("zero") << u"0"_qs << u"0"_qs << qint64(0);
        QTest::newRow("leading zeros") << u"007"_qs << u"7"_qs << qint64(7);
        // A whole amount has no fraction, so 12.5 reads as 0 and not as 12 or 125, and the text
        // stays as typed.
        QTest::newRow("decimal mark") << u"12.5"_qs << u"12.5"_qs << qint64(0);
        QTest::newRow("letters") << u"12a"_qs << u"12a"_qs << qint64(0);
        QTest::newRow("empty") << QString() << QString() << qint64(0);
        // Twenty digits exceed the largest qint64, about 9.2 * 10^18. The reader has to give 0
        // here, not a wrapped or cut number.
        QTest::newRow("beyond the range") << u"99999999999999999999"_qs << u"99999999999999999999"_qs << qint64(0);
    }
    void wholeAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint64, amount);
        QCOMPARE(MoneyAmount::wholeOrZero(typed), Decimal::fromInteger(amount));
        // regroupWhole returns an optional; without a value the field keeps what was typed, which
        // value_or stands for here.
        QCOMPARE(MoneyAmount::regroupWhole(typed).value_or(typed), shown);
    }

    void realAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        // The amount is compared as text, so a lost fraction or a rounded digit would show.
        QTest::addColumn<QString>("amount");
        QTest::newRow("grouped") << u"1,500,000"_qs << u"1500000"_qs;
        QTest::newRow("persian grouped") << u"۲٬۵۰۰"_qs << u"2500"_qs;
        QTest::newRow("persian plain") << u"۲۵۰۰"_qs << u"2500"_qs;
        // The real reader keeps the fraction that the whole reader above refuses: 1000.75 stays
        // 1000.75.
        QTest::newRow("fraction") << u"1000.75"_qs << u"1000.75"_qs;
        QTest::newRow("letters") << u"abc"_qs << u"0"_qs;
    }
    void realAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        QCOMPARE(MoneyAmount::readReal(typed).toString(), amount);
    }

    // The whole-amount dialogs regroup as the user types (Persian digits
    // too), test the cap and show the summary.
    void transferDialogTypingAndCap()
    {
        MovesHarness h;
        const BankAccountRecord source = h.bank(0);
        auto* dialog = new BankTransferDialog(h.container(), source, h.window());
        // With this attribute the reject at the end also deletes the dialog. open() returns at
        // once, so the test can go on and drive the form.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        AccountMoveForm* form = dialog->form();
        QVERIFY(waitForForm(form));
        // The first other account is chosen by itself.
        QCOMPARE(form->destinationId(), h.bank(1).id);
        QCOMPARE(form->destinationChoice()->box()->count(), 2);
        QVERIFY(form->submitButton()->isEnabled());   // no error yet, also with an empty field

        typeAmount(form, u"۲۵۰۰"_qs);
        QCOMPARE(form->amountField()->text(), u"2,500"_qs);
        // Four digits were typed, but the regrouped text 2,500 has five characters. The cursor has
        // to move with the inserted comma, or the next digit would land before the last one.
        QCOMPARE(form->amountField()->edit()->cursorPosition(), 5);
        QVERIFY(!form->amountError());
        QVERIFY(form->summary()->isVisibleTo(dialog));
        QCOMPARE(form->summary()->heading(), T::transferSummary);
        QCOMPARE(form->summary()->lines(),
                 (QStringList{T::fromBank + source.name, T::toBank + h.bank(1).name, T::amountLine + formatToman(2500)}));

        const qint64 whole = source.finalBalance->wholePart();
        typeAmount(form, QString::number(whole));
        QVERIFY(!form->amountError());
        typeAmount(form, QString::number(whole + 1));
        QCOMPARE(form->amountError(), T::transferOverBalance);
        QVERIFY(!form->submitButton()->isEnabled());
        QVERIFY(form->summary()->isVisibleTo(dialog));   // a summary also above the balance
        // Zero can be read but cannot be moved, so it gets the same error as an empty field.
        typeAmount(form, u"0"_qs);
        QCOMPARE(form->amountError(), T::amountInvalid);
        form->amountField()->edit()->selectAll();
        QTest::keyClick(form->amountField()->edit(), Qt::Key_Backspace);
        // The untouched empty field showed no error when the dialog opened; once the user has
        // emptied it, it does.
        QCOMPARE(form->amountError(), T::amountInvalid);
        dialog->reject();
    }

    // ------------------------------------------------------------ transfers

    // The dialog sends the body in its order, the books move, the panel's list
    // and every bank list show the new balances, the panel says so.
    void transferDialogMovesTheMoney()
    {
        MovesHarness h;
        auto* panel = h.show(new BanksPanel(h.container()));
        QTRY_COMPARE(panel->shownRows().size(), 3);
        // Both records are taken before the transfer, so they keep the old balances that the
        // checks below count from.
        const BankAccountRecord source = h.bank(0);
        const BankAccountRecord target = h.bank(1);
        // This query stands for a bank list outside the panel. It has to be loaded before the
        // transfer, so that a different entry afterwards proves the old data was dropped.
        const ListQuery other(1, 100, QString(), std::nullopt, true, QueryParameters());
        auto entry = h.container().get(bankAccountsProvider, other);
        QTRY_VERIFY(entry->state().hasData());
        h.takeSnackTexts();

        // The factory's result is cast to reach form(); the cast gives null if it is another kind
        // of dialog.
        auto* dialog = qobject_cast<AccountMoveDialog*>(createBankTransferDialog(panel, h.container(), source));
        QVERIFY(dialog);
        // The dialog may be gone once it has finished, so the wait below accepts both a hidden and
        // a deleted one.
        QPointer<QDialog> open(dialog);
        QObject::connect(dialog, &QDialog::finished, panel, [&](int result) {
            if (result == QDialog::Accepted)
                showSnackMessage(panel, MoneyTexts::transferDone);
        });
        dialog->open();
        QVERIFY(waitForForm(dialog->form()));
        typeAmount(dialog->form(), u"1000000"_qs);
        // The spaces around the word are intended: the expected body holds them too, so the
        // description must be sent untrimmed.
        TestInput::typeText(dialog->form()->descriptionField()->edit(), u" اجاره "_qs);
        EngineTest::click(dialog->form()->submitButton());
        QTRY_VERIFY(!open || !open->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Compares the bytes and not the parsed JSON, which pins the order of the keys and the
        // form of the amount: 1000000 as a plain number, without separators, quotes or an
        // exponent.
        QCOMPARE(h.lastBody(u"/bank/transfer"_qs),
                 (u"{\"from_bank_id\":\""_qs + source.id + u"\",\"to_bank_id\":\""_qs + target.id
                  + u"\",\"amount\":1000000,\"description\":\" اجاره \"}"_qs)
                     .toUtf8());
        QCOMPARE(h.stored(u"/bank"_qs, source.id), source.finalBalance->toDouble() - 1000000);
        QCOMPARE(h.stored(u"/bank"_qs, target.id), target.finalBalance->toDouble() + 1000000);
        // Every bank list is fetched again and shows the new balance.
        QVERIFY(h.container().get(bankAccountsProvider, other) != entry);
        // QTRY_VERIFY evaluates the lambda again on each try. While the panel reloads, the row may
        // be absent or old; both count as not yet.
        QTRY_VERIFY([&] {
            for (const BankAccountRecord& row : panel->shownRows())
                if (row.id == source.id)
                    return row.finalBalance == *source.finalBalance - Decimal::fromInteger(1000000);
            return false;
        }());
        QCOMPARE(h.standin().requestCount(u"/bank/transfer"_qs), 1);
    }

    // No other account: the dialog answers a press with the choice text, the
    // page shows its text and keeps the button disabled.
    void transferWithoutADestination()
    {
        MovesHarness h;
        // Removes from the end because h.bank(i) reads the current list. Removing index 1 first
        // would leave two banks, and index 2 would then be out of range.
        for (int i = 2; i >= 1; --i)
            h.collection(u"/bank"_qs).remove(h.bank(i).id);
        const BankAccountRecord source = h.bank(0);
        auto* dialog = new BankTransferDialog(h.container(), source, h.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QVERIFY(waitForForm(dialog->form()));
        QCOMPARE(dialog->form()->destinationChoice()->box()->count(), 0);
        // Drops earlier snacks, so the comparison below sees just the answer to this press.
        h.takeSnackTexts();
        // The dialog leaves its button enabled without a destination and explains on the press,
        // while the page further down disables the button and shows a standing text.
        QVERIFY(dialog->form()->submitButton()->isEnabled());
        EngineTest::click(dialog->form()->submitButton());
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{T::chooseDestination});
        dialog->reject();

        auto* page = h.show(new BankTransferScreen(h.container(), source));
        QVERIFY(waitForForm(page));
        QVERIFY(page->destinationMessage()->isVisibleTo(page));
        QCOMPARE(page->destinationMessage()->text(), T::noOtherBank);
        // An amount is typed so that an empty field cannot be the reason for the disabled button.
        typeAmount(page, u"1000"_qs);
        QVERIFY(!page->submitButton()->isEnabled());
        QCOMPARE(h.standin().requestCount(u"/bank/transfer"_qs), 0);
    }

    // A double press (click, click, Return) while the answer is delayed sends
    // one transfer, in the dialog and on the page.
    void doublePressSendsOnce_data()
    {
        QTest::addColumn<bool>("page");
        QTest::newRow("dialog") << false;
        QTest::newRow("page") << true;
    }
    void doublePressSendsOnce()
    {
        QFETCH(bool, page);
        MovesHarness h;
        const BankAccountRecord source = h.bank(0);
        // Holds the answer for 400 ms, so the later presses fall while the first request is still
        // under way. With an immediate answer the form could be gone before them.
        h.standin().delayNext(u"/bank/transfer"_qs, 1, std::chrono::milliseconds(400));
        AccountMoveForm* form = nullptr;
        QPointer<AccountMoveDialog> dialog;
        if (page) {
            // Puts a plain page below the form's page, so the page that success replaces has one
            // underneath it.
            h.show(new QWidget);
            form = h.show(new BankTransferScreen(h.container(), source));
        } else {
            dialog = new BankTransferDialog(h.container(), source, h.window());
            dialog->open();
            form = dialog->form();
        }
        QVERIFY(waitForForm(form));
        typeAmount(form, u"5000"_qs);
        // Becomes null when the form is deleted, which is how the page case notices that the form
        // was replaced.
        QPointer<AccountMoveForm> alive(form);
        EngineTest::click(form->submitButton());
        QTRY_VERIFY(form->submitButton()->isBusy());
        QVERIFY(!form->submitButton()->isEnabled());
        QCOMPARE(form->submitButton()->shownText(), T::sending);
        // Calls submit directly, because a disabled button would swallow a second click. Together
        // with the Return key below, this tests that the form itself refuses while busy, not just
        // its button.
        form->submit();
        QTest::keyClick(form->amountField()->edit(), Qt::Key_Return);
        // This passes as soon as one request has arrived and says nothing about a second one. The
        // wait and the repeated count further down cover that.
        QTRY_COMPARE(h.standin().requestCount(u"/bank/transfer"_qs), 1);
        if (page) {
            QTRY_VERIFY(!alive);   // replaced by the bank list
            // Compared as text: QTRY_COMPARE would compare two char pointers and only pass by its time-out.
            QTRY_COMPARE(QByteArray(h.navigator()->top()->metaObject()->className()), QByteArray("BanksScreen"));
        } else {
            QTRY_VERIFY(!dialog || !dialog->isVisible());
        }
        // Gives a wrongly sent second transfer time to arrive before the count is taken again.
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(u"/bank/transfer"_qs), 1);
        // The stand-in moves the money once its held answer is due (later on a loaded machine).
        QTRY_COMPARE(h.stored(u"/bank"_qs, source.id), source.finalBalance->toDouble() - 5000);
    }

    // Offline at the page's press: the notice opens, the page stays busy (a
    // second press sends nothing), and the one transfer goes out when the
    // connection returns.
    void offlineRetrySendsOnce_data()
    {
        // The route both selects the page to build and names the requests to delay and count.
        QTest::addColumn<QString>("route");
        QTest::newRow("transfer") << u"/bank/transfer"_qs;
        QTest::newRow("bank withdrawal") << u"/bank/withdraw"_qs;
        QTest::newRow("cash withdrawal") << u"/cashregister/withdraw"_qs;
        QTest::newRow("deposit") << u"/cashregister/deposit-to-bank"_qs;
    }
    void offlineRetrySendsOnce()
    {
        QFETCH(QString, route);
        MovesHarness h;
        h.show(new QWidget);
        AccountMoveForm* page = nullptr;
        QString accountPath = u"/bank"_qs;
        QString accountId;
        double before = 0;
        if (route == u"/bank/transfer"_qs || route == u"/bank/withdraw"_qs) {
            const BankAccountRecord account = h.bank(0);
            accountId = account.id;
            before = account.finalBalance->toDouble();
            // The two screens are different types, so one branch is cast to the shared base to
            // give the conditional a common type; the other then converts by itself.
            page = route == u"/bank/transfer"_qs ? static_cast<AccountMoveForm*>(new BankTransferScreen(h.container(), account))
                                                 : new BankWithdrawScreen(h.container(), account);
        } else {
            const CashBoxRecord cash = h.cashBox(0);
            accountPath = u"/cashregister"_qs;
            accountId = cash.id;
            before = cash.finalBalance->toDouble();
            page = route == u"/cashregister/withdraw"_qs ? static_cast<AccountMoveForm*>(new CashWithdrawScreen(h.container(), cash))
                                                         : new CashToBankScreen(h.container(), cash);
        }
        h.show(page);
        QVERIFY(waitForForm(page));
        // Withdrawals have no destination choice, so the pointer may be null and the wait applies
        // to transfer and deposit.
        if (page->destinationChoice())
            QTRY_VERIFY(page->destinationChoice()->box()->count() > 0);
        // The transfer has already chosen an account by itself. A deposit with several banks
        // leaves the choice open, and a bank has to be picked before it can be sent.
        if (page->destinationChoice() && page->destinationId().isEmpty()) {
            page->destinationChoice()->box()->setCurrentIndex(0);
            // In Qt, setCurrentIndex does not emit activated, which is sent for a user's choice.
            // It is emitted by hand, so the form sees a pick.
            Q_EMIT page->destinationChoice()->box()->activated(0);
        }
        typeAmount(page, u"۷۰۰۰"_qs);
        QVERIFY(page->submitButton()->isEnabled());
        // Goes offline after the form and its lists have loaded, so the press is the first step to
        // meet the missing connection.
        h.connectivity().setOffline();
        h.standin().delayNext(route, 1, std::chrono::milliseconds(300));
        QPointer<AccountMoveForm> alive(page);
        EngineTest::click(page->submitButton());
        // Some of these pages ask before they send. Their question comes before the connection
        // notice, so it has to be answered first.
        if (!page->setup().confirmTitle.isEmpty()) {
            QDialog* confirm = waitForConfirm();
            QVERIFY(confirm);
            EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        }
        QPointer<NoInternetDialog> notice = waitForTopLevel<NoInternetDialog>();
        QVERIFY(notice);
        // The guard stays taken while the notice waits, although nothing was sent yet. Releasing
        // it here would let a second press queue a second move.
        QVERIFY(page->guard()->isBusy());
        QVERIFY(!page->submitButton()->isEnabled());
        page->submit();   // a second press while the notice waits
        // Leaves time for a wrong request to arrive, so that a count of 0 means something.
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(route), 0);
        h.connectivity().setOnline();
        QTRY_COMPARE(h.standin().requestCount(route), 1);
        QTRY_VERIFY(!alive);
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(route), 1);
        // The typed Persian digits moved exactly once: a repeated request would leave the balance
        // 14000 lower, not 7000.
        QCOMPARE(h.stored(accountPath, accountId), before - 7000);
    }

    // ------------------------------------------------------------ deposits

    // The deposit dialog tests the whole part of the balance, needs a pick,
    // and after success the cash box and the bank account lists both show
    // the new balances; an open bank history shows the new row.
    void depositRefreshesBothListsAndTheHistory()
    {
        MovesHarness h;
        const CashBoxRecord cash = h.cashBox(0);
        // The fraction separates the whole part from the full balance: of 1500.75 the dialog
        // allows 1500 and refuses 1501, and the deposit then leaves 0.75.
        h.setBalance(u"/cashregister"_qs, cash.id, 1500.75);
        // Read again, because `cash` still holds the balance from before the change and the dialog
        // takes its cap from the record it is given.
        const CashBoxRecord box = h.cashBox(0);
        // The third bank is used throughout: it is index 2 in the choice and in the fetched list
        // further down.
        const BankAccountRecord bank = h.bank(2);
        // Both lists are loaded before the deposit, so their entries can be compared with those
        // the container hands out afterwards.
        auto banks = h.container().get(bankAccountsProvider, accountChoiceQuery());
        QTRY_VERIFY(banks->state().hasData());
        auto boxes = h.container().get(cashBoxesProvider, accountChoiceQuery());
        QTRY_VERIFY(boxes->state().hasData());
        auto* history = new AccountHistoryView(h.container(), AccountKind::bank, HistoryPresentation::page, bank.id);
        h.show(history);
        QTRY_VERIFY(history->state() == AccountHistoryView::State::rows);
        // Taken as a baseline once the history shows its rows, so a higher count later can only
        // come from a reload.
        const int historyLoads = h.standin().requestCount(u"/bank/"_qs + bank.id + u"/transactions"_qs);

        auto* dialog = new CashToBankDialog(h.container(), box, h.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<CashToBankDialog> open(dialog);
        dialog->open();
        AccountMoveForm* form = dialog->form();
        QVERIFY(waitForForm(form));
        QVERIFY(form->destinationId().isEmpty());   // never chosen by itself
        typeAmount(form, u"1501"_qs);
        QCOMPARE(form->amountError(), T::depositOverBalance);
        typeAmount(form, u"1500"_qs);
        QVERIFY(!form->amountError());
        h.takeSnackTexts();
        // The amount is valid now, so the missing bank alone is what the press is answered with.
        EngineTest::click(form->submitButton());
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{T::chooseBank});
        // All three banks are offered, as the source is a cash box and none has to be left out;
        // index 2 is therefore the same account as `bank`.
        form->destinationChoice()->box()->setCurrentIndex(2);
        Q_EMIT form->destinationChoice()->box()->activated(2);
        QCOMPARE(form->summary()->lines().at(1), T::toBank + bank.name);
        EngineTest::click(form->submitButton());
        // The dialog deletes itself when it closes, so a null pointer means that the deposit was
        // accepted.
        QTRY_VERIFY(!open);
        // An empty description is still sent, as an empty string, and the amount carries no
        // separators.
        QCOMPARE(h.lastBody(u"/cashregister/deposit-to-bank"_qs),
                 (u"{\"cash_register_id\":\""_qs + box.id + u"\",\"bank_id\":\""_qs + bank.id
                  + u"\",\"amount\":1500,\"description\":\"\"}"_qs)
                     .toUtf8());
        QCOMPARE(h.stored(u"/cashregister"_qs, box.id), 0.75);
        QCOMPARE(h.stored(u"/bank"_qs, bank.id), bank.finalBalance->toDouble() + 1500);
        // Both lists are fetched again.
        auto banksNow = h.container().get(bankAccountsProvider, accountChoiceQuery());
        QVERIFY(banksNow != banks);
        QTRY_VERIFY(banksNow->state().hasData());
        // The fetched balance is an optional, so the expected sum is wrapped in one too. Decimal
        // keeps the comparison exact.
        QCOMPARE(banksNow->state().value()->data().at(2).finalBalance, std::optional(*bank.finalBalance + Decimal::fromInteger(1500)));
        QVERIFY(h.container().get(cashBoxesProvider, accountChoiceQuery()) != boxes);
        // The open history fetched its page again and shows the deposit first.
        QTRY_VERIFY(h.standin().requestCount(u"/bank/"_qs + bank.id + u"/transactions"_qs) > historyLoads);
        QTRY_VERIFY(history->state() == AccountHistoryView::State::rows);
        // The history lists the newest row first, so the deposit is expected at the top.
        QCOMPARE(history->rows().first().amount, std::optional(Decimal::fromInteger(1500)));
        QCOMPARE(history->rows().first().kind, TransactionRow::Kind::deposit);
    }

    // The deposit page: Persian digits become 2,500; the only bank is chosen by
    // itself; the question names both places; "انصراف" sends nothing; the
    // amount goes out as a real number; a green snack and the cash box list.
    void depositPageAsksAndSends()
    {
        MovesHarness h;
        for (int i = 2; i >= 1; --i)
            h.collection(u"/bank"_qs).remove(h.bank(i).id);
        const BankAccountRecord bank = h.bank(0);
        const CashBoxRecord box = h.cashBox(0);
        h.show(new QWidget);
        auto* page = h.show(new CashToBankScreen(h.container(), box));
        QVERIFY(waitForForm(page));
        // The choice is made by the form and not by the test, so it is waited for instead of read
        // once.
        QTRY_COMPARE(page->destinationId(), bank.id);
        typeAmount(page, u"۲۵۰۰"_qs);
        QCOMPARE(page->amountField()->text(), u"2,500"_qs);
        QVERIFY(page->summary()->isVisibleTo(page));
        h.saveShot(u"money_deposit_page"_qs);

        EngineTest::click(page->submitButton());
        QDialog* confirm = waitForConfirm();
        QVERIFY(confirm);
        // Checks the question as one sentence: the amount grouped in ASCII digits although it was
        // typed in Persian ones, then the cash box and the bank.
        QVERIFY(dialogText(confirm).contains(T::amountPrefix + u"2,500"_qs + T::tomanSuffix + box.name + T::intoBank
                                             + bank.name + T::depositQuestionEnd));
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmNo"_qs));
        // Declining has to release the guard. If it stayed busy, the second press below would do
        // nothing.
        QTRY_VERIFY(!page->guard()->isBusy());
        QVERIFY(page->submitButton()->isEnabled());
        QCOMPARE(h.standin().requestCount(u"/cashregister/deposit-to-bank"_qs), 0);

        QPointer<AccountMoveForm> alive(page);
        // Drops earlier snacks, so the count of one below belongs to this deposit.
        h.takeSnackTexts();
        EngineTest::click(page->submitButton());
        // Looks the question up again, as the second press opens its own.
        confirm = waitForConfirm();
        QVERIFY(confirm);
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        QTRY_VERIFY(!alive);
        QCOMPARE(h.standin().requestCount(u"/cashregister/deposit-to-bank"_qs), 1);
        QCOMPARE(h.navigator()->top()->metaObject()->className(), "CashBoxesScreen");
        const QList<ScreenHarness::Snack> snacks = h.takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().text, T::transferDone);
        // Checks that the snack has a colour of its own, not which one.
        QVERIFY(snacks.first().color.isValid());
        QCOMPARE(h.stored(u"/bank"_qs, bank.id), bank.finalBalance->toDouble() + 2500);
    }

    // ------------------------------------------------------------ withdrawals

    // The books refuse an amount above the balance with a Persian message:
    // the cash page shows it after its prefix, the bank page and the dialogs
    // only their fixed text. Nothing moves.
    void refusedAboveTheBalance_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("serverText");
        QTest::newRow("bank dialog") << u"bank dialog"_qs << false;
        QTest::newRow("cash dialog") << u"cash dialog"_qs << false;
        QTest::newRow("bank page") << u"bank page"_qs << false;
        QTest::newRow("cash page") << u"cash page"_qs << true;
    }
    void refusedAboveTheBalance()
    {
        QFETCH(QString, which);
        QFETCH(bool, serverText);
        MovesHarness h;
        // The row's name decides the collection and the route; rows that do not begin with "bank"
        // are cash boxes.
        const bool bank = which.startsWith(u"bank"_qs);
        const QString path = bank ? u"/bank"_qs : u"/cashregister"_qs;
        const QString id = bank ? h.bank(0).id : h.cashBox(0).id;
        const double before = h.stored(path, id);
        AccountMoveForm* form = nullptr;
        h.show(new QWidget);
        if (which == u"bank dialog"_qs) {
            auto* d = new BankWithdrawDialog(h.container(), h.bank(0), h.window());
            d->open();
            form = d->form();
        } else if (which == u"cash dialog"_qs) {
            auto* d = new CashWithdrawDialog(h.container(), h.cashBox(0), h.window());
            d->open();
            form = d->form();
        } else if (bank) {
            form = h.show(new BankWithdrawScreen(h.container(), h.bank(0)));
        } else {
            form = h.show(new CashWithdrawScreen(h.container(), h.cashBox(0)));
        }
        QVERIFY(waitForForm(form));
        typeAmount(form, u"1000"_qs);
        // Another user took the money meanwhile.
        h.setBalance(path, id, 500);
        h.takeSnackTexts();
        EngineTest::click(form->submitButton());
        if (!form->setup().confirmTitle.isEmpty()) {
            QDialog* confirm = waitForConfirm();
            QVERIFY(confirm);
            EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        }
        QTRY_COMPARE(h.standin().requestCount(bank ? u"/bank/withdraw"_qs : u"/cashregister/withdraw"_qs), 1);
        // The refusal has to release the form, so the user can correct the amount and press again.
        QTRY_VERIFY(!form->guard()->isBusy());
        const QStringList snacks = h.takeSnackTexts();
        QCOMPARE(snacks.size(), 1);
        // The cash page adds the server's message after a colon; the other three show the fixed
        // text alone.
        QCOMPARE(snacks.first(), serverText ? T::withdrawFailed + u": موجودی حساب برای این مبلغ کافی نیست"_qs
                                            : T::withdrawFailed);
        // The balance is still the 500 set above, so the refused amount was not taken in part
        // either.
        QCOMPARE(h.stored(path, id), 500.0);
        QCOMPARE(form->amountField()->text(), u"1,000"_qs);   // the input stays
        Q_UNUSED(before);
    }

    // An account whose current balance did not come with the list: the form
    // shows it as unknown, refuses every amount with a clear text and sends
    // nothing (an unknown balance is no cap of 0 and no missing cap).
    void unknownBalanceSendsNothing_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("bank withdrawal dialog") << u"bank dialog"_qs;
        QTest::newRow("cash withdrawal page") << u"cash page"_qs;
        QTest::newRow("transfer dialog") << u"transfer"_qs;
    }
    void unknownBalanceSendsNothing()
    {
        QFETCH(QString, which);
        MovesHarness h;
        BankAccountRecord bank = h.bank(0);
        // Clears the balance in the local copy alone. The books still hold one, so a refusal can
        // come from nowhere but the form.
        bank.finalBalance.reset();
        CashBoxRecord box = h.cashBox(0);
        box.finalBalance.reset();
        AccountMoveForm* form = nullptr;
        h.show(new QWidget);
        if (which == u"bank dialog"_qs) {
            auto* d = new BankWithdrawDialog(h.container(), bank, h.window());
            d->open();
            form = d->form();
        } else if (which == u"transfer"_qs) {
            auto* d = new BankTransferDialog(h.container(), bank, h.window());
            d->open();
            form = d->form();
        } else {
            form = h.show(new CashWithdrawScreen(h.container(), box));
        }
        QVERIFY(waitForForm(form));
        auto* line = form->findChild<QLabel*>(u"moneyBalanceText"_qs);
        QVERIFY(line);
        QCOMPARE(line->text(), T::currentBalance + MoneyTexts::unreadableAmount);
        // 1000 would be an ordinary amount, so the error comes from the unknown balance and not
        // from the input.
        typeAmount(form, u"1000"_qs);
        QCOMPARE(form->amountError(), T::balanceUnknown);
        QVERIFY(!form->submitButton()->isEnabled());
        h.takeSnackTexts();
        // Counts requests of every route, so a balance lookup or any other call on submit would
        // show as well.
        const int before = h.standin().requests().size();
        // Called directly because the button is disabled; it shows that submit itself refuses and
        // says why.
        form->submit();
        QStringList snacks;
        // Taking the snacks empties the list, and QTRY_VERIFY may evaluate its condition several
        // times. Collecting them in `snacks` keeps a text that an earlier try has already taken.
        QTRY_VERIFY(!(snacks += h.takeSnackTexts()).isEmpty());
        QCOMPARE(snacks, QStringList{T::balanceUnknown});
        QTest::qWait(50);
        QCOMPARE(h.standin().requests().size(), before);
        QVERIFY(!form->guard()->isBusy());
    }

    // The four withdrawals: titles, balances shown and tested (the cash
    // dialog cuts the fraction), summary lines, the request body and key.
    void withdrawalVariants()
    {
        MovesHarness h;
        const CashBoxRecord cash0 = h.cashBox(0);
        h.setBalance(u"/cashregister"_qs, cash0.id, 1000.75);
        const CashBoxRecord cash = h.cashBox(0);

        const AccountMoveSetup dialogSetup = cashWithdrawSetup(cash, AccountMoveSetup::Presentation::dialog);
        QCOMPARE(dialogSetup.title, T::cashWithdrawTitle);
        // The dialog cuts 1000.75 to 1000, while the page below keeps the fraction: 1000750
        // thousandths are 1000.75.
        QCOMPARE(dialogSetup.balance, Decimal::fromInteger(1000));
        QCOMPARE(dialogSetup.amountHint, T::cashWithdrawHint);
        const AccountMoveSetup pageSetup = cashWithdrawSetup(cash, AccountMoveSetup::Presentation::page);
        QCOMPARE(pageSetup.balance, Decimal::fromMillis(1000750));
        QVERIFY(pageSetup.amountHint.isEmpty());
        // A withdrawal has no destination, so the first argument is empty. 250000 is above this
        // balance, yet the lines are still built, as they do not depend on the cap.
        QCOMPARE(pageSetup.summaryLines({}, Decimal::fromInteger(250000)),
                 (QStringList{T::cashBoxLine + cash.name, T::withdrawAmountLine + formatToman(250000)}));
        // Dialog and page label the amount differently in the summary, so the last line is
        // compared on its own.
        QCOMPARE(dialogSetup.summaryLines({}, Decimal::fromInteger(250000)).last(), T::amountLine + formatToman(250000));

        // The cash dialog: 1000 passes, 1001 is refused.
        auto* dialog = new CashWithdrawDialog(h.container(), cash, h.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<CashWithdrawDialog> open(dialog);
        dialog->open();
        // The cap seen from the user's side: 1001 exceeds the cut balance of 1000, and exactly
        // 1000 empties the whole part.
        typeAmount(dialog->form(), u"1001"_qs);
        QCOMPARE(dialog->form()->amountError(), T::withdrawOverBalance);
        typeAmount(dialog->form(), u"1000"_qs);
        QVERIFY(!dialog->form()->amountError());
        h.saveShot(u"money_cash_withdraw_dialog"_qs, dialog);
        EngineTest::click(dialog->form()->submitButton());
        QTRY_VERIFY(!open);
        QCOMPARE(h.lastBody(u"/cashregister/withdraw"_qs),
                 (u"{\"cash_register_id\":\""_qs + cash.id + u"\",\"amount\":1000,\"description\":\"\"}"_qs).toUtf8());

        // The bank page: 13 digits is above any balance; the real cash page
        // refuses a thirteenth digit.
        h.show(new QWidget);
        auto* bankPage = h.show(new BankWithdrawScreen(h.container(), h.bank(0)));
        // The bank page accepts the thirteenth digit and reports the cap, whereas the cash page
        // below does not let that digit in at all.
        typeAmount(bankPage, u"1234567890123"_qs);
        QCOMPARE(bankPage->amountField()->text(), u"1,234,567,890,123"_qs);
        QCOMPARE(bankPage->amountError(), T::withdrawOverBalance);
        QVERIFY(!bankPage->submitButton()->isEnabled());
        auto* cashPage = h.show(new CashWithdrawScreen(h.container(), h.cashBox(1)));
        typeAmount(cashPage, u"123456789012"_qs);
        // The thirteenth digit is pressed on its own, so the unchanged text shows that this very
        // key was refused.
        QTest::keyClick(cashPage->amountField()->edit(), Qt::Key_3);
        QCOMPARE(cashPage->amountField()->text(), u"123,456,789,012"_qs);
    }

    // The cash page asks before it sends, names the amount in ASCII digits
    // and sends a real amount; the cash history that is open shows the row.
    void cashWithdrawPageAsks()
    {
        MovesHarness h;
        const CashBoxRecord cash = h.cashBox(0);
        h.show(new QWidget);
        auto* page = h.show(new CashWithdrawScreen(h.container(), cash));
        // Typed in Persian digits; the question and the body below have to show 250,000 and 250000
        // in ASCII.
        typeAmount(page, u"۲۵۰۰۰۰"_qs);
        QVERIFY(page->submitButton()->isEnabled());
        h.saveShot(u"money_cash_withdraw_page"_qs);
        QPointer<AccountMoveForm> alive(page);
        EngineTest::click(page->submitButton());
        QDialog* confirm = waitForConfirm();
        QVERIFY(confirm);
        // The title counts in either place, as the window title or as a label inside the dialog.
        QVERIFY(confirm->windowTitle() == T::confirmWithdrawTitle || dialogText(confirm).contains(T::confirmWithdrawTitle));
        QVERIFY(dialogText(confirm).contains(T::amountPrefix + u"250,000"_qs + T::tomanSuffix + cash.name
                                             + T::withdrawQuestionEnd));
        h.saveShot(u"money_cash_withdraw_confirm"_qs);
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        // The page is deleted once the withdrawal has succeeded, so the checks after this line
        // must not touch `page`.
        QTRY_VERIFY(!alive);
        QCOMPARE(h.standin().requestCount(u"/cashregister/withdraw"_qs), 1);
        QCOMPARE(h.navigator()->top()->metaObject()->className(), "CashBoxesScreen");
        QCOMPARE(h.stored(u"/cashregister"_qs, cash.id), cash.finalBalance->toDouble() - 250000);
        // The page sends a real amount, yet a whole one goes out as 250000, without a decimal
        // point.
        QCOMPARE(h.lastBody(u"/cashregister/withdraw"_qs),
                 (u"{\"cash_register_id\":\""_qs + cash.id + u"\",\"amount\":250000,\"description\":\"\"}"_qs).toUtf8());
    }

    // The transfer page: loading, then the form; a failure of the list shows
    // "خطا: " and the error in place of the body.
    void transferPageListFailure()
    {
        MovesHarness h;
        // Queued before the page exists, so the page's own list request is the one that fails.
        // h.bank(0) reads the books directly and does not use the failure up.
        h.standin().failNext(u"/bank"_qs, 1, 500, {{u"message"_qs, u"خطای سرور"_qs}});
        auto* page = h.show(new BankTransferScreen(h.container(), h.bank(0)));
        QTRY_COMPARE(page->shown(), AccountMoveForm::Shown::failed);
        // Pins the prefix alone and leaves the wording of the error behind it open.
        QVERIFY(page->messageLabel()->text().startsWith(T::errorPrefix));
    }
};

ZORVEL_TEST_MAIN(MoneyMovesTest)

#include "tst_money_moves.moc"

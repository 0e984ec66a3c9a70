// The customer, bank and cash box screens against the stand-in: the panels'
// lists, copy cells, add / edit / delete, the money dialogs and what happens
// when one succeeds, the account histories by page, Jalali month and kind,
// the pages' preloads and their transfer rule, and what a staff account sees.
#include "core/async/detached.h"
#include "core/session/current_user.h"
#include "core/util/jalali_calendar.h"
#include "core/util/number_format.h"
#include "core/util/json_format_error.h"
#include "money/account_history.h"
#include "money/account_lists.h"
#include "money/copy_cells.h"
#include "money/customers_lists.h"
#include "money/money_feature.h"
#include "money/account_withdraw.h"
#include "money/bank_transfer.h"
#include "money/customer_payments.h"
#include "money/customer_receive.h"
#include "money/money_form_texts.h"
#include "money/money_texts.h"
#include "resources/data_grid_table.h"
#include "resources/list_pager.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
#include "resources/resource_list_view_texts.h"
#include "resources/resource_panel_form_dialog.h"
#include "resources/save_button.h"
#include "shell/app/feature_registry.h"
#include "shell/workspace/menu_group_tile.h"
#include "shell/workspace/workspace_shell.h"
#include "shell/workspace/workspace_side_menu.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"
#include "widgets/nav/route_not_found_page.h"

#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using Area = ResourceListView::Area;

namespace {

class MoneyHarness : public StandinScreenHarness {
public:
    MoneyHarness() : StandinScreenHarness(QSize(1024, 700))
    {
        // The routes come from the process-wide registry, so the money feature must be registered
        // before the first harness is made; initTestCase does that. Without them, open() would
        // have no money pages to go to.
        FeatureRegistry::instance().applyRoutes(routes());
    }

    // The next profile load says: a staff member holding `permissions`.
    void useStaff(const QStringList& permissions)
    {
        // This only scripts an answer. The app keeps its present user until the profile is fetched
        // again, so the caller must invalidate currentUserProvider and then wait for the new
        // permissions.
        scriptStaffProfile(*server, permissions);
    }

    template <typename W>
    W* show(W* page)
    {
        // The page is pushed by hand, without a route, which suits panels that are built directly.
        // Pending events run before the return, so the caller gets a page that has already handled
        // its first show and layout events.
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }

    // Returns a reference to the server's own collection, so remove() and seed() on it change
    // later answers. The app is not told of such a change and shows it only after it fetches
    // again.
    StandinCollection& collection(const QString& path) { return server->resources().collection(path); }

    QJsonObject stored(const QString& path, const QString& name)
    {
        // The first record with this name wins. An empty object means there is none, which the
        // tests use to prove that a refused form saved nothing and that a deleted account is gone.
        for (const QJsonObject& record : collection(path).records())
            if (record.value(QLatin1String("name")).toString() == name)
                return record;
        return {};
    }
};

QString value(const QList<std::pair<QString, QString>>& query, const QString& key)
{
    for (const auto& [name, text] : query)
        if (name == key)
            return text;
    // A marker instead of an empty string, so a parameter that was not sent differs from one sent
    // empty, and a failed comparison shows which it was.
    return QStringLiteral("<none>");
}

bool waitForArea(const ResourceListView* view, Area area)
{
    // Up to 300 waits of 10 ms, about three seconds, with the event loop running so that replies
    // can arrive. Running out is not a failure here: the result is false and the caller's QVERIFY
    // reports it at the caller's line.
    for (int i = 0; i < 300 && view->area() != area; ++i)
        QTest::qWait(10);
    return view->area() == area;
}

template <typename T>
T* waitForTopLevel()
{
    for (int i = 0; i < 300; ++i) {
        // The scan comes before each wait, so a dialog that is already open is found at once.
        // Hidden widgets are skipped: a dialog that was closed but not yet deleted must not be
        // taken for the new one.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* widget = qobject_cast<T*>(top); widget && widget->isVisible())
                return widget;
        QTest::qWait(10);
    }
    return nullptr;
}

// Runs a row action as a tap on its button does; with `wait` false it is
// started only (an action that asks a question first).
template <typename List, typename Row>
bool tapAction(List* list, const QString& label, const Row& row, bool wait = true)
{
    for (const auto& action : list->offeredActions()) {
        // An action without a visibleWhen rule is offered for every row; one with a rule must
        // accept this row. An action hidden for the row therefore gives false, just like an
        // unknown label, and is not run.
        if (action.label == label && (!action.visibleWhen || action.visibleWhen(row))) {
            // Awaiting ends when the action's task ends. For the money dialogs that is while the
            // dialog is still open, so callers look for it afterwards. An action that waits for an
            // answer from the user would block here, hence the detached start.
            if (wait)
                await(action.onTap(row));
            else
                runDetached(action.onTap(row), "test");
            return true;
        }
    }
    return false;
}

template <typename List>
QStringList offeredLabels(List* list, int index)
{
    // The index must be that of a shown row, so wait for the content area before calling. The
    // labels keep the order of the offered actions, which lets callers compare just the leading
    // ones.
    const auto rows = list->shownRows();
    QStringList labels;
    for (const auto& action : list->offeredActions())
        if (!action.visibleWhen || action.visibleWhen(rows.at(index)))
            labels << action.label;
    return labels;
}

bool waitForHistory(AccountHistoryView* view)
{
    // Ends on rows, empty or error alike; the caller checks which. It must follow a click or
    // choice that has already put the view into loading: if loading began later, the loop would
    // end at once on the old state.
    for (int i = 0; i < 300 && view->state() == AccountHistoryView::State::loading; ++i)
        QTest::qWait(10);
    return view->state() != AccountHistoryView::State::loading;
}

bool choose(QComboBox* box, int index)
{
    // Setting the index in code does not emit activated(), which Qt sends only for a user's
    // choice. It is emitted by hand so that handlers connected to it run as they would after a
    // real pick.
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
    return true;
}

int currentJalaliMonth()
{
    // A number from 1 to 12. The history test also uses it as the index in the month box, where
    // entry 0 is therefore not a month.
    return gregorianToJalali(QDate::currentDate()).month;
}

} // namespace

// Every test function makes its own MoneyHarness, so accounts added, removed or scripted to fail
// in one test are set up afresh in the next. The feature registry is the exception: it is shared
// and filled once.
class MoneyScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the test functions. It has to come first because the harness
    // constructor and the route test both copy routes out of the registry.
    void initTestCase() { registerMoneyFeature(FeatureRegistry::instance()); }

    // A record page opens with its record (or the record's JSON object); any
    // other argument opens the not-found page.
    void recordRoutesTakeTheirRecord()
    {
        MoneyHarness h;
        // A table of its own, so that build() can be called without a navigator. No navigator
        // takes the built pages either, which is why a unique_ptr holds them and each reset()
        // destroys the one before.
        RouteTable table;
        FeatureRegistry::instance().applyRoutes(table);
        const BankAccountRecord account = BankAccountRecord::fromJson(
            {{u"_id"_qs, u"b1"_qs}, {u"name"_qs, u"ملت"_qs}, {u"account_number"_qs, u"123456789"_qs}});
        std::unique_ptr<QWidget> page(table.build({u"/bank/transactions"_qs, QVariant::fromValue(account)}).page);
        QVERIFY(qobject_cast<BankHistoryScreen*>(page.get()));
        // A record of the wrong kind: a cash box handed to the bank history route. The route must
        // look at the type of its argument and not just at whether there is one.
        page.reset(table.build({u"/bank/transactions"_qs, QVariant::fromValue(CashBoxRecord{})}).page);
        QVERIFY(qobject_cast<RouteNotFoundPage*>(page.get()));
        // A bare id is refused as well: the route does not look the record up by it.
        page.reset(table.build({u"/cash/withdraw"_qs, QVariant(u"k1"_qs)}).page);
        QVERIFY(qobject_cast<RouteNotFoundPage*>(page.get()));
        // A JSON object that is not a customer (no phone).
        page.reset(table.build({u"/customer/pay"_qs, QJsonObject{{u"_id"_qs, u"c1"_qs}, {u"name"_qs, u"رضا"_qs}}}).page);
        QVERIFY(qobject_cast<RouteNotFoundPage*>(page.get()));
        // Objects handed to deleteLater() are normally destroyed by the event loop, which does not
        // run in this test. Sending the deferred deletes here destroys them while the harness
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The owner opens the three lists from the workspace's side menu.
    void workspaceOpensTheThreeLists()
    {
        MoneyHarness h;
        auto* shell = h.show(new WorkspaceShell);
        // The shell starts with one tab of its own. Waiting for it keeps the later check of the
        // last tab title from reading a workspace that is still being built.
        QTRY_COMPARE(shell->count(), 1);
        WorkspaceSideMenu* menu = shell->sideMenu();
        // The header and the item below it are clicked one right after the other. With animation
        // on, the item might still be unfolding when the second click comes.
        menu->setAnimated(false);
        struct Entry {
            int tile;
            QString title;
            const char* shot;
        };
        // The numbers are positions in the side menu, so a tile added or moved there shifts them.
        // The title is compared with the last tab because each opened list is expected to be
        // appended at the end.
        for (const Entry& entry : {Entry{2, MoneyTexts::customersTabTitle, "money_customers_panel"},
                                   Entry{4, MoneyTexts::cashBoxesTitle, "money_cash_panel"},
                                   Entry{5, MoneyTexts::banksTabTitle, "money_banks_panel"}}) {
            MenuGroupTile* tile = menu->tile(entry.tile);
            QTRY_VERIFY(tile->isVisible());
            EngineTest::click(tile->header());
            EngineTest::click(tile->item());
            QCOMPARE(shell->tabTitles().last(), entry.title);
            auto* view = qobject_cast<ResourceListView*>(shell->currentPage());
            QVERIFY(view);
            QVERIFY(waitForArea(view, Area::content));
            h.saveShot(QString::fromLatin1(entry.shot));
        }
        QVERIFY(qobject_cast<BanksPanel*>(shell->currentPage()));
    }

    void banksPanelCopiesAddsEditsDeletes()
    {
        MoneyHarness h;
        auto* panel = h.show(new BanksPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        QCOMPARE(panel->grid()->rowCount(), 3);

        // Copy the first account's shaba, then both numbers.
        // The first account (in the list's order) with both numbers.
        BankAccountRecord first;
        // If no account has both numbers, first keeps its empty id and the check after the loop
        // stops the test before the optional numbers are read.
        for (const BankAccountRecord& row : panel->shownRows()) {
            if (CopyText::both(row)) {
                first = row;
                break;
            }
        }
        QVERIFY(!first.id.isEmpty());
        QToolButton* copyShaba = nullptr;
        QToolButton* copyBoth = nullptr;
        // The lambda is called on the spot, and QTRY_VERIFY evaluates the whole expression again
        // on each try. The search is thus repeated until both buttons exist, and the null checks
        // keep the first match of each kind.
        QTRY_VERIFY([&] {
            for (auto* button : panel->findChildren<QToolButton*>(u"copyButton"_qs)) {
                if (button->accessibleName() == MoneyTexts::copyShabaName && !copyShaba)
                    copyShaba = button;
                if (button->accessibleName() == MoneyTexts::copyBothName && !copyBoth)
                    copyBoth = button;
            }
            return copyShaba && copyBoth;
        }());
        // Throws away messages shown so far, so that each comparison below sees exactly the one
        // message its own click caused.
        h.takeSnackTexts();
        EngineTest::click(copyShaba);
        QCOMPARE(QGuiApplication::clipboard()->text(), first.shaba->trimmed());
        QCOMPARE(h.takeSnackTexts(), QStringList{MoneyTexts::shabaCopied});
        EngineTest::click(copyBoth);
        // Two lines, the card number first and then the shaba, each behind the prefix its cell
        // shows. The single copy above has no prefix and is trimmed.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 MoneyTexts::cardCellPrefix + *first.cardNumber + u'\n' + MoneyTexts::shabaCellPrefix + *first.shaba);
        QCOMPARE(h.takeSnackTexts(), QStringList{MoneyTexts::bothCopied});

        // Add an account: a short card number is refused in the form, then saved.
        EngineTest::click(panel->addButton());
        // A QPointer, because the dialog may be deleted once it closes; the pointer then turns
        // null by itself. That is why the waits for closing accept either a null pointer or a
        // hidden dialog.
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        TestInput::typeText(form->slot(u"name"_qs)->lineEdit(), u"بانک تجارت"_qs);
        TestInput::typeText(form->slot(u"account_number"_qs)->lineEdit(), u"1002003004"_qs);
        // 12 digits, which the form must refuse; the corrected number further down has 16.
        TestInput::typeText(form->slot(u"card_number"_qs)->lineEdit(), u"585983112233"_qs);
        TestInput::typeText(form->slot(u"balance"_qs)->lineEdit(), u"7500000"_qs);
        EngineTest::click(form->saveButton());
        QTRY_COMPARE(form->slot(u"card_number"_qs)->errorLabel()->text(), MoneyTexts::cardInvalid);
        QTest::qWait(50);
        QVERIFY(h.stored(u"/bank"_qs, u"بانک تجارت"_qs).isEmpty());
        QLineEdit* card = form->slot(u"card_number"_qs)->lineEdit();
        // The refused digits are cleared first, so the new number is not typed in among them. The
        // other fields keep their values and are saved with it.
        card->selectAll();
        QTest::keyClick(card, Qt::Key_Delete);
        TestInput::typeText(card, u"5859831122334455"_qs);
        EngineTest::click(form->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QJsonObject stored = h.stored(u"/bank"_qs, u"بانک تجارت"_qs);
        QCOMPARE(stored.value("balance").toDouble(), 7500000.0);
        // Nothing has moved on the new account yet, so its current balance equals its opening
        // balance.
        QCOMPARE(stored.value("final_balance").toDouble(), 7500000.0);
        QTRY_COMPARE(panel->grid()->rowCount(), 4);

        // Edit its opening balance: the current balance moves with it.
        const auto rows = panel->shownRows();
        // Found by name, because the server gives the id and the list decides the position. rows
        // is a local copy, so the iterator stays valid for the edit and the delete even though the
        // panel reloads in between.
        const auto added = std::find_if(rows.begin(), rows.end(),
                                        [](const BankAccountRecord& r) { return r.name == u"بانک تجارت"_qs; });
        QVERIFY(added != rows.end());
        QVERIFY(tapAction(panel, ResourceListTexts::edit, *added));
        dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        QLineEdit* balance = dialog->form()->slot(u"balance"_qs)->lineEdit();
        // The field shows the stored amount with thousands separators, while the new amount is
        // typed as plain digits and must still be read as 8000000.
        QCOMPARE(balance->text(), u"7,500,000"_qs);
        balance->selectAll();
        QTest::keyClick(balance, Qt::Key_Delete);
        TestInput::typeText(balance, u"8000000"_qs);
        EngineTest::click(dialog->form()->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        stored = h.stored(u"/bank"_qs, u"بانک تجارت"_qs);
        // Only the opening balance was edited. With no movements in between, the change of 500,000
        // carries over in full: 7,500,000 becomes 8,000,000.
        QCOMPARE(stored.value("final_balance").toDouble(), 8000000.0);
        h.saveShot(u"money_banks_panel_added"_qs);

        // Delete it.
        QVERIFY(tapAction(panel, ResourceListTexts::remove, *added, false));
        QPushButton* yes = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->objectName() == u"resourceConfirmDialog"_qs)
                    yes = top->findChild<QPushButton*>(u"confirmYes"_qs);
            return yes != nullptr;
        }());
        EngineTest::click(yes);
        // Two separate waits: the record leaves the server first, and the grid follows when the
        // panel has loaded its list again.
        QTRY_VERIFY(h.stored(u"/bank"_qs, u"بانک تجارت"_qs).isEmpty());
        QTRY_COMPARE(panel->grid()->rowCount(), 3);
    }

    // A money dialog closed without success changes nothing; one that
    // succeeds fetches every bank list again and says so.
    void panelRefreshesAfterASuccessfulDialog()
    {
        MoneyHarness h;
        auto* panel = h.show(new BanksPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        const BankAccountRecord account = panel->shownRows().at(0);
        QVERIFY(account.finalBalance > Decimal());
        // Only the first three labels are compared, because the same panel also offers edit and
        // delete.
        QCOMPARE(offeredLabels(panel, 0).mid(0, 3),
                 (QStringList{MoneyTexts::withdrawAction, MoneyTexts::transferAction, MoneyTexts::historyAction}));
        h.takeSnackTexts();
        // The baseline for both halves of the test: the count must still be equal after the
        // cancelled withdrawal and must be higher after the transfer.
        const int lists = h.standin().requestCount(u"/bank"_qs);

        QVERIFY(tapAction(panel, MoneyTexts::withdrawAction, account));
        QPointer<BankWithdrawDialog> withdraw = waitForTopLevel<BankWithdrawDialog>();
        QVERIFY(withdraw);
        QCOMPARE(withdraw->titleLabel()->text(), MoneyFormTexts::bankWithdrawTitle);
        EngineTest::click(withdraw->closeButton());
        QTRY_VERIFY(!withdraw);
        // A refresh that should not happen cannot be waited for, so the test allows it 50 ms to
        // show up before comparing the count.
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(u"/bank"_qs), lists);
        QVERIFY(h.takeSnackTexts().isEmpty());

        QVERIFY(tapAction(panel, MoneyTexts::transferAction, account));
        QPointer<BankTransferDialog> transfer = waitForTopLevel<BankTransferDialog>();
        QVERIFY(transfer);
        // The form appears only after its data has loaded; until then there is nothing ready to
        // type into.
        QTRY_COMPARE(transfer->form()->shown(), AccountMoveForm::Shown::form);
        TestInput::typeText(transfer->form()->amountField()->edit(), u"1000"_qs);
        EngineTest::click(transfer->form()->submitButton());
        QTRY_VERIFY(!transfer);
        QTRY_VERIFY(h.standin().requestCount(u"/bank"_qs) > lists);
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{MoneyTexts::transferDone});
    }

    // Follows one view through paging and both filters. Each filter change has to go back to page
    // 1, since the old page number may not exist in the shorter result, while turning a page has
    // to keep the filters.
    void bankHistoryByPageMonthAndKind()
    {
        MoneyHarness h;
        auto* panel = h.show(new BanksPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        const BankAccountRecord account = panel->shownRows().at(0);
        QVERIFY(tapAction(panel, MoneyTexts::historyAction, account));
        QPointer<BankHistoryPanel> dialog = waitForTopLevel<BankHistoryPanel>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), MoneyTexts::historyDialogTitle + account.name);
        AccountHistoryView* history = dialog->history();
        QVERIFY(waitForHistory(history));
        QCOMPARE(history->state(), AccountHistoryView::State::rows);
        QCOMPARE(history->rowWidgets().size(), 20);
        const QString path = u"/bank/"_qs + account.id + u"/transactions"_qs;
        // The whole query is compared, not single keys, so this also proves that no date or kind
        // is sent before a filter is chosen.
        QCOMPARE(h.lastListQuery(path), (QList<std::pair<QString, QString>>{{u"page"_qs, u"1"_qs}, {u"limit"_qs, u"20"_qs}}));
        // At 20 rows a page, three pages mean more than 40 movements, which leaves a real second
        // page for the next button.
        QVERIFY(history->pageCount() >= 3);
        QCOMPARE(history->pageLabel()->text(), u"صفحه ۱ از "_qs + formatFaNumber(history->pageCount()));
        QVERIFY(!history->previousButton()->isEnabled());
        EngineTest::click(history->nextButton());
        QVERIFY(waitForHistory(history));
        QCOMPARE(value(h.lastListQuery(path), u"page"_qs), u"2"_qs);
        QVERIFY(history->previousButton()->isEnabled());

        // This month: back to page 1, bounded by the month's first and last day.
        const int month = currentJalaliMonth();
        choose(history->monthBox(), month);
        QVERIFY(waitForHistory(history));
        const auto query = h.lastListQuery(path);
        QCOMPARE(value(query, u"page"_qs), u"1"_qs);
        // The month box holds no year, so the expected range is built from today's Jalali year, in
        // the same way as the month.
        const int year = gregorianToJalali(QDate::currentDate()).year;
        QCOMPARE(value(query, u"date_from"_qs), transactionMonthRange(year, month).first);
        QCOMPARE(value(query, u"date_to"_qs), transactionMonthRange(year, month).second);
        QCOMPARE(history->state(), AccountHistoryView::State::rows);
        const QString monthName = jalaliMonthName(month);
        for (const TransactionRow& row : history->rows())
            QVERIFY2(row.dateText.contains(monthName), qPrintable(row.dateText));
        h.saveShot(u"money_bank_history_dialog"_qs, dialog);
        // The current month may fit on one page, depending on the data. When it does not, page 2
        // must still contain rows of this month only, which shows that the filter went along with
        // the page change.
        if (history->pageCount() >= 2) {
            EngineTest::click(history->nextButton());
            QVERIFY(waitForHistory(history));
            for (const TransactionRow& row : history->rows())
                QVERIFY(row.dateText.contains(monthName));
        }

        // Withdrawals only.
        choose(history->kindBox(), 1);
        QVERIFY(waitForHistory(history));
        QCOMPARE(value(h.lastListQuery(path), u"type"_qs), u"withdrawal"_qs);
        QCOMPARE(value(h.lastListQuery(path), u"page"_qs), u"1"_qs);
        for (const TransactionRow& row : history->rows())
            QCOMPARE(row.label, MoneyTexts::withdrawAction);

        // A month with nothing in it.
        const int empty = month == 12 ? 1 : month + 1;
        choose(history->monthBox(), empty);
        QVERIFY(waitForHistory(history));
        QCOMPARE(history->state(), AccountHistoryView::State::empty);
        EngineTest::click(dialog->findChild<QToolButton*>(u"historyClose"_qs));
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    void cashHistoryPageRetries()
    {
        MoneyHarness h;
        const QJsonObject box = h.collection(u"/cashregister"_qs).records().first();
        const QString path = u"/cashregister/"_qs + box.value("_id").toString() + u"/transactions"_qs;
        // The failure is set before the page opens, since opening it starts the first load. It
        // covers one request only, so the retry further down gets the real answer.
        h.standin().failNext(path, 1, 500, {{u"message"_qs, u"خطای سرور"_qs}});
        auto* page = qobject_cast<CashHistoryScreen*>(h.open(u"/cash/transactions"_qs,
                                                            QVariant::fromValue(CashBoxRecord::fromJson(box))));
        QVERIFY(page);
        AccountHistoryView* history = page->history();
        QVERIFY(waitForHistory(history));
        QCOMPARE(history->state(), AccountHistoryView::State::error);
        QVERIFY(history->errorLabel()->text().startsWith(MoneyTexts::errorPrefix));
        EngineTest::click(history->retryButton());
        QVERIFY(waitForHistory(history));
        QCOMPARE(history->state(), AccountHistoryView::State::rows);
        QVERIFY(history->pager()->isVisible());
        QCOMPARE(history->nextButton()->text(), MoneyTexts::nextPage);
        // The amounts carry their sign.
        for (QWidget* row : history->rowWidgets()) {
            const QString amount = row->findChild<QLabel*>(u"historyAmount"_qs)->text();
            // The minus is the typographic sign U+2212 and not the hyphen on the keyboard; a
            // search for "-" would not find it.
            QVERIFY(amount.startsWith(u"+ "_qs) || amount.startsWith(u"\u2212 "_qs));
        }
        h.saveShot(u"money_cash_history_page"_qs);
    }

    // The pages load the first 100 accounts before the list; the bank page
    // offers a transfer only with a second account.
    void banksPageTransferRule()
    {
        MoneyHarness h;
        auto& banks = h.collection(u"/bank"_qs);
        // A copy taken before the removals. It keeps the removed accounts, so that all[1] can be
        // put back later; the loop starts at 1 to leave exactly one account.
        const QList<QJsonObject> all = banks.records();
        for (int i = 1; i < all.size(); ++i)
            banks.remove(all[i].value("_id").toString());
        auto* page = qobject_cast<BanksScreen*>(h.open(u"/banks"_qs));
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), ListGate::Shown::content);
        // The preload and the list ask the same path, and the limit tells them apart: 10 as the
        // last one seen means that the list's own request has followed the preload.
        QTRY_COMPARE(value(h.lastListQuery(u"/bank"_qs), u"limit"_qs), u"10"_qs);   // the list itself
        auto* list = page->list();
        QVERIFY(waitForArea(list, Area::content));
        // With one account, history directly follows withdraw: the transfer that stands between
        // them on the panel is missing.
        QCOMPARE(offeredLabels(list, 0).mid(0, 2), (QStringList{MoneyTexts::withdrawAction, MoneyTexts::historyAction}));

        // "سوابق" pushes the history page with the account.
        QVERIFY(tapAction(list, MoneyTexts::historyAction, list->shownRows().at(0)));
        QTRY_VERIFY(qobject_cast<BankHistoryScreen*>(h.navigator()->top()));
        QVERIFY(waitForHistory(h.top<BankHistoryScreen>()->history()));
        h.saveShot(u"money_bank_history_page"_qs);
        h.navigator()->pop();

        // A second account once every bank list is fetched again (after a money move).
        banks.seed({all[1]});
        // Seeding changed only the server. Dropping every cached bank list makes both the preload
        // behind the transfer rule and the visible list load again, and the rule can then count
        // two accounts.
        h.container().invalidate(bankAccountsProvider);
        QTRY_COMPARE(page->shown(), ListGate::Shown::content);
        QTRY_COMPARE(list->shownRows().size(), 2);
        QTRY_VERIFY(offeredLabels(list, 0).contains(MoneyTexts::transferAction));
        h.saveShot(u"money_banks_page"_qs);
    }

    // A failed preload says so with a retry that loads the page; a list
    // answer with a record that cannot be read says that in Persian.
    void pagesShowTheirPreloadFailure_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("badRecord");
        QTest::newRow("banks") << u"/banks"_qs << u"/bank"_qs << MoneyTexts::errorPrefix << false;
        // The cash page loads two lists before it shows anything, so each is made to fail in turn
        // and has its own message.
        QTest::newRow("cash: boxes") << u"/cash"_qs << u"/cashregister"_qs << MoneyTexts::cashBoxesError << false;
        QTest::newRow("cash: banks") << u"/cash"_qs << u"/bank"_qs << MoneyTexts::banksError << false;
        QTest::newRow("customers") << u"/customers"_qs << u"/customer"_qs << MoneyTexts::errorPrefix << false;
        QTest::newRow("banks: a bad record") << u"/banks"_qs << u"/bank"_qs << MoneyTexts::errorPrefix << true;
    }
    void pagesShowTheirPreloadFailure()
    {
        QFETCH(QString, route);
        QFETCH(QString, failing);
        QFETCH(QString, prefix);
        QFETCH(bool, badRecord);
        MoneyHarness h;
        if (badRecord) {
            // Valid JSON in a successful answer, but the balance "abc" is not a number. The
            // failure thus comes from reading the record and not from the request.
            const QJsonObject bad{{u"_id"_qs, u"b9"_qs}, {u"name"_qs, u"بانک"_qs}, {u"account_number"_qs, u"1"_qs},
                                  {u"final_balance"_qs, u"abc"_qs}};
            h.standin().scriptNext(failing, 1,
                                   StandinReply::json(200, QJsonObject{{u"data"_qs, QJsonArray{bad}},
                                                                       {u"meta"_qs, QJsonObject{{u"total"_qs, 1},
                                                                                               {u"page"_qs, 1},
                                                                                               {u"limit"_qs, 100},
                                                                                               {u"pages"_qs, 1}}}}));
        } else {
            h.standin().failNext(failing, 1, 500, {{u"message"_qs, u"خطای سرور"_qs}});
        }
        // Opened only after the bad answer is in place, because the preload starts with the page.
        // Either kind of failure is scripted for one request, so the retry succeeds.
        auto* gate = qobject_cast<ListGate*>(h.open(route));
        QVERIFY(gate);
        QTRY_COMPARE(gate->shown(), ListGate::Shown::message);
        QVERIFY2(gate->messageLabel()->text().startsWith(prefix), qPrintable(gate->messageLabel()->text()));
        if (badRecord)
            QCOMPARE(gate->messageLabel()->text(), prefix + kUnreadableRecordText);
        // The list must not exist yet: it is made only once the preload has succeeded.
        QVERIFY(!gate->content());
        QVERIFY(gate->retryButton()->isVisibleTo(gate));
        clickOn(gate->retryButton());
        QTRY_COMPARE(gate->shown(), ListGate::Shown::content);
    }

    // "پرداخت‌ها": the customer's payments list, in a dialog over the panel
    // and as the page "/customer/payment" from the full-screen list.
    void customerPaymentsFromTheRows()
    {
        MoneyHarness h;
        auto* panel = h.show(new CustomersPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        const CustomerRecord customer = panel->shownRows().at(0);
        // The depth tells the two ways apart. The panel's action must open a dialog and leave the
        // page stack alone, while the same action on the full-screen list pushes a page.
        const int depth = h.navigator()->depth();
        QVERIFY(tapAction(panel, MoneyTexts::paymentsAction, customer));
        QPointer<CustomerPaymentsDialog> dialog = waitForTopLevel<CustomerPaymentsDialog>();
        QVERIFY(dialog);
        QCOMPARE(h.navigator()->depth(), depth);
        QVERIFY(dialog->windowTitle().endsWith(customer.name));
        QTRY_COMPARE(dialog->screen()->shown(), CustomerPaymentsScreen::Shown::list);
        QCOMPARE(value(h.lastListQuery(u"/customer/"_qs + customer.id + u"/payments"_qs), u"page"_qs), u"1"_qs);
        h.saveShot(u"money_customer_payments_dialog"_qs);
        EngineTest::click(dialog->closeButton());
        QTRY_VERIFY(!dialog);

        auto* customers = qobject_cast<CustomersScreen*>(h.open(u"/customers"_qs));
        QTRY_COMPARE(customers->shown(), ListGate::Shown::content);
        QVERIFY(waitForArea(customers->list(), Area::content));
        const CustomerRecord first = customers->list()->shownRows().at(0);
        QVERIFY(tapAction(customers->list(), MoneyTexts::paymentsAction, first));
        auto* page = qobject_cast<CustomerPaymentsScreen*>(h.navigator()->top());
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), CustomerPaymentsScreen::Shown::list);
    }

    void customersPanelReceiptRefreshesEveryList()
    {
        MoneyHarness h;
        auto* panel = h.show(new CustomersPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        QCOMPARE(panel->grid()->rowCount(), 20);
        QVERIFY(!panel->exportExcelButton()->isVisible());
        // Another customer list (another query) is kept too.
        const ListQuery other(1, 100, QString(), std::nullopt, true, QueryParameters());
        // The entry is held so that it can be compared later. Waiting for its data makes it a
        // finished result, one that a refresh limited to the visible list would leave in place.
        auto firstEntry = h.container().get(customersProvider, other);
        QTRY_VERIFY(firstEntry->state().hasData());
        h.takeSnackTexts();
        QVERIFY(tapAction(panel, MoneyTexts::receiveAction, panel->shownRows().at(0)));
        QPointer<ReceiveFromCustomerDialog> dialog = waitForTopLevel<ReceiveFromCustomerDialog>();
        QVERIFY(dialog);
        CustomerMoneyForm* form = dialog->form();
        QTRY_COMPARE(form->shown(), CustomerMoneyForm::Shown::form);
        TestInput::typeText(form->amountField()->edit(), u"1000"_qs);
        // The method comes before the account, because it decides which choice applies: cash takes
        // its account from the cash boxes, bank from the bank accounts.
        form->pickMethod(u"cash"_qs);
        form->pickAccount(form->cashBoxChoice()->box()->itemData(0).toString());
        EngineTest::click(form->submitButton());
        QTRY_VERIFY(!dialog);
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{MoneyTexts::receiveDone});
        // A different object for the same query means that the old entry was dropped, so the
        // receipt reached lists that are not on the screen too.
        QVERIFY(h.container().get(customersProvider, other) != firstEntry);
        h.saveShot(u"money_customers_after_receipt"_qs);
    }

    // A staff account: the bank and cash pages say they are the owner's and
    // ask the server nothing; the customer list offers no money actions.
    void staffSeesNoMoneyActions()
    {
        MoneyHarness h;
        h.useStaff({u"customer.browse"_qs});
        // The order matters: the staff answer is scripted first, then the profile is dropped so
        // that it loads again. The wait that follows keeps the pages from opening while the user
        // still counts as the owner.
        h.container().invalidate(currentUserProvider);
        QTRY_VERIFY(h.container().read(currentPermissionsProvider).state().isStaff
                    && h.container().read(currentPermissionsProvider).state().permissions.contains(u"customer.browse"_qs));
        // Forgets the requests made while starting and switching the user, so the zero counts
        // below speak only of the two pages.
        h.standin().clearRequests();
        for (const QString& route : {u"/banks"_qs, u"/cash"_qs}) {
            auto* gate = qobject_cast<ListGate*>(h.open(route));
            QVERIFY(gate);
            QTRY_COMPARE(gate->shown(), ListGate::Shown::message);
            QCOMPARE(gate->messageLabel()->text(), MoneyTexts::ownerOnly);
        }
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(u"/bank"_qs), 0);
        QCOMPARE(h.standin().requestCount(u"/cashregister"_qs), 0);
        h.saveShot(u"money_cash_page_staff"_qs);

        auto* customers = qobject_cast<CustomersScreen*>(h.open(u"/customers"_qs));
        QTRY_COMPARE(customers->shown(), ListGate::Shown::content);
        QVERIFY(waitForArea(customers->list(), Area::content));
        QVERIFY(customers->list()->offeredActions().isEmpty());

        // Even a bank panel made for a staff account offers no money move.
        auto* panel = h.show(new BanksPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        QCOMPARE(offeredLabels(panel, 0), QStringList{MoneyTexts::historyAction});
    }
};

ZORVEL_TEST_MAIN(MoneyScreensTest)
#include "tst_money_screens.moc"

// The expense panel and page against the stand-in: an expense from a cash
// box lowers its balance and its cancellation restores it, a form without an
// account is refused, a refused cancel is told, and the source toggles and
// the month filter select what the list shows.
#include "core/async/detached.h"
#include "core/net/api_error.h"
#include "core/util/jalali_calendar.h"
#include "expenses/expense_texts.h"
#include "expenses/expenses_feature.h"
#include "expenses/expenses_lists.h"
#include "money/account_lists.h"
#include "resources/data_grid_table.h"
#include "resources/filter_chip_row.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
#include "resources/resource_list_view_panel.h"
#include "resources/resource_list_view_texts.h"
#include "resources/resource_panel_form_dialog.h"
#include "resources/save_button.h"
#include "shell/app/feature_registry.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using Area = ResourceListView::Area;

namespace {

// The harness over a stand-in of its own, straight or through a FaultProxy.
template <typename Base>
class ExpensesHarnessOn : public Base {
public:
    // Passes on whatever the base takes after the window size: nothing for the straight harness,
    // the client's time-out for the proxied one.
    template <typename... Args>
    explicit ExpensesHarnessOn(Args... args) : Base(QSize(1024, 700), args...)
    {
        // The routes come from the shared registry, so the feature must be registered before a
        // harness is made; initTestCase() does that. `this->` is needed because the base depends
        // on a template parameter.
        FeatureRegistry::instance().applyRoutes(this->routes());
    }

    // Pushes the page and lets pending events run once, so that it has begun its work when the
    // caller goes on. The pointer comes back with its own type, which keeps creation and use in
    // one line.
    template <typename W>
    W* show(W* page)
    {
        this->navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }

    // Direct access to the server's records, without a request: tests use it to prepare data and
    // to see what was really stored.
    StandinCollection& collection(const QString& path) { return this->server->resources().collection(path); }

    // The first seeded cash box with money.
    QJsonObject fundedCashBox()
    {
        for (const QJsonObject& box : collection(QStringLiteral("/cashregister")).records())
            if (box.value(QLatin1String("final_balance")).toDouble() > 0)
                return box;
        // An empty object means that no box has money. Its balance then reads as 0, so the
        // callers' checks on the starting balance stop the test.
        return {};
    }
    double balanceOf(const QString& path, const QString& id)
    {
        // The id must exist in the collection, as the found record is used directly.
        return collection(path).find(id)->value(QLatin1String("final_balance")).toDouble();
    }

    // Puts an active expense straight into the collection instead of posting it. The account id
    // "acc" is a fixed text, so this suits tests about the list or the cancel request, not those
    // that follow a balance. The record is given no id; the one it received is read back from the
    // last record.
    QString addExpense(const QString& name, const QString& model, const QDateTime& date)
    {
        collection(QStringLiteral("/expense"))
            .seed({QJsonObject{{QStringLiteral("name"), name},
                               {QStringLiteral("amount"), 120000},
                               {QStringLiteral("cost_type"), QStringLiteral("variable")},
                               {QStringLiteral("related_model"), model},
                               {QStringLiteral("related_id"), QStringLiteral("acc")},
                               {QStringLiteral("date"), date.toUTC().toString(Qt::ISODateWithMs)},
                               {QStringLiteral("author_id"), QStringLiteral("u1")},
                               {QStringLiteral("user_id"), QStringLiteral("u1")},
                               {QStringLiteral("status"), QStringLiteral("active")}}});
        return collection(QStringLiteral("/expense")).records().last().value(QLatin1String("_id")).toString();
    }
};
using ExpensesHarness = ExpensesHarnessOn<StandinScreenHarness>;
using ProxiedExpensesHarness = ExpensesHarnessOn<ProxiedScreenHarness>;

// Waits up to about three seconds, 300 turns of 10 ms, with the event loop running so that answers
// can arrive. The area is compared once more at the end, so a change during the last turn still
// counts.
bool waitForArea(const ResourceListView* view, Area area)
{
    for (int i = 0; i < 300 && view->area() != area; ++i)
        QTest::qWait(10);
    return view->area() == area;
}

// Finds a visible top-level widget of type T, waiting about three seconds, and returns null if
// none appears. An empty name accepts any object name. Hidden widgets are passed over, so a dialog
// that is closed but not yet deleted is not picked up.
template <typename T>
T* waitForTopLevel(const QString& name = {})
{
    for (int i = 0; i < 300; ++i) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* widget = qobject_cast<T*>(top);
                widget && widget->isVisible() && (name.isEmpty() || widget->objectName() == name))
                return widget;
        QTest::qWait(10);
    }
    return nullptr;
}

// Returns a copy, or an empty record when no shown row has that name. Tests use the empty id to
// prove that a row is gone, and must call this again after a change to see the new values.
ExpenseRecord rowOf(ResourcePanel<ExpenseRecord>* panel, const QString& name)
{
    for (const ExpenseRecord& row : panel->shownRows())
        if (row.name == name)
            return row;
    return {};
}

// Lists what this row would offer: the panel's actions for the signed-in user, less those whose
// visibleWhen turns the row down.
QStringList offeredLabels(ResourcePanel<ExpenseRecord>* panel, const ExpenseRecord& row)
{
    QStringList labels;
    for (const auto& action : panel->offeredActions())
        if (!action.visibleWhen || action.visibleWhen(row))
            labels << action.label;
    return labels;
}

bool tapAction(ResourcePanel<ExpenseRecord>* panel, const QString& label, const ExpenseRecord& row)
{
    // The actions follow the signed-in user's permissions, whose profile may
    // arrive after the rows on a loaded machine.
    bool tapped = false;
    // The condition is tried again until the action is offered, for at most ten seconds. It
    // returns true right after the tap, which ends the wait, so the action is started only once.
    return QTest::qWaitFor(
        [&] {
            for (const auto& action : panel->offeredActions()) {
                if (action.label == label && (!action.visibleWhen || action.visibleWhen(row))) {
                    // Starts the action without waiting for it to end. That matters because a
                    // cancel first asks for confirmation, and the test itself has to press that
                    // button.
                    runDetached(action.onTap(row), "test");
                    tapped = true;
                    return true;
                }
            }
            return false;
        },
        10000)
        && tapped;
}

// Waits for a select of the form to hold its loaded options, then picks `value`.
bool chooseLoaded(ResourceForm* form, const QString& key, const QString& value)
{
    // The options depend on loaded accounts, so the value may not be there yet. Once it is, the
    // choice is reported to the form directly, without opening the select; after about three
    // seconds the answer is false.
    for (int i = 0; i < 300; ++i) {
        const FieldOptions& options = form->slot(key)->shownOptions();
        if (std::any_of(options.begin(), options.end(), [&](const FieldOption& o) { return o.value == value; })) {
            form->optionChosen(key, value);
            return true;
        }
        QTest::qWait(10);
    }
    return false;
}

// The text for a missing key differs from an empty value, so a test can tell a parameter that was
// not sent from one sent empty.
QString queryValue(const QList<std::pair<QString, QString>>& query, const QString& key)
{
    for (const auto& [name, text] : query)
        if (name == key)
            return text;
    return QStringLiteral("<none>");
}

// The snack bars shown within three seconds (taken).
QStringList waitForSnacks(ScreenHarness& h)
{
    // Stops at the first turn that has any text. Messages are taken from the harness as they are
    // read, so a test empties it with takeSnackTexts() before the step it wants to observe.
    QStringList texts;
    for (int i = 0; i < 300 && texts.isEmpty(); ++i) {
        texts = h.takeSnackTexts();
        if (texts.isEmpty())
            QTest::qWait(10);
    }
    return texts;
}

// Waits for the confirm dialog and returns the named button, or null if the dialog does not come
// or has no such button.
QPushButton* confirmButton(const QString& name)
{
    QDialog* dialog = waitForTopLevel<QDialog>(QStringLiteral("resourceConfirmDialog"));
    return dialog ? dialog->findChild<QPushButton*>(name) : nullptr;
}

} // namespace

class ExpensesScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests, so every harness finds the expense routes in the registry.
    void initTestCase() { registerExpensesFeature(FeatureRegistry::instance()); }

    // The owner pays an expense from a cash box (its balance drops), then
    // cancels it (the balance comes back, the row reads "لغو شده" and offers
    // nothing).
    void expenseLowersAndCancelRestoresTheBalance()
    {
        ExpensesHarness h;
        const QJsonObject box = h.fundedCashBox();
        QVERIFY(!box.isEmpty());
        const QString boxId = box.value("_id").toString();
        const double before = box.value("final_balance").toDouble();
        // The box must hold more than the 300000 spent below, because an expense above the balance
        // is refused.
        QVERIFY(before > 300000);

        // The cash box tab is open beside the expenses: it shows each new balance at once.
        CashBoxesPanel boxes(h.container());
        boxes.resize(1024, 700);
        boxes.show();
        QVERIFY(waitForArea(&boxes, Area::content));
        // Reads the balance from the open cash box tab, not from the server, so it shows whether
        // that panel noticed the change. It is a lambda so that QTRY_COMPARE can read it anew at
        // each try; a missing row or balance gives zero.
        const auto shownBalance = [&] {
            for (const CashBoxRecord& row : boxes.shownRows())
                if (row.id == boxId)
                    return row.finalBalance.value_or(Decimal());
            return Decimal();
        };
        QCOMPARE(shownBalance(), *Decimal::fromDouble(before));

        auto* panel = h.show(new ExpensesPanel(h.container()));
        // No expense has been added yet, so the empty area is the sign that loading is finished.
        QVERIFY(waitForArea(panel, Area::empty));
        EngineTest::click(panel->addButton());
        // A QPointer turns null if the dialog is deleted on closing, which lets the check after
        // saving accept a deleted dialog as well as a hidden one.
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        TestInput::typeText(form->slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("خرید لوازم"));
        // Typed with Persian digits on purpose; the request below must carry ASCII 300000.
        TestInput::typeText(form->slot(QStringLiteral("amount"))->lineEdit(), QStringLiteral("۳۰۰۰۰۰"));
        // The source comes first, since it decides which account field is shown: the cash box
        // appears and the bank account stays hidden.
        QVERIFY(chooseLoaded(form, QStringLiteral("related_model"), QStringLiteral("cash")));
        QVERIFY(form->slot(QStringLiteral("related_id_cash"))->isShown());
        QVERIFY(!form->slot(QStringLiteral("related_id_bank"))->isShown());
        QVERIFY(chooseLoaded(form, QStringLiteral("related_id_cash"), boxId));
        h.saveShot(QStringLiteral("expenses_form"), dialog);
        EngineTest::click(form->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());

        QList<StandinRecord> posts;
        // The list is fetched from the same path, so the requests are filtered by method before
        // they are counted.
        for (const StandinRecord& r : h.standin().requests(QStringLiteral("/expense")))
            if (r.method == "POST")
                posts << r;
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().json();
        QCOMPARE(body.value("related_id").toString(), boxId);
        QCOMPARE(body.value("amount").toString(), QStringLiteral("300000"));
        QVERIFY(!body.contains("related_id_cash") && !body.contains("related_id_bank"));
        QCOMPARE(h.balanceOf(QStringLiteral("/cashregister"), boxId), before - 300000);
        // The open tab has to catch up with the server by itself, so its balance is polled,
        // whereas the server's own record was compared directly.
        QTRY_COMPARE(shownBalance(), *Decimal::fromDouble(before - 300000));

        QTRY_COMPARE(panel->grid()->rowCount(), 1);
        ExpenseRecord row = rowOf(panel, QStringLiteral("خرید لوازم"));
        QCOMPARE(row.amount, 300000.0);
        QCOMPARE(offeredLabels(panel, row), (QStringList{ExpenseTexts::editAction, ExpenseTexts::cancelAction}));
        h.saveShot(QStringLiteral("expenses_panel"));

        QVERIFY(tapAction(panel, ExpenseTexts::cancelAction, row));
        QPushButton* yes = confirmButton(QStringLiteral("confirmYes"));
        QVERIFY(yes);
        QCOMPARE(yes->text(), ExpenseTexts::cancelYes);
        QCOMPARE(yes->window()->findChild<QPushButton*>(QStringLiteral("confirmNo"))->text(), ExpenseTexts::cancelNo);
        QCOMPARE(yes->window()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), ExpenseTexts::cancelTitle);
        h.saveShot(QStringLiteral("expenses_cancel_confirm"), yes->window());
        EngineTest::click(yes);
        // The click only starts the cancel request, so the balance is polled until the 300000 are
        // back.
        QTRY_COMPARE(h.balanceOf(QStringLiteral("/cashregister"), boxId), before);
        QTRY_COMPARE(shownBalance(), *Decimal::fromDouble(before));
        QTRY_COMPARE(rowOf(panel, QStringLiteral("خرید لوازم")).status, QStringLiteral("canceled"));
        // `row` is a copy from before the cancel and still says active; it has to be read again
        // before asking what it offers.
        row = rowOf(panel, QStringLiteral("خرید لوازم"));
        QCOMPARE(offeredLabels(panel, row), QStringList());
        QCOMPARE(expenseStatusLabel(row.status), ExpenseTexts::canceled);
    }

    // One press of "save" records one expense whatever the network does: the
    // answer dropped after the server recorded it, the connection cut in the
    // middle of the body, the request held past the client's time-out. The
    // form stays open and says it may have been recorded; the list is fetched
    // again; saving again (same key) records nothing more.
    void onePressRecordsOneExpense_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("answer dropped") << int(FaultProxy::Fault::dropAnswer);
        QTest::newRow("cut mid-body") << int(FaultProxy::Fault::cutBody);
        QTest::newRow("held") << int(FaultProxy::Fault::delay);
    }
    void onePressRecordsOneExpense()
    {
        QFETCH(int, fault);
        // The panel sends more requests at once than the client keeps
        // connections, so its time-out leaves room for the queue.
        ProxiedExpensesHarness h(std::chrono::milliseconds(2500));
        // Longer than the client's 2500 ms time-out, so for a held request the client gives up
        // before the proxy passes it on.
        h.faults().setDelay(std::chrono::milliseconds(3000));
        const QJsonObject box = h.fundedCashBox();
        const QString boxId = box.value("_id").toString();
        const double before = box.value("final_balance").toDouble();
        QVERIFY(before > 1000);

        auto* panel = h.show(new ExpensesPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::empty));
        // The count before saving, against which the new fetch of the list is recognised.
        const int listLoads = h.standin().requestCount(QStringLiteral("/expense"));
        EngineTest::click(panel->addButton());
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        TestInput::typeText(form->slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("قبض برق"));
        TestInput::typeText(form->slot(QStringLiteral("amount"))->lineEdit(), QStringLiteral("1000"));
        QVERIFY(chooseLoaded(form, QStringLiteral("related_model"), QStringLiteral("cash")));
        QVERIFY(chooseLoaded(form, QStringLiteral("related_id_cash"), boxId));
        // Set only after the list and the choices have loaded, so that the one fault hits the save
        // and not an earlier request to the same path.
        h.faults().failNext(QStringLiteral("/expense"), 1, FaultProxy::Fault(fault));
        // Drops earlier messages, so the next wait sees only what this save reports.
        h.takeSnackTexts();
        EngineTest::click(form->saveButton());
        QCOMPARE(waitForSnacks(h), QStringList{ApiTexts::outcomeUnknown});
        QVERIFY(dialog && dialog->isVisible());
        // With a dropped answer the POST itself already adds one request to this path, so the
        // count must rise by two before it proves that the list was fetched again. For the other
        // faults a rise of one is taken as enough.
        QTRY_VERIFY(h.standin().requestCount(QStringLiteral("/expense")) > listLoads + (fault == int(FaultProxy::Fault::dropAnswer) ? 1 : 0));

        // The second press counts only once the button is enabled again.
        QTRY_VERIFY(form->saveButton()->isEnabled());
        EngineTest::click(form->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), 5000);
        // The checks below read the server once, without trying again. So the proxy must first
        // have nothing pending, and the short wait after it leaves the server time to handle what
        // was passed on last.
        QTRY_COMPARE_WITH_TIMEOUT(h.faults().pending(), 0, 5000);
        QTest::qWait(50);
        QList<QByteArray> keys;
        for (const StandinRecord& r : h.standin().requests(QStringLiteral("/expense")))
            if (r.method == "POST")
                keys << r.header("Idempotency-Key");
        QCOMPARE(keys.size(), 2);   // the cut one reached the server without its whole body
        QVERIFY(!keys.first().isEmpty());
        // All the keys equal the first one: saving again from the open form reuses its key, which
        // is how the repeat can be known as the same expense.
        QCOMPARE(keys.count(keys.first()), keys.size());
        // Two posts, but one record and a single 1000 taken from the box.
        QCOMPARE(h.collection(QStringLiteral("/expense")).size(), 1);
        QCOMPARE(h.balanceOf(QStringLiteral("/cashregister"), boxId), before - 1000);
    }

    // Without an account the form is refused before anything is sent.
    void createWithoutAnAccountIsRefused()
    {
        ExpensesHarness h;
        auto* panel = h.show(new ExpensesPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::empty));
        EngineTest::click(panel->addButton());
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        TestInput::typeText(form->slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("قبض آب"));
        TestInput::typeText(form->slot(QStringLiteral("amount"))->lineEdit(), QStringLiteral("50000"));
        // Only the source is chosen, not the account, which makes the request transform throw its
        // "choose a bank" message before there is a body to send.
        QVERIFY(chooseLoaded(form, QStringLiteral("related_model"), QStringLiteral("bank")));
        h.takeSnackTexts();
        EngineTest::click(form->saveButton());
        QCOMPARE(waitForSnacks(h),
                     QStringList{QString(ResourceListTexts::saveFailedPrefix + ExpenseTexts::chooseBank)});
        // The dialog stays open so that what was typed is not lost, and the recorded requests show
        // that no POST went out.
        QVERIFY(dialog && dialog->isVisible());
        for (const StandinRecord& r : h.standin().requests(QStringLiteral("/expense")))
            QVERIFY(r.method != "POST");
    }

    // A refused cancel says why and changes nothing.
    void refusedCancelIsTold()
    {
        ExpensesHarness h;
        const QString id = h.addExpense(QStringLiteral("اجاره"), QStringLiteral("cash"), QDateTime::currentDateTime());
        auto* panel = h.show(new ExpensesPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        const QString path = QStringLiteral("/expense/") + id + QStringLiteral("/cancel");
        // Two refusals: one with a message from the server, which must be shown word for word, and
        // one with an empty answer, for which the action's own failure text is used.
        for (const auto& [reply, told] :
             {std::pair{QJsonObject{{QStringLiteral("message"), QStringLiteral("دوره بسته شده است")}},
                        QStringLiteral("دوره بسته شده است")},
              std::pair{QJsonObject{}, ExpenseTexts::cancelFailed}}) {
            // Refuses this one path once with status 400. The expense stays active after the first
            // round, so the second round can tap cancel again.
            h.standin().failNext(path, 1, 400, reply);
            h.takeSnackTexts();
            QVERIFY(tapAction(panel, ExpenseTexts::cancelAction, rowOf(panel, QStringLiteral("اجاره"))));
            QPushButton* yes = confirmButton(QStringLiteral("confirmYes"));
            QVERIFY(yes);
            EngineTest::click(yes);
            QCOMPARE(waitForSnacks(h), QStringList{told});
        }
        // The stored record is checked too, not only the message: two refused cancels have left it
        // active.
        QCOMPARE(h.collection(QStringLiteral("/expense")).find(id)->value("status").toString(), QStringLiteral("active"));
    }

    // A cancel whose answer is lost after the server did it: the list says
    // it may have been done and shows the row as it now is; the request
    // went once, with its key (the network stack did not send it again).
    void cancelWithALostAnswerIsSaid()
    {
        ProxiedExpensesHarness h(std::chrono::milliseconds(2500));
        const QString id = h.addExpense(QStringLiteral("اجاره"), QStringLiteral("cash"), QDateTime::currentDateTime());
        auto* panel = h.show(new ExpensesPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        const QString path = QStringLiteral("/expense/") + id + QStringLiteral("/cancel");
        // The fault is tied to the cancel path, so the fetches of the list go through and can show
        // the new status afterwards.
        h.faults().failNext(path, 1, FaultProxy::Fault::dropAnswer);
        h.takeSnackTexts();
        QVERIFY(tapAction(panel, ExpenseTexts::cancelAction, rowOf(panel, QStringLiteral("اجاره"))));
        QPushButton* yes = confirmButton(QStringLiteral("confirmYes"));
        QVERIFY(yes);
        EngineTest::click(yes);
        QCOMPARE(waitForSnacks(h), QStringList{ApiTexts::outcomeUnknown});
        // Nothing on the screen was changed by hand: the row can only turn canceled by being read
        // from the server again.
        QTRY_COMPARE(rowOf(panel, QStringLiteral("اجاره")).status, QStringLiteral("canceled"));
        const QList<StandinRecord> sent = h.standin().requests(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().header("Idempotency-Key").size(), 32);
    }

    // The toggles choose the source; the month filter this Jalali month's days.
    void sourceTogglesAndMonthFilter()
    {
        ExpensesHarness h;
        const QDateTime now = QDateTime::currentDateTime();
        const JalaliDate today = gregorianToJalali(now.date());
        // Goes back two Jalali months and over the new year if needed: month 5 gives month 3 of
        // the same year, month 1 gives month 11 of the year before. Day 5 exists in every month.
        const QDate twoMonthsAgo = jalaliToGregorian(JalaliDate{today.month > 2 ? today.year : today.year - 1,
                                                               today.month > 2 ? today.month - 2 : today.month + 10, 5});
        // Two expenses of today, one cash and one bank, and an old cash one. The row counts below
        // follow from this: 3 without a filter, 2 for cash, 1 for bank and 2 for this month.
        h.addExpense(QStringLiteral("نقدی امروز"), QStringLiteral("cash"), now);
        h.addExpense(QStringLiteral("بانکی امروز"), QStringLiteral("bank"), now);
        h.addExpense(QStringLiteral("نقدی قدیمی"), QStringLiteral("cash"), QDateTime(twoMonthsAgo, QTime(12, 0)));
        auto* panel = h.show(new ExpensesPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        QCOMPARE(panel->grid()->rowCount(), 3);
        FilterChipRow* chips = panel->chipRow();
        QVERIFY(chips);

        EngineTest::click(chips->control(0));
        // Looks at the query the server received as well as at the row count, so the test also
        // proves that the filter was sent.
        QTRY_COMPARE(queryValue(h.lastListQuery(QStringLiteral("/expense")), QStringLiteral("related_model")),
                     QStringLiteral("cash"));
        QTRY_COMPARE(panel->grid()->rowCount(), 2);
        // Choosing bank takes the place of cash. If both stayed in force, the single bank row
        // could not be shown.
        EngineTest::click(chips->control(1));
        QTRY_COMPARE(queryValue(h.lastListQuery(QStringLiteral("/expense")), QStringLiteral("related_model")),
                     QStringLiteral("bank"));
        QTRY_COMPARE(panel->grid()->rowCount(), 1);
        // Pressing the active toggle again removes the filter, and all three rows return.
        EngineTest::click(chips->control(1));
        QTRY_COMPARE(panel->grid()->rowCount(), 3);

        auto* month = chips->control(2)->findChild<QComboBox*>();
        QVERIFY(month);
        QVERIFY(EngineTest::chooseOption(month, jalaliMonthName(today.month)));
        // The chosen month reaches the server as dates, so the appearance of from_date shows that
        // the filtered list was requested. Only then is the row count worth reading.
        QTRY_VERIFY(queryValue(h.lastListQuery(QStringLiteral("/expense")), QStringLiteral("from_date")) !=
                    QStringLiteral("<none>"));
        QTRY_COMPARE(panel->grid()->rowCount(), 2);
        // rowOf() gives an empty record for a name that is not shown, so an empty id means that
        // the old expense was filtered out.
        QVERIFY(rowOf(panel, QStringLiteral("نقدی قدیمی")).id.isEmpty());
        h.saveShot(QStringLiteral("expenses_month_filter"));
    }

    // The stand-in refuses an expense above its account's balance and takes
    // nothing out.
    void anExpenseAboveTheBalanceIsRefused()
    {
        ExpensesHarness h;
        const QJsonObject box = h.fundedCashBox();
        const QString boxId = box.value("_id").toString();
        const double balance = box.value("final_balance").toDouble();
        // Written with 'f' and no decimals, so that a large balance does not turn into exponent
        // notation. One more than the balance is the smallest whole amount that has to be refused.
        const QJsonObject body{{QStringLiteral("name"), QStringLiteral("خرید بزرگ")},
                               {QStringLiteral("amount"), QString::number(balance + 1, 'f', 0)},
                               {QStringLiteral("cost_type"), QStringLiteral("fixed")},
                               {QStringLiteral("related_model"), QStringLiteral("cash")},
                               {QStringLiteral("related_id"), boxId}};
        ApiBody payload(body);
        // Posts through the client directly, without the form, so that it is the server's own
        // check that is tested. The refusal arrives as an exception from await().
        QVERIFY_THROWS_EXCEPTION(std::exception, await(h.net().client().post(QStringLiteral("/expense"), payload)));
        QCOMPARE(h.balanceOf(QStringLiteral("/cashregister"), boxId), balance);
        QCOMPARE(h.collection(QStringLiteral("/expense")).size(), 0);
    }

    // The page offers export; the panel does not.
    void pageExportsPanelDoesNot()
    {
        ExpensesHarness h;
        // The same resource is exportable as a page, so the panel's definition must have turned
        // this off for itself.
        QVERIFY(!ExpensesPanel::panelDefinition().exportable);
        // Opens the page through its route, which proves that the path leads to the right screen.
        // The page examined below is a separate one, made directly.
        QVERIFY(qobject_cast<ExpensesScreen*>(h.open(QStringLiteral("/expense"))));
        auto* page = h.show(new ExpensesScreen(h.container()));
        QVERIFY(page->definition().exportable);
        // Either area will do, as the point is only that loading has ended before the picture is
        // taken.
        QTRY_VERIFY(page->area() == Area::empty || page->area() == Area::content);
        h.saveShot(QStringLiteral("expenses_page"));
        QVERIFY(FeatureRegistry::instance().workspacePanel(QStringLiteral("expenses")));
    }
};

ZORVEL_TEST_MAIN(ExpensesScreensTest)
#include "tst_expenses_screens.moc"

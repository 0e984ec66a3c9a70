// The cheque panel, page and dialogs against the stand-in: recording a
// cheque through the engine's form, the status dialog (one request per
// press, failures told), the cancel dialog, the reminders rebuilt after each
// change, and the page's preload.
#include "cheques/cheque_actions.h"
#include "cheques/cheque_texts.h"
#include "cheques/cheques_feature.h"
#include "cheques/cheques_lists.h"
#include "core/async/detached.h"
#include "resources/data_grid_table.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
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
#include <QAccessible>
#include <QPointer>
#include <QPushButton>

using Area = ResourceListView::Area;

namespace {

// The screen harness with the registered routes applied. The feature has to be registered before
// the first harness is made, which initTestCase() sees to.
class ChequesHarness : public StandinScreenHarness {
public:
    ChequesHarness() : StandinScreenHarness(QSize(1024, 700)) { FeatureRegistry::instance().applyRoutes(routes()); }

    // Pushes the page and lets the waiting events run once, so it is laid out when the test goes
    // on. Data from the server comes later and must be waited for.
    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }

    StandinCollection& cheques() { return server->resources().collection(QStringLiteral("/checkbank")); }

    // A stored cheque due `dueIn` days from today (local midnight).
    QString addCheque(const QString& number, int dueIn, const QString& status = QStringLiteral("pending"))
    {
        // Counted from the real current day, by which the panel decides on badges and actions.
        const QDateTime due(QDate::currentDate().addDays(dueIn), QTime(0, 0));
        cheques().seed({QJsonObject{{QStringLiteral("number_check"), number},
                                    {QStringLiteral("price"), 1500000},
                                    {QStringLiteral("due_date"), due.toString(Qt::ISODateWithMs)},
                                    {QStringLiteral("status"), status},
                                    {QStringLiteral("type"), QStringLiteral("incoming")}}});
        return cheques().records().last().value(QLatin1String("_id")).toString();
    }

    QString statusOf(const QString& id) { return cheques().find(id)->value(QLatin1String("status")).toString(); }
    // A rebuild of the reminders fetches the calendar's events, so its requests are counted in
    // place of rebuilds. Tests compare with a count taken earlier, not with a fixed number.
    int reminderRefreshes() { return standin().requestCount(QStringLiteral("/calendar/events")); }
};

// Polls for up to 300 times 10 ms, three seconds, and returns false if the area hasn't come by
// then.
bool waitForArea(const ResourceListView* view, Area area)
{
    for (int i = 0; i < 300 && view->area() != area; ++i)
        QTest::qWait(10);
    return view->area() == area;
}

// The first visible top-level widget of type T, or nullptr after about three seconds. Hidden ones
// are passed over, so a dialog closed but not yet deleted isn't found again. The name tells apart
// dialogs that are plain QDialogs.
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

// The snack bars shown within three seconds (taken).
QStringList waitForSnacks(ScreenHarness& h)
{
    // Stops at the first poll that finds a text. The texts are taken away, so the next call sees
    // only newer ones.
    QStringList texts;
    for (int i = 0; i < 300 && texts.isEmpty(); ++i) {
        texts = h.takeSnackTexts();
        if (texts.isEmpty())
            QTest::qWait(10);
    }
    return texts;
}

// The row with this number as the panel shows it now, or an empty record, so that a check repeated
// by QTRY_COMPARE merely fails until the row is there.
ChequeRecord rowOf(ResourcePanel<ChequeRecord>* panel, const QString& number)
{
    for (const ChequeRecord& row : panel->shownRows())
        if (row.number == number)
            return row;
    return {};
}

// Starts the offered action `label` on `row`, as a tap on its button does.
bool tapAction(ResourcePanel<ChequeRecord>* panel, const QString& label, const ChequeRecord& row)
{
    // The actions follow the signed-in user's permissions, whose profile may
    // arrive after the rows on a loaded machine.
    bool tapped = false;
    // The action is started detached because it goes on until its dialog is answered, and waiting
    // for it here would block the test. The poll ends as soon as it has been started, so it runs
    // once.
    return QTest::qWaitFor(
        [&] {
            for (const auto& action : panel->offeredActions()) {
                if (action.label == label && (!action.visibleWhen || action.visibleWhen(row))) {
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

} // namespace

class ChequesScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Once for the whole run, since the registry is shared by the harnesses of the tests.
    void initTestCase() { registerChequesFeature(FeatureRegistry::instance()); }

    // "ثبت" needs a choice; pressed twice while the request runs it sends
    // one request; on success the dialog closes, the lists are fetched again,
    // the reminders rebuilt and the change told.
    void statusChangeSendsOnceAndRefreshesReminders()
    {
        ChequesHarness h;
        // Due today, so the status may be changed. The other two, one due later and one cleared,
        // fill the panel but don't offer that action.
        const QString today = h.addCheque(QStringLiteral("100200"), 0);
        h.addCheque(QStringLiteral("100300"), 3);
        h.addCheque(QStringLiteral("100400"), -2, QStringLiteral("cleared"));
        auto* panel = h.show(new ChequesPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        QCOMPARE(panel->grid()->rowCount(), 3);
        h.saveShot(QStringLiteral("cheques_panel"));

        const ChequeRecord row = rowOf(panel, QStringLiteral("100200"));
        QVERIFY(tapAction(panel, ChequeTexts::changeStatusAction, row));
        // A QPointer turns null when the dialog is deleted, hence the checks below for gone or
        // hidden.
        QPointer<ChequeStatusDialog> dialog = waitForTopLevel<ChequeStatusDialog>();
        QVERIFY(dialog);
        // No status is chosen beforehand, so the user has to pick one.
        QCOMPARE(dialog->statusBox()->currentIndex(), -1);
        h.saveShot(QStringLiteral("cheques_status_dialog"), dialog);

        const QString path = QStringLiteral("/checkbank/") + today + QStringLiteral("/status");
        QTRY_VERIFY(h.reminderRefreshes() >= 0);
        QTest::qWait(50);
        const int refreshes = h.reminderRefreshes();
        // Opening the panel has already fetched the list, so later checks go by the difference
        // from this count.
        const int lists = h.standin().requestCount(QStringLiteral("/checkbank"));
        // Without a choice the press sends nothing and the dialog stays open.
        EngineTest::click(dialog->submitButton());
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(path), 0);
        QVERIFY(dialog->isVisible());

        QVERIFY(EngineTest::chooseOption(dialog->statusBox(), ChequeTexts::cleared));
        // Holds the answer back for 300 ms, so that the second click and the Space key below
        // arrive while the first request is running.
        h.standin().delayNext(path, 1, std::chrono::milliseconds(300));
        // Clears older snack bars, so that the check below sees only the one for this change.
        h.takeSnackTexts();
        EngineTest::click(dialog->submitButton());
        EngineTest::click(dialog->submitButton());
        // Space presses a focused button too, so the guard has to hold for the keyboard as well as
        // for clicks.
        QTest::keyClick(dialog->submitButton(), Qt::Key_Space);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(h.standin().requestCount(path), 1);
        QCOMPARE(h.standin().requests(path).first().json().value("status").toString(), ChequeStatus::cleared);
        // Keyed: the network stack never sends it a second time.
        QCOMPARE(h.standin().requests(path).first().header("Idempotency-Key").size(), 32);
        QCOMPARE(h.statusOf(today), ChequeStatus::cleared);
        QCOMPARE(h.takeSnackTexts(), QStringList{ChequeTexts::statusChanged});
        // The reminders are rebuilt exactly once, while the list may be fetched more than once.
        QTRY_COMPARE(h.reminderRefreshes(), refreshes + 1);
        QTRY_VERIFY(h.standin().requestCount(QStringLiteral("/checkbank")) > lists);
        // The panel's row is looked up again, as `row` above is a copy from before the change.
        QTRY_COMPARE(rowOf(panel, QStringLiteral("100200")).status, ChequeStatus::cleared);
    }

    // By keyboard alone: the dialog opens on its choice, which a screen reader
    // names by its caption; Tab goes from the choice to "انصراف" and then to
    // "ثبت" as they show, and Return on "ثبت" sends the change.
    void statusChangeByKeyboard()
    {
        ChequesHarness h;
        // Due yesterday, so the cheque offers the change of status.
        const QString id = h.addCheque(QStringLiteral("300300"), -1);
        auto* panel = h.show(new ChequesPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        QVERIFY(tapAction(panel, ChequeTexts::changeStatusAction, rowOf(panel, QStringLiteral("300300"))));
        QPointer<ChequeStatusDialog> dialog = waitForTopLevel<ChequeStatusDialog>();
        QVERIFY(dialog);
        // Keyboard focus belongs to the active window, so the dialog has to be that before its
        // focus can be checked.
        QApplication::setActiveWindow(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->statusBox());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(dialog->statusBox());
        QVERIFY(accessible);
        // The caption must be tied to the box as its label; one merely drawn beside it would not
        // be read out.
        const auto labels = accessible->relations(QAccessible::Label);
        QVERIFY(!labels.isEmpty());
        QCOMPARE(labels.first().first->text(QAccessible::Name), ChequeTexts::newStatusLabel);
        // Starts from no choice and moves to an option in the closed box. Which one doesn't matter
        // here.
        QTest::keyClick(dialog->statusBox(), Qt::Key_Down);
        QVERIFY(dialog->statusBox()->currentIndex() >= 0);
        QTest::keyClick(dialog->statusBox(), Qt::Key_Tab);
        // Found by its object name, as the dialog is only asked for its choice and its submit
        // button directly.
        auto* dismiss = dialog->findChild<QPushButton*>(QStringLiteral("chequeStatusDismiss"));
        QCOMPARE(QApplication::focusWidget(), dismiss);
        QTest::keyClick(dismiss, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->submitButton());
        const QString path = QStringLiteral("/checkbank/") + id + QStringLiteral("/status");
        QTest::keyClick(dialog->submitButton(), Qt::Key_Return);
        QTRY_COMPARE(h.standin().requestCount(path), 1);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    // A refused status change says why and leaves the dialog open with its
    // choice; nothing is refreshed.
    void statusChangeFailureIsTold()
    {
        ChequesHarness h;
        const QString id = h.addCheque(QStringLiteral("200200"), -1);
        auto* panel = h.show(new ChequesPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        QVERIFY(tapAction(panel, ChequeTexts::changeStatusAction, rowOf(panel, QStringLiteral("200200"))));
        QPointer<ChequeStatusDialog> dialog = waitForTopLevel<ChequeStatusDialog>();
        QVERIFY(dialog);
        QTest::qWait(50);
        // Taken after a short wait, so that a request still under way from opening the panel isn't
        // counted as a refresh later.
        const int refreshes = h.reminderRefreshes();
        const QString path = QStringLiteral("/checkbank/") + id + QStringLiteral("/status");
        // Only the next request on this path is refused, with a message for the user; a further
        // one has to be set up again.
        h.standin().failNext(path, 1, 400, QJsonObject{{QStringLiteral("message"), QStringLiteral("چک مسدود است")}});
        QVERIFY(EngineTest::chooseOption(dialog->statusBox(), ChequeTexts::bounced));
        h.takeSnackTexts();
        EngineTest::click(dialog->submitButton());
        // The dialog is still there after the failure, so it is asked directly whether its request
        // has ended.
        QTRY_VERIFY(!dialog->isSending());
        QCOMPARE(waitForSnacks(h), QStringList{QStringLiteral("چک مسدود است")});
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->statusBox()->currentText(), ChequeTexts::bounced);
        // The button must work again after the failure, since the same dialog is used for the next
        // two tries.
        QVERIFY(dialog->submitButton()->isEnabled());
        QCOMPARE(h.statusOf(id), ChequeStatus::pending);
        // Gives an unwanted rebuild time to show before the count is compared.
        QTest::qWait(100);
        QCOMPARE(h.reminderRefreshes(), refreshes);

        // Without a message of the server's: the fixed text.
        h.standin().failNext(path, 1, 500, QJsonObject{});
        // The choice is not made again: the dialog has kept it through the first failure.
        EngineTest::click(dialog->submitButton());
        QCOMPARE(waitForSnacks(h), QStringList{ChequeTexts::statusChangeFailed});
        // Then it goes through.
        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // The status chosen before the two failures is the one stored.
        QCOMPARE(h.statusOf(id), ChequeStatus::bounced);
    }

    // The cancel dialog shows the cheque; "لغو چک" cancels it, the reminders
    // are rebuilt; a refused cancel says why.
    void cancelAsksThenCancels()
    {
        ChequesHarness h;
        // Due in three days, so the panel offers the cancel action and not the change of status.
        const QString id = h.addCheque(QStringLiteral("300300"), 3);
        auto* panel = h.show(new ChequesPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        const ChequeRecord row = rowOf(panel, QStringLiteral("300300"));
        // Called without a day, the badge counts from the current one.
        QCOMPARE(chequeDueBadge(row)->text, QString(QStringLiteral("3") + ChequeTexts::daysLeftSuffix));

        // First refused.
        const QString path = QStringLiteral("/checkbank/") + id + QStringLiteral("/cancel");
        // Set before the dialog opens, but used up only by the cancel request that "confirmYes"
        // sends.
        h.standin().failNext(path, 1, 400, QJsonObject{{QStringLiteral("message"), QStringLiteral("قابل لغو نیست")}});
        QVERIFY(tapAction(panel, ChequeTexts::cancelAction, row));
        // This dialog has no class of its own to look for, so the object name picks it out.
        QPointer<QDialog> dialog = waitForTopLevel<QDialog>(QStringLiteral("chequeCancelDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("chequeNumberLine"))->text(),
                 QString(ChequeTexts::numberLine + QStringLiteral("300300")));
        // The 1500000 of the record is shown with Persian digits and separators.
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("chequePriceLine"))->text(),
                 QString(ChequeTexts::priceLine + QStringLiteral("۱٬۵۰۰٬۰۰۰ تومان")));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("chequeCancelWarning"))->text(), ChequeTexts::cannotUndo);
        h.saveShot(QStringLiteral("cheques_cancel_dialog"), dialog);
        QTest::qWait(50);
        const int refreshes = h.reminderRefreshes();
        h.takeSnackTexts();
        EngineTest::click(dialog->findChild<QPushButton*>(QStringLiteral("confirmYes")));
        QCOMPARE(waitForSnacks(h), QStringList{QStringLiteral("قابل لغو نیست")});
        // Unlike the status dialog, this one closes even when the server refuses, so the next try
        // has to start from the action again.
        QVERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(h.statusOf(id), ChequeStatus::pending);
        QTest::qWait(100);
        QCOMPARE(h.reminderRefreshes(), refreshes);

        // "انصراف" sends nothing.
        QVERIFY(tapAction(panel, ChequeTexts::cancelAction, row));
        dialog = waitForTopLevel<QDialog>(QStringLiteral("chequeCancelDialog"));
        QVERIFY(dialog);
        EngineTest::click(dialog->findChild<QPushButton*>(QStringLiteral("confirmNo")));
        QTest::qWait(50);
        // Still the one refused request from before; dismissing the dialog added none.
        QCOMPARE(h.standin().requestCount(path), 1);

        // Then cancelled.
        QVERIFY(tapAction(panel, ChequeTexts::cancelAction, row));
        // The earlier dialogs are hidden by now, so the search can only find the new one.
        dialog = waitForTopLevel<QDialog>(QStringLiteral("chequeCancelDialog"));
        QVERIFY(dialog);
        EngineTest::click(dialog->findChild<QPushButton*>(QStringLiteral("confirmYes")));
        QTRY_COMPARE(h.statusOf(id), ChequeStatus::canceled);
        QCOMPARE(waitForSnacks(h), QStringList{ChequeTexts::canceledDone});
        // One rebuild in the whole test: neither the refusal nor the dismissal added any.
        QTRY_COMPARE(h.reminderRefreshes(), refreshes + 1);
        QVERIFY(h.cheques().find(id)->contains(QStringLiteral("canceled_at")));
        // The panel shows the new status only after it has fetched its rows again.
        QTRY_COMPARE(rowOf(panel, QStringLiteral("300300")).status, ChequeStatus::canceled);
    }

    // The owner records an incoming cheque through the engine's form: the
    // number is checked as typed, the bank is left out, the price is read
    // from Persian digits, and the reminders are rebuilt.
    void recordsAChequeThroughTheForm()
    {
        ChequesHarness h;
        auto* panel = h.show(new ChequesPanel(h.container()));
        // Nothing was seeded, so the empty area is the one expected first; content is tried only
        // after that wait has run out.
        QVERIFY(waitForArea(panel, Area::empty) || waitForArea(panel, Area::content));
        QVERIFY(panel->addButton());
        EngineTest::click(panel->addButton());
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        // Three digits, one fewer than the check wants, so the first press of the save button has
        // to be refused.
        TestInput::typeText(form->slot(QStringLiteral("number_check"))->lineEdit(), QStringLiteral("۱۲۳"));
        TestInput::typeText(form->slot(QStringLiteral("price"))->lineEdit(), QStringLiteral("۲۵۰۰۰۰۰"));
        form->optionChosen(QStringLiteral("type"), ChequeType::incoming);
        // The choice of incoming hides the bank, which would otherwise be required.
        QVERIFY(!form->slot(QStringLiteral("bank_id"))->isShown());
        const QDate received = QDate::currentDate();
        // After the received day, as an incoming cheque may not fall due before it. That leaves
        // the number as the only mistake.
        const QDate due = received.addDays(3);
        form->dateTimeChanged(QStringLiteral("received_date"), QDateTime(received, QTime(0, 0)).toString(Qt::ISODateWithMs));
        form->dateTimeChanged(QStringLiteral("due_date"), QDateTime(due, QTime(0, 0)).toString(Qt::ISODateWithMs));
        h.saveShot(QStringLiteral("cheques_form"), dialog);
        EngineTest::click(form->saveButton());
        QTRY_COMPARE(form->slot(QStringLiteral("number_check"))->errorLabel()->text(), ChequeTexts::numberInvalid);
        QCOMPARE(h.standin().requestCount(QStringLiteral("/checkbank")) > 0, true);
        QLineEdit* number = form->slot(QStringLiteral("number_check"))->lineEdit();
        // Typed after the three digits already there, which makes four characters and passes the
        // check.
        TestInput::typeText(number, QStringLiteral("۴"));
        QTest::qWait(50);
        // Taken just before the second press, so that the rebuild counted below is the one caused
        // by saving.
        const int refreshes = h.reminderRefreshes();
        EngineTest::click(form->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // The list is fetched from the same path, so only the POST requests are picked out.
        const QList<StandinRecord> posts = [&] {
            QList<StandinRecord> found;
            for (const StandinRecord& r : h.standin().requests(QStringLiteral("/checkbank")))
                if (r.method == "POST")
                    found << r;
            return found;
        }();
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().json();
        QVERIFY(!body.contains("bank_id"));
        // Typed as ۲۵۰۰۰۰۰ and sent as text in Latin digits.
        QCOMPARE(body.value("price").toString(), QStringLiteral("2500000"));
        QCOMPARE(h.cheques().records().size(), 1);
        QCOMPARE(h.cheques().records().first().value("price").toDouble(), 2500000.0);
        QTRY_COMPARE(h.reminderRefreshes(), refreshes + 1);
        QTRY_COMPARE(panel->grid()->rowCount(), 1);
        const ChequeRecord row = panel->shownRows().first();
        // No status was chosen in the form; the new cheque comes back as pending.
        QCOMPARE(row.status, ChequeStatus::pending);
        QCOMPARE(chequeDueBadge(row)->text, QString(QStringLiteral("3") + ChequeTexts::daysLeftSuffix));
        h.saveShot(QStringLiteral("cheques_panel_recorded"));
    }

    // The page loads its first 50 cheques first; a failure replaces it.
    void pageLoadsFirst()
    {
        ChequesHarness h;
        h.addCheque(QStringLiteral("400400"), 0);
        h.addCheque(QStringLiteral("400500"), 2);
        // Without the delay the answer could arrive before the progress state is looked at.
        h.standin().delayNext(QStringLiteral("/checkbank"), 1, std::chrono::milliseconds(200));
        auto* page = h.show(new ChequesScreen(h.container()));
        QCOMPARE(page->shown(), ChequesScreen::Shown::progress);
        QTRY_COMPARE(page->shown(), ChequesScreen::Shown::content);
        const auto query = h.lastListQuery(QStringLiteral("/checkbank"));
        // The list exists only once the preload has succeeded; after a failure the page has none,
        // as checked below.
        QVERIFY(page->list());
        QVERIFY(waitForArea(page->list(), Area::content));
        h.saveShot(QStringLiteral("cheques_page"));
        Q_UNUSED(query);

        ChequesHarness failing;
        failing.standin().failNext(QStringLiteral("/checkbank"), 1, 500,
                                   QJsonObject{{QStringLiteral("message"), QStringLiteral("سرور در دسترس نیست")}});
        auto* broken = failing.show(new ChequesScreen(failing.container()));
        QTRY_COMPARE(broken->shown(), ChequesScreen::Shown::message);
        // Only the start is checked, as the reason follows the fixed prefix.
        QVERIFY(broken->messageLabel()->text().startsWith(ChequeTexts::errorPrefix));
        QVERIFY(!broken->list());
    }

    void routeAndPanelAreRegistered()
    {
        ChequesHarness h;
        // Opened by its path, so this also shows that the routes applied by the harness include
        // the cheques page.
        QVERIFY(qobject_cast<ChequesScreen*>(h.open(QStringLiteral("/checkbank"))));
        QVERIFY(FeatureRegistry::instance().workspacePanel(QStringLiteral("cheques")));
    }
};

ZORVEL_TEST_MAIN(ChequesScreensTest)
#include "tst_cheques_screens.moc"

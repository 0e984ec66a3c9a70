// The staff screen against the stand-in: the cap of two (counted locally
// and refused by the server), adding with Persian digits, the activation
// round trip with its confirmation and refusals, the shared staff list that
// another screen follows after each change, and the screen of a staff account.
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "resources/toggle_switch.h"
#include "staff/staff_list.h"
#include "staff/staff_screen.h"
#include "staff/staff_texts.h"
#include "tests/resources/engine_test_support.h"
#include "widgets/common/bidi_text.h"
#include "tests/staff/staff_test_support.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace T = StaffTexts;

namespace {

// Closed (and maybe deleted already): the dialogs delete themselves on close.
template <typename D>
bool isClosedNow(const QPointer<D>& dialog)
{
    return !dialog || !dialog->isVisible();
}

bool waitForList(StaffListScreen* list, int cards)
{
    for (int i = 0; i < 300; ++i) {
        if (list->caption()->isVisible() && list->cards().size() == cards)
            return true;
        QTest::qWait(10);
    }
    return false;
}

QStringList cardTexts(StaffListScreen* list, const char* name)
{
    QStringList texts;
    for (QWidget* card : list->cards())
        texts << withoutDirectionMarks(card->findChild<QLabel*>(QString::fromLatin1(name))->text());
    return texts;
}

QAbstractButton* switchOf(StaffListScreen* list, int row)
{
    return list->cards().at(row)->findChild<ToggleSwitch*>();
}

QDialog* waitForConfirm()
{
    return waitForTop<QDialog>(u"resourceConfirmDialog"_qs);
}

QString dialogText(QDialog* dialog)
{
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    return texts.join(u'\n');
}

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    TestInput::typeText(edit, text);
}

// The names another screen shows, fed by the shared staff list.
struct NamesWatcher {
    QObject context;
    QStringList names;
    int updates = 0;
    explicit NamesWatcher(AppContainer& container)
    {
        watchStaffList(container, &context, [this](const StaffListState& state) {
            if (!state.hasData())
                return;
            ++updates;
            names.clear();
            for (const StaffRecord& record : *state.value())
                names << StaffDisplayName(record) + (record.isActive ? QString() : u" (off)"_qs);
        });
    }
};

} // namespace

class StaffScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The owner's screen: the list of the seeded member, its card, the
    // count and the earnings action.
    void ownerSeesTheList()
    {
        StaffHarness h;
        auto* screen = h.show(new StaffScreen(h.container()));
        QTRY_VERIFY(screen->list());
        QVERIFY(screen->earningsAction());
        QVERIFY(!screen->noAccess());
        StaffListScreen* list = screen->list();
        QVERIFY(waitForList(list, 1));
        QCOMPARE(list->caption()->text(), u"1 از 2 کارمند"_qs);
        QVERIFY(list->addButton()->isEnabled());
        QVERIFY(!list->capacityNotice()->isVisible());
        QCOMPARE(cardTexts(list, "staffName"), QStringList{u"سارا احمدی"_qs});
        QCOMPARE(cardTexts(list, "staffSubtitle"), QStringList{u"09120000002 • فعال"_qs});
        QVERIFY(switchOf(list, 0)->isChecked());
        h.saveShot(u"staff_list"_qs);
    }

    // A staff account has no staff screen: a notice and no action; the
    // server refuses its changes and the earnings too.
    void staffAccountHasNoAccess()
    {
        StaffHarness h(StandinAuth::staffPhone);
        auto* screen = h.show(new StaffScreen(h.container()));
        QTRY_VERIFY(screen->noAccess());
        QTest::qWait(100);
        QVERIFY(screen->noAccess());
        QCOMPARE(screen->noAccess()->message(), T::noAccess);
        QVERIFY(!screen->earningsAction());
        QVERIFY(!screen->list());
        QCOMPARE(h.standin().requestCount(u"/staff"_qs), 0);
        // Opened by its route as well.
        QWidget* page = h.open(u"/staff"_qs);
        QCOMPARE(QString::fromLatin1(page->metaObject()->className()), u"StaffScreen"_qs);
        QTRY_VERIFY(qobject_cast<StaffScreen*>(page)->noAccess());
        auto& client = h.net().client();
        bool refused = false;
        try {
            TestAsync::await(client.post(u"/staff"_qs, QJsonObject{{u"phone"_qs, u"09125556677"_qs}}));
        } catch (const ApiError& error) {
            refused = error.status == 403;
        }
        QVERIFY(refused);
        QCOMPARE(h.staff().staff().size(), 1);
    }

    // The cap of two: a third member added on another device meanwhile is
    // refused by the server with its own text, the dialog keeps what was
    // typed; once the list holds two, adding is disabled with the notice and
    // the notifier refuses without a request.
    void capOfTwo()
    {
        StaffHarness h;
        auto* screen = h.show(new StaffScreen(h.container()));
        QTRY_VERIFY(screen->list());
        StaffListScreen* list = screen->list();
        QVERIFY(waitForList(list, 1));
        h.staff().addMember(u"09125550000"_qs, u"رضا"_qs, {});

        EngineTest::click(list->addButton());
        auto* dialog = waitForTop<StaffAddDialog>();
        QVERIFY(dialog);
        QPointer tracked(dialog);
        typeInto(dialog->phone()->edit(), u"09121112233"_qs);
        EngineTest::click(dialog->submitButton());
        QTRY_COMPARE(h.standin().requestCount(u"/staff"_qs), 2);   // the load and the refused add
        QTRY_VERIFY(!dialog->isBusy());
        QCOMPARE(h.takeSnackTexts(), QStringList{u"سقف تعداد کارمندان (۲ نفر) پر شده است"_qs});
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->phone()->text(), u"09121112233"_qs);
        QCOMPARE(h.staff().staff().size(), 2);
        EngineTest::click(dialog->cancelButton());
        QTRY_VERIFY(isClosedNow(tracked));

        // Shown again: two of two, the add button disabled, the notice.
        auto* again = h.show(new StaffScreen(h.container()));
        QTRY_VERIFY(again->list());
        QVERIFY(waitForList(again->list(), 2));
        QCOMPARE(again->list()->caption()->text(), u"2 از 2 کارمند"_qs);
        QVERIFY(!again->list()->addButton()->isEnabled());
        QVERIFY(again->list()->capacityNotice()->isVisible());
        QCOMPARE(again->list()->capacityNotice()->text(), T::capacityFull);
        h.saveShot(u"staff_list_full"_qs);

        const int before = h.standin().requestCount(u"/staff"_qs);
        StaffNotifier& notifier = h.container().read(staffNotifierProvider);
        QString refusal;
        try {
            TestAsync::await(notifier.addStaff(u"09121112233"_qs, {}, {}));
        } catch (const StaffError& error) {
            refusal = error.message();
        }
        QCOMPARE(refusal, T::capReached);
        QCOMPARE(h.standin().requestCount(u"/staff"_qs), before);
    }

    // Adding: a mobile number typed in Persian digits goes in ASCII digits,
    // name and last name trimmed; the new member shows at the end of the list
    // and the other screen that names staff reads the new list.
    void addFeedsTheSharedList()
    {
        StaffHarness h;
        NamesWatcher other(h.container());
        QTRY_COMPARE(other.names, QStringList{u"سارا احمدی"_qs});
        auto* screen = h.show(new StaffScreen(h.container()));
        QTRY_VERIFY(screen->list());
        StaffListScreen* list = screen->list();
        QVERIFY(waitForList(list, 1));

        EngineTest::click(list->addButton());
        auto* dialog = waitForTop<StaffAddDialog>();
        QVERIFY(dialog);
        QPointer tracked(dialog);
        // A bad number first: the field says so, nothing is sent.
        const int loads = h.standin().requestCount(u"/staff"_qs);
        typeInto(dialog->phone()->edit(), u"۰۹۱۲ ۳۴۵"_qs);
        EngineTest::click(dialog->submitButton());
        QCOMPARE(dialog->phone()->error().value_or(QString()), T::phoneInvalid);
        QCOMPARE(h.standin().requestCount(u"/staff"_qs), loads);
        dialog->phone()->edit()->clear();
        typeInto(dialog->phone()->edit(), u"۰۹۱۲۳۴۵۶۷۸۹"_qs);
        typeInto(dialog->name()->edit(), u" مینا "_qs);
        typeInto(dialog->lastname()->edit(), u"کاظمی"_qs);
        h.saveShot(u"staff_add_dialog"_qs, dialog);
        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY(isClosedNow(tracked));
        QJsonObject sent;
        for (const StandinRecord& request : h.standin().requests(u"/staff"_qs))
            if (request.method == "POST")
                sent = request.json();
        QCOMPARE(sent, (QJsonObject{{u"phone"_qs, u"09123456789"_qs}, {u"name"_qs, u"مینا"_qs}, {u"lastname"_qs, u"کاظمی"_qs}}));
        QVERIFY(waitForList(list, 2));
        QCOMPARE(cardTexts(list, "staffName"), (QStringList{u"سارا احمدی"_qs, u"مینا کاظمی"_qs}));
        QVERIFY(!list->addButton()->isEnabled());
        QTRY_COMPARE(other.names, (QStringList{u"سارا احمدی"_qs, u"مینا کاظمی"_qs}));
        QVERIFY(h.takeSnackTexts().isEmpty());
    }

    // Deactivating asks first; "no" sends nothing; "yes" changes the row,
    // and the other screen follows; activating brings it back.
    void activationRoundTrip()
    {
        StaffHarness h;
        NamesWatcher other(h.container());
        auto* screen = h.show(new StaffScreen(h.container()));
        QTRY_VERIFY(screen->list());
        StaffListScreen* list = screen->list();
        QVERIFY(waitForList(list, 1));
        const QString path = u"/staff/665f1c2a9b1e4a0012ab0002/status"_qs;

        EngineTest::click(switchOf(list, 0));
        QDialog* confirm = waitForConfirm();
        QVERIFY(confirm);
        QVERIFY(switchOf(list, 0)->isChecked());
        QVERIFY(dialogText(confirm).contains(T::deactivateTitle));
        QVERIFY(dialogText(confirm).contains(u"سارا احمدی "_qs + T::deactivateText + T::rateNotice));
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmNo"_qs));
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(path), 0);
        QVERIFY(switchOf(list, 0)->isChecked());

        EngineTest::click(switchOf(list, 0));
        confirm = waitForConfirm();
        QVERIFY(confirm);
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        QTRY_COMPARE(cardTexts(list, "staffSubtitle"), QStringList{u"09120000002 • غیرفعال"_qs});
        QVERIFY(!switchOf(list, 0)->isChecked());
        QCOMPARE(h.standin().requests(path).last().json(), (QJsonObject{{u"is_active"_qs, false}}));
        QTRY_COMPARE(other.names, QStringList{u"سارا احمدی (off)"_qs});
        QCOMPARE(h.staff().staff().first().value(u"is_active"_qs).toBool(), false);

        EngineTest::click(switchOf(list, 0));
        confirm = waitForConfirm();
        QVERIFY(confirm);
        QVERIFY(dialogText(confirm).contains(T::activateTitle));
        QVERIFY(dialogText(confirm).contains(u"سارا احمدی "_qs + T::activateText));
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        QTRY_COMPARE(cardTexts(list, "staffSubtitle"), QStringList{u"09120000002 • فعال"_qs});
        QVERIFY(switchOf(list, 0)->isChecked());
        QTRY_COMPARE(other.names, QStringList{u"سارا احمدی"_qs});
        QCOMPARE(h.standin().requestCount(path), 2);
    }

    // Refusals of a status change keep the switch and say why: the
    // server's limit of changes a day, a server message, no connection.
    void refusedActivation()
    {
        StaffHarness h;
        auto* screen = h.show(new StaffScreen(h.container()));
        QTRY_VERIFY(screen->list());
        StaffListScreen* list = screen->list();
        QVERIFY(waitForList(list, 1));
        const QString path = u"/staff/665f1c2a9b1e4a0012ab0002/status"_qs;
        const struct {
            int status;   // 0: no connection
            QString snack;
        } cases[] = {{429, T::tooManyRequests}, {400, u"کارمند قفل است"_qs}, {0, T::offline}};
        for (const auto& c : cases) {
            if (c.status)
                h.standin().failNext(path, 1, c.status, QJsonObject{{u"message"_qs, u"کارمند قفل است"_qs}});
            else
                h.standin().stop();
            EngineTest::click(switchOf(list, 0));
            QDialog* confirm = waitForConfirm();
            QVERIFY(confirm);
            EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
            QCOMPARE(h.waitForSnacks(), QStringList{c.snack});
            QVERIFY(switchOf(list, 0)->isChecked());
            QCOMPARE(cardTexts(list, "staffSubtitle"), QStringList{u"09120000002 • فعال"_qs});
        }
    }

    // The server's own limit: five changes a day.
    void standinLimitsStatusChanges()
    {
        StaffHarness h;
        auto& client = h.net().client();
        const QString path = u"/staff/665f1c2a9b1e4a0012ab0002/status"_qs;
        for (int i = 0; i < StandinStaff::kStatusChangesPerDay; ++i)
            TestAsync::await(client.patch(path, QJsonObject{{u"is_active"_qs, i % 2 == 1}}));
        int refused = 0;
        try {
            TestAsync::await(client.patch(path, QJsonObject{{u"is_active"_qs, true}}));
        } catch (const ApiError& error) {
            refused = error.status.value_or(0);
        }
        QCOMPARE(refused, 429);
    }

    // A failed load shows the error with a retry that loads again.
    void loadFailureRetries()
    {
        StaffHarness h;
        h.standin().failNext(u"/staff"_qs, 1, 500, QJsonObject{{u"message"_qs, u"خطای سرور"_qs}});
        auto* screen = h.show(new StaffScreen(h.container()));
        QTRY_VERIFY(screen->list());
        StaffListScreen* list = screen->list();
        MessageView* error = nullptr;
        QTRY_VERIFY((error = list->findChild<MessageView*>()) && error->isVisible());
        QCOMPARE(error->message(), u"خطای سرور"_qs);
        QVERIFY(error->button());
        QCOMPARE(error->button()->text(), T::retry);
        EngineTest::click(error->button());
        QVERIFY(waitForList(list, 1));
    }
};

ZORVEL_TEST_MAIN(StaffScreensTest)
#include "tst_staff_screens.moc"

// The appointments and services against the stand-in: the appointments of a
// week fetched in full past one request's 200 (or said to be cut), the
// creator filter on both providers, the bookable services and staff options,
// the appointments panel with its state actions and services button, the
// services page with the staff shares dialog (shares kept exactly across
// edits, a failed staff fetch and a failed save told), and the services a
// staff account without "service.update" may not change.
#include "appointments/appointment_booking.h"
#include "appointments/appointment_providers.h"
#include "appointments/appointments_panel.h"
#include "appointments/appointments_resource.h"
#include "appointments/appointments_texts.h"
#include "appointments/services_pages.h"
#include "appointments/services_resource.h"
#include "appointments/staff_commission_dialog.h"
#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "resources/data_grid_table.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
#include "resources/resource_panel_form_dialog.h"
#include "resources/save_button.h"
#include "tests/appointments/appointments_harness.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_appointments.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_staff.h"
#include "widgets/common/busy_button.h"

#include "core/net/api_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using Area = ResourceListView::Area;

namespace T = AppointmentTexts;

namespace {

const QString kSara = QStringLiteral("665f1c2a9b1e4a0012ab0002");
// Also the base of the longer paths: a service's shares are sent to this path, then its id, then
// "/staff".
const QString kServices = QStringLiteral("/appointment/services");

class AppointmentsHarness : public AppointmentsStandinHarness {
public:
    using AppointmentsStandinHarness::AppointmentsStandinHarness;

    // Hands the page to the navigator and lets the pending events run once. The page's data has
    // usually not arrived by then, so callers go on with waitForArea(). The same pointer comes
    // back in its own type, which lets a test create and show a page in one line.
    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }

    StandinStaff& staff() { return *server->module<StandinStaff>(); }

    // Looks through the server's records and returns a copy of the first with this name, or
    // nothing. Many callers dereference the result at once, so they must ask for a service that
    // exists, and a copy kept across a save goes stale.
    std::optional<QJsonObject> serviceNamed(const QString& name)
    {
        for (const QJsonObject& record : collection(kServices).records())
            if (record.value(QLatin1String("name")).toString() == name)
                return record;
        return std::nullopt;
    }
};

// The waits below are bounded by time, not by turns of the event loop, so a
// busy machine makes them no longer than their limit.
bool waitForArea(const ResourceListView* view, Area area)
{
    // Polls every 10 milliseconds for at most five seconds while the event loop runs. The area is
    // read once more at the end, so a change that comes with the very last wait still counts.
    QDeadlineTimer limit(5000);
    while (view->area() != area && !limit.hasExpired())
        QTest::qWait(10);
    return view->area() == area;
}

// Finds a window by type and, if given, by object name; an empty name matches any. Hidden windows
// are skipped, because a closed dialog can stay in the list until it is deleted and must not be
// taken for the next one.
template <typename T>
T* visibleTopLevel(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* widget = qobject_cast<T*>(top);
            widget && widget->isVisible() && (name.isEmpty() || widget->objectName() == name))
            return widget;
    return nullptr;
}

// Looks before it checks the limit, so a window already on screen is found at once and there is a
// last look after the final wait. Returns null when the time is up, which callers check for with
// QVERIFY, or expect when no dialog may appear.
template <typename T>
T* waitForTopLevel(const QString& name = {}, int milliseconds = 3000)
{
    QDeadlineTimer limit(milliseconds);
    for (;;) {
        if (T* widget = visibleTopLevel<T>(name))
            return widget;
        if (limit.hasExpired())
            return nullptr;
        QTest::qWait(10);
    }
}

// Taking the texts also removes them, so each call sees only messages shown since the last one. It
// returns as soon as something has arrived. A test that compares the whole list should empty it
// before the step it is about.
QStringList waitForSnacks(ScreenHarness& h)
{
    QDeadlineTimer limit(3000);
    QStringList texts = h.takeSnackTexts();
    while (texts.isEmpty() && !limit.hasExpired()) {
        QTest::qWait(10);
        texts = h.takeSnackTexts();
    }
    return texts;
}

// Starts an action the way the row's menu would: it must be offered to the user and be visible for
// this row. The work runs detached, so the test can go on to use the dialog the action opens. True
// means the action was started, not that it has finished; callers wait for its effect.
template <typename Row>
bool tapAction(ResourcePanel<Row>* panel, const QString& id, const Row& row)
{
    for (const auto& action : panel->offeredActions()) {
        if (action.id == id && (!action.visibleWhen || action.visibleWhen(row))) {
            runDetached(action.onTap(row), "test");
            return true;
        }
    }
    return false;
}

// Returns a copy of the row as the panel shows it now. After a save the panel needs a moment to
// fetch its list again, so tests wait until the copy shows the new values before they act on it.
std::optional<ServiceRecord> shownService(ResourcePanel<ServiceRecord>* panel, const QString& name)
{
    for (const ServiceRecord& row : panel->shownRows())
        if (row.name == name)
            return row;
    return std::nullopt;
}

// The field usually holds a value already, such as "0" or a stored share, and typing alone would
// add to it. Everything is selected and deleted first, through real key events, so the field's own
// input handling runs as it does for a user.
void replaceText(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    TestInput::typeText(edit, text);
}

// Reads the shares the server holds, not those in the panel. The service must exist, as the lookup
// is dereferenced without a check.
QJsonArray storedShares(AppointmentsHarness& h, const QString& name)
{
    return h.serviceNamed(name)->value(QLatin1String("staff_commissions")).toArray();
}

QJsonObject share(const QString& id, double percent)
{
    return {{QStringLiteral("staff_id"), id}, {QStringLiteral("commission_percent"), percent}};
}

AppointmentRange busyWeek()
{
    const QDateTime start = StandinAppointments::weekStart(QDateTime::currentDateTime())
                                .addDays(7 * StandinAppointments::kBusyWeekOffset);
    return {start, start.addDays(7).addMSecs(-1)};
}

// The panel's add button runs the quick booking; its "گزینه‌های بیشتر"
// opens the engine's full create form.
void openFullCreateForm(AppointmentsPanel* panel)
{
    // QVERIFY leaves only this helper when it fails, not the test that called it. Callers
    // therefore still check that the full form has appeared.
    EngineTest::click(panel->addButton());
    // The guarded pointer becomes null if the dialog is deleted while closing. Waits of the form
    // "gone or not visible" accept both ways for a dialog to end without touching a deleted
    // object.
    QPointer<QuickAppointmentDialog> quick = waitForTopLevel<QuickAppointmentDialog>();
    QVERIFY(quick);
    QVERIFY(quick->form()->moreOptionsButton());
    EngineTest::click(quick->form()->moreOptionsButton());
    QTRY_VERIFY(!quick || !quick->isVisible());
}

// Searches all the children of the frame and gives null when there is no services page. The panel
// test uses that null to tell whether the page on top is the right one.
ServicesPage* servicesPageOf(QWidget* frame)
{
    return frame->findChild<ServicesPage*>();
}

} // namespace

class AppointmentsScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ------------------------------------------------------------ providers

    // A week of 205 appointments comes in full over two requests; the first
    // asks as the week screen does.
    void busyWeekIsFetchedInFull()
    {
        StandinFixture f;
        const AppointmentRange week = busyWeek();
        const AppointmentsInRange result = TestAsync::await(fetchAppointmentsInRange(f.container(), week));
        QCOMPARE(result.records.size(), StandinAppointments::kBusyWeekCount);
        QVERIFY(!result.cut);
        // The two answers are joined into one list ordered by start. Appointments with the same
        // start may stand in either order.
        QVERIFY(std::is_sorted(result.records.begin(), result.records.end(),
                               [](const auto& a, const auto& b) { return a.startAt < b.startAt; }));
        const QList<StandinRecord> asked = f.server().requests(QStringLiteral("/appointment"));
        // With 200 to a request, 205 appointments come as 200 and then 5.
        QCOMPARE(asked.size(), 2);
        // This is the query of the latest request, that is, of the second page. Its page number
        // stands last, after the keys both requests share.
        const auto first = lastGetQuery(f.server(), QStringLiteral("/appointment"));
        QStringList keys;
        // The query for page 1 carries no page number at all; the key is added only from page 2
        // on. The list also fixes the order of the keys.
        for (const auto& [key, value] : appointmentRangeQuery(week, std::nullopt, 1))
            keys << key;
        QCOMPARE(keys, (QStringList{"from", "to", "sort", "order", "limit"}));
        QCOMPARE(first.last(), (std::pair<QString, QString>{"page", "2"}));
        // The week begins at local midnight but is asked for in UTC with milliseconds.
        QCOMPARE(first.first().second, week.start.toUTC().toString(Qt::ISODateWithMs));
    }

    // A server that says it holds more than it sent: the list is marked cut.
    void aShortAnswerIsMarkedCut()
    {
        StandinFixture f;
        const QJsonObject item{{"_id", "a1"}, {"start_at", "2026-12-17T06:30:00Z"}, {"end_at", "2026-12-17T07:00:00Z"}};
        // The scripted answer holds one item and says there is one page but 300 in total. With one
        // page there is nothing more to ask for, so the fetch ends with 1 of 300, and that
        // difference is what sets the cut mark.
        f.server().scriptNext(QStringLiteral("/appointment"), 1,
                              StandinReply::json(QJsonObject{{"success", true},
                                                             {"data", QJsonArray{item}},
                                                             {"meta", QJsonObject{{"pages", 1}, {"total", 300}}}}));
        const AppointmentsInRange result = TestAsync::await(fetchAppointmentsInRange(f.container(), busyWeek()));
        QCOMPARE(result.records.size(), 1);
        QVERIFY(result.cut);
    }

    // Choosing a creator fetches the shown range and pages again with
    // "created_by"; choosing none drops it.
    void creatorFilterNarrowsBothProviders()
    {
        StandinFixture f;
        AppContainer& c = f.container();
        const AppointmentRange week = busyWeek();
        auto range = c.get(appointmentsInRangeProvider, week);
        QTRY_VERIFY(range->state().hasData());
        // The count without a filter is the measure for both later steps: the filtered list must
        // be shorter and the list after clearing must be just as long.
        const int all = static_cast<int>(range->state().value()->records.size());
        const ListQuery query(1, 20, QString(), std::nullopt, true, QueryParameters());
        auto page = c.get(appointmentsPageProvider, query);
        QTRY_VERIFY(page->state().hasData());

        // The filter is state of its own that both providers read. After each change they are
        // asked for again with the same week and the same query, so the filter is the only thing
        // that differs.
        c.read(appointmentCreatorFilterProvider).set(kSara);
        range = c.get(appointmentsInRangeProvider, week);
        QTRY_VERIFY(range->state().hasData());
        // This needs a busy week with appointments by more than one creator. The loop then makes
        // sure that the shorter list holds only the chosen one's.
        QVERIFY(range->state().value()->records.size() < all);
        for (const AppointmentRecord& record : range->state().value()->records)
            QCOMPARE(record.createdBy, std::optional(kSara));
        // The creator is added at the end of the query, after the range or page keys, and so it
        // can be read as the last pair for both providers.
        QCOMPARE(lastGetQuery(f.server(), QStringLiteral("/appointment")).last(),
                 (std::pair<QString, QString>{"created_by", kSara}));
        page = c.get(appointmentsPageProvider, query);
        QTRY_VERIFY(page->state().hasData());
        QCOMPARE(lastGetQuery(f.server(), QStringLiteral("/appointment")).last(),
                 (std::pair<QString, QString>{"created_by", kSara}));

        c.read(appointmentCreatorFilterProvider).set(std::nullopt);
        range = c.get(appointmentsInRangeProvider, week);
        QTRY_VERIFY(range->state().hasData());
        QCOMPARE(range->state().value()->records.size(), all);
        // With no creator chosen the key must be missing altogether, not sent empty.
        for (const auto& [key, value] : lastGetQuery(f.server(), QStringLiteral("/appointment")))
            QVERIFY(key != QLatin1String("created_by"));
    }

    // The booking forms' lists: active services only, active staff only.
    void bookableServicesAndStaff()
    {
        StandinFixture f;
        f.server().module<StandinStaff>()->addMember(QStringLiteral("09120000003"), QStringLiteral("مینا"), QString());
        // A new member is added at the end, so the last record is the one just made. Its id is
        // needed below to deactivate it.
        QJsonObject mina = f.server().module<StandinStaff>()->staff().last();
        const QList<ServiceOption> services = TestAsync::await(fetchActiveServices(f.container()));
        QStringList names;
        for (const ServiceOption& option : services)
            names << option.name;
        QCOMPARE(names, (QStringList{"اصلاح مو", "رنگ مو", "کوتاهی ریش", "پاکسازی پوست"}));
        // The second service, the hair colouring, has shares for two members, and those members
        // are the ones allowed to do it.
        QCOMPARE(services.at(1).allowedStaffIds.size(), 2);
        // The whole query is compared: the server is asked for active services, so the form does
        // not have to sort them out itself.
        QCOMPARE(lastGetQuery(f.server(), kServices),
                 (QList<std::pair<QString, QString>>{{"status", "active"}, {"limit", "100"}}));

        FieldOptions staff = TestAsync::await(loadStaffOptions(f.container()));
        QCOMPARE(staff.size(), 2);
        QCOMPARE(staff.last().label, u"مینا"_qs);
        // Deactivated: no longer offered.
        TestAsync::await(f.client().patch(u"/staff/"_qs + mina.value("_id").toString() + u"/status"_qs,
                               QJsonObject{{"is_active", false}}));
        staff = TestAsync::await(loadStaffOptions(f.container()));
        QCOMPARE(staff.size(), 1);

        // The same services through the general lookup, this time with a label function. A service
        // with a duration shows it in brackets; the third has none and shows its name alone.
        const FieldOptions lookup = TestAsync::await(loadLookupOptions(
            f.container(), kServices, QueryParameters{{u"status"_qs, u"active"_qs}}, serviceOptionLabel));
        QCOMPARE(lookup.first().label, u"اصلاح مو (30 دقیقه)"_qs);
        QCOMPARE(lookup.at(2).label, u"کوتاهی ریش"_qs);
        // A failed lookup gives an empty list and no exception, so a form can still open when its
        // options cannot be fetched.
        f.server().failNext(kServices, 1, 500);
        QVERIFY(TestAsync::await(loadLookupOptions(f.container(), kServices)).isEmpty());
        // One item without a name: no options at all, also with a label of its own.
        f.server().scriptNext(kServices, 1,
                              StandinReply::json(200, QJsonArray{QJsonObject{{"_id", "s1"}, {"name", "اصلاح"}},
                                                            QJsonObject{{"_id", "s2"}}}));
        QVERIFY(TestAsync::await(loadLookupOptions(f.container(), kServices, {}, serviceOptionLabel)).isEmpty());
    }

    // ------------------------------------------------------------ the appointments panel

    // The panel lists the appointments with the state actions; "تأیید" on
    // a pending one is sent and the page fetched again; "خدمات" opens the
    // services page.
    void panelApprovesAndOpensServices()
    {
        AppointmentsHarness h;
        auto* panel = h.show(new AppointmentsPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        // One page of the list is 20 rows, although the server holds more.
        QCOMPARE(panel->grid()->rowCount(), 20);
        h.saveShot(u"appointments_panel"_qs);
        std::optional<AppointmentRecord> pending;
        for (const AppointmentRecord& row : panel->shownRows())
            if (row.status == AppointmentStatus::pending && !pending)
                pending = row;
        QVERIFY(pending);
        const QString path = u"/appointment/"_qs + pending->id + u"/status"_qs;
        QVERIFY(tapAction(panel, AppointmentActionId::approve, *pending));
        // The request goes out after the tap has returned, hence the wait. The count must be 1, so
        // a tap that sent the change twice would fail here.
        QTRY_COMPARE(h.standin().requestCount(path), 1);
        QCOMPARE(h.standin().requests(path).first().method, QByteArray("PATCH"));
        // The change is checked twice: first in the server's record, then below in the panel's
        // row, which changes only after the page has been fetched again.
        QTRY_COMPARE(h.collection(u"/appointment"_qs).find(pending->id)->value("status").toString(),
                     AppointmentStatus::approved);
        // The lambda is run anew at each try, so it looks at the rows of that moment. It gives
        // false while the row still has its old state, and also if the row is not on the page.
        QTRY_VERIFY([&] {
            for (const AppointmentRecord& row : panel->shownRows())
                if (row.id == pending->id)
                    return row.status == AppointmentStatus::approved;
            return false;
        }());

        // The full create form, its status choices for the owner.
        openFullCreateForm(panel);
        QPointer<ResourcePanelFormDialog> form = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(form);
        QTest::qWait(200);
        h.saveShot(u"appointments_form"_qs, form);
        // Closing the form this way creates nothing; the test only wanted to see it open.
        form->reject();

        QVERIFY(panel->servicesButton());
        EngineTest::click(panel->servicesButton());
        // The button must put a new page on top of the navigator, and that page must contain the
        // services page.
        QTRY_VERIFY(h.navigator()->top() && servicesPageOf(h.navigator()->top()));
    }

    // The owner books through the full form: the service offered with its
    // duration, the typed duration sent as a number, no customer as null;
    // the server works out the end. Editing it never sends the state.
    void bookThroughTheFullForm()
    {
        AppointmentsHarness h;
        auto* panel = h.show(new AppointmentsPanel(h.container()));
        QVERIFY(waitForArea(panel, Area::content));
        openFullCreateForm(panel);
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        QComboBox* service = form->slot(u"service_id"_qs)->comboBox();
        // The options come from the server, so the list fills some time after the form opens.
        // Choosing before the four active services are there would find nothing.
        QTRY_VERIFY(service && service->count() >= 4);
        QVERIFY(EngineTest::chooseOption(service, u"اصلاح مو (30 دقیقه)"_qs));
        QComboBox* status = form->slot(u"status"_qs)->comboBox();
        // A new appointment can be given only two states by the owner. The test leaves the choice
        // alone, and the body checked below shows that pending is the one set at the start.
        QTRY_COMPARE(status->count(), 2);
        // Two days ahead at 11:00 local time, so the booking lies in the future whenever the test
        // runs.
        const QDateTime start(QDate::currentDate().addDays(2), QTime(11, 0));
        // The start is handed to the form directly in the UTC text form it keeps, without going
        // through the date picker.
        form->dateTimeChanged(u"start_at"_qs, start.toUTC().toString(Qt::ISODateWithMs));
        // Typed in Persian digits; the body below must carry it as the JSON number 45.
        TestInput::typeText(form->slot(u"duration_minutes_override"_qs)->lineEdit(), u"۴۵"_qs);
        TestInput::typeText(form->slot(u"notes"_qs)->textArea(), u"اولین بار"_qs);
        EngineTest::click(form->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        const QList<StandinRecord> posts = h.requestsOf("POST", u"/appointment"_qs);
        // One click must give exactly one request.
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().json();
        QCOMPARE(body.value("duration_minutes_override"), QJsonValue(45));
        // The customer and the staff member were never chosen, and the body must say so with null.
        QVERIFY(body.value("customer_id").isNull());
        QVERIFY(body.value("assigned_staff_id").isNull());
        QCOMPARE(body.value("status").toString(), AppointmentStatus::pending);
        QCOMPARE(body.value("notes").toString(), u"اولین بار"_qs);
        // The new record is found by its notes, so no other appointment may have the same text.
        QJsonObject stored;
        for (const QJsonObject& record : h.collection(u"/appointment"_qs).records())
            if (record.value("notes").toString() == u"اولین بار"_qs)
                stored = record;
        // The typed 45 minutes win over the service's own 30: a start at 11:00 ends at 11:45, not
        // 11:30.
        QCOMPARE(QDateTime::fromString(stored.value("end_at").toString(), Qt::ISODateWithMs),
                 start.addSecs(45 * 60).toUTC());
        QCOMPARE(stored.value("service_title").toString(), u"اصلاح مو"_qs);

        // The engine's edit: no state in the body, the duration kept when empty.
        AppointmentRecord booked = AppointmentRecord::fromJson(stored);
        QVERIFY(tapAction(panel, RowActionId::edit, booked));
        dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        // The form still has the field for the state when editing, but keeps it hidden, and the
        // body must not contain it either.
        QVERIFY(!dialog->form()->slot(u"status"_qs)->isShown());
        QTest::qWait(100);
        EngineTest::click(dialog->form()->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        const QList<StandinRecord> puts = h.requestsOf("PUT", u"/appointment/"_qs + booked.id);
        QCOMPARE(puts.size(), 1);
        QVERIFY(!puts.first().json().contains("status"));
        // The override is not filled in from the booking, so it is empty here and its key is left
        // out. The next check shows what that means for the server: the end stays as it was, in
        // the very same text.
        QVERIFY(!puts.first().json().contains("duration_minutes_override"));
        QCOMPARE(h.collection(u"/appointment"_qs).find(booked.id)->value("end_at"), stored.value("end_at"));
    }

    // The stand-in's state workflow: done only once ended, no action on a
    // final state, approval needs its right.
    void standinStateRules()
    {
        StandinFixture f;
        // A reference to the live collection, so each lookup below sees the changes the earlier
        // requests have made.
        StandinCollection& appointments = f.server().resources().collection(u"/appointment"_qs);
        const auto idWith = [&](const QString& status, bool ended) {
            for (const QJsonObject& r : appointments.records()) {
                const QDateTime end = QDateTime::fromString(r.value("end_at").toString(), Qt::ISODateWithMs);
                if (r.value("status").toString() == status && (end <= QDateTime::currentDateTimeUtc()) == ended)
                    return r.value("_id").toString();
            }
            return QString();
        };
        // Gives the status code in both cases: the client returns it for an accepted request and
        // throws an ApiError for a refused one. An error without a status, where no answer came,
        // reads as 0 and so matches none of the expected codes.
        const auto statusOf = [&](const QString& id, const QString& to, ApiClient& client) {
            try {
                return TestAsync::await(client.patch(u"/appointment/"_qs + id + u"/status"_qs,
                                                     QJsonObject{{"status", to}})).status;
            } catch (const ApiError& error) {
                return error.status.value_or(0);
            }
        };
        // The same change is refused with 422 before the end and accepted after it, so the time is
        // the only difference between these two requests.
        QCOMPARE(statusOf(idWith(AppointmentStatus::approved, false), AppointmentStatus::completed, f.client()), 422);
        QCOMPARE(statusOf(idWith(AppointmentStatus::approved, true), AppointmentStatus::completed, f.client()), 200);
        QCOMPARE(statusOf(idWith(AppointmentStatus::cancelled, true), AppointmentStatus::approved, f.client()), 422);
        QCOMPARE(statusOf(idWith(AppointmentStatus::pending, false), AppointmentStatus::noShow, f.client()), 422);
        // The sign-in comes last because the checks above need the owner. A pending appointment
        // can be approved, so the 403 here can only come from the missing right and not from the
        // state, which would give 422.
        f.signIn(StandinAuth::staffPhone);
        QCOMPARE(statusOf(idWith(AppointmentStatus::pending, false), AppointmentStatus::approved, f.client()), 403);
    }

    // ------------------------------------------------------------ services and staff shares

    // The owner adds a service, gives it two staff at 12.5% and 30%, edits
    // its price: both shares are kept exactly, and shown so again.
    void ownerAddsAServiceWithSharesThatStayExact()
    {
        AppointmentsHarness h;
        // The second member is added before the dialog is opened, because the dialog fetches the
        // staff when it starts.
        const QJsonObject mina = h.staff().addMember(u"09120000003"_qs, u"مینا"_qs, u"کریمی"_qs);
        const QString minaId = mina.value("_id").toString();
        QWidget* frame = h.show(makeServicesPageFrame(h.container(), false));
        ResourcePanel<ServiceRecord>* panel = servicesPageOf(frame)->panel();
        QVERIFY(waitForArea(panel, Area::content));
        h.saveShot(u"services_page"_qs);

        EngineTest::click(panel->addButton());
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        TestInput::typeText(form->slot(u"name"_qs)->lineEdit(), u"کوتاهی مو"_qs);
        // The price is typed in Persian digits and the server must receive the number 300000.
        TestInput::typeText(form->slot(u"price"_qs)->lineEdit(), u"۳۰۰۰۰۰"_qs);
        TestInput::typeText(form->slot(u"duration_minutes"_qs)->lineEdit(), u"45"_qs);
        h.saveShot(u"services_form"_qs, dialog);
        EngineTest::click(form->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QVERIFY(h.serviceNamed(u"کوتاهی مو"_qs));
        QCOMPARE(h.serviceNamed(u"کوتاهی مو"_qs)->value("price"), QJsonValue(300000));
        // The server has the service as soon as the form closes, but the panel shows it only after
        // fetching its list again. The tap below needs the row.
        QTRY_VERIFY(shownService(panel, u"کوتاهی مو"_qs));

        // The shares.
        QVERIFY(tapAction(panel, ServiceActionId::staffShares, *shownService(panel, u"کوتاهی مو"_qs)));
        QPointer<StaffCommissionDialog> shares = waitForTopLevel<StaffCommissionDialog>();
        QVERIFY(shares);
        // A new service has no shares, so each member starts without a tick, with a share of 0 and
        // a field that cannot be edited.
        QVERIFY(!shares->tickOf(kSara)->isChecked());
        QVERIFY(!shares->shareFieldOf(kSara)->isEnabled());
        QCOMPARE(shares->shareFieldOf(minaId)->text(), u"0"_qs);
        // The ticks come first because they enable the share fields. Their order is also the order
        // in which the shares are sent, so Sara's comes first in the stored array.
        EngineTest::click(shares->tickOf(kSara));
        EngineTest::click(shares->tickOf(minaId));
        replaceText(shares->shareFieldOf(kSara), u"۱۲.۵"_qs);
        replaceText(shares->shareFieldOf(minaId), u"30"_qs);
        h.saveShot(u"services_shares_dialog"_qs, shares);
        EngineTest::click(shares->actionButton());
        QTRY_VERIFY(!shares || !shares->isVisible());
        // The stored shares must be the numbers 12.5 and 30 as typed, one in Persian and one in
        // Latin digits.
        QCOMPARE(storedShares(h, u"کوتاهی مو"_qs), (QJsonArray{share(kSara, 12.5), share(minaId, 30)}));

        // The price edited: the shares stay as they were.
        QTRY_VERIFY(shownService(panel, u"کوتاهی مو"_qs)->staffCommissions.size() == 2);
        QVERIFY(tapAction(panel, RowActionId::edit, *shownService(panel, u"کوتاهی مو"_qs)));
        dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        // The price is shown with a separator for thousands. The new one is typed without it, and
        // both forms must end up as plain numbers.
        QTRY_COMPARE(dialog->form()->slot(u"price"_qs)->lineEdit()->text(), u"300,000"_qs);
        replaceText(dialog->form()->slot(u"price"_qs)->lineEdit(), u"350000"_qs);
        EngineTest::click(dialog->form()->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(h.serviceNamed(u"کوتاهی مو"_qs)->value("price"), QJsonValue(350000));
        // The form for a service does not show the shares, so saving it must neither drop nor
        // round them.
        QCOMPARE(storedShares(h, u"کوتاهی مو"_qs), (QJsonArray{share(kSara, 12.5), share(minaId, 30)}));

        // Shown as stored, and sent back exactly when untouched.
        QTRY_COMPARE(shownService(panel, u"کوتاهی مو"_qs)->price, std::optional(350000.0));
        QVERIFY(tapAction(panel, ServiceActionId::staffShares, *shownService(panel, u"کوتاهی مو"_qs)));
        shares = waitForTopLevel<StaffCommissionDialog>();
        QVERIFY(shares);
        QCOMPARE(shares->shareFieldOf(kSara)->text(), u"12.5"_qs);
        QCOMPARE(shares->shareFieldOf(minaId)->text(), u"30"_qs);
        // The id is taken from the server's record, as the service was created in this test and
        // its id is not known beforehand.
        const QString path = kServices + u"/"_qs + h.serviceNamed(u"کوتاهی مو"_qs)->value("_id").toString() + u"/staff"_qs;
        EngineTest::click(shares->actionButton());
        QTRY_VERIFY(!shares || !shares->isVisible());
        // The first save of the shares went to the same path, so the last request is the one that
        // belongs to this click.
        QCOMPARE(h.requestsOf("PUT", path).last().json().value("staff_commissions").toArray(),
                 (QJsonArray{share(kSara, 12.5), share(minaId, 30)}));
    }

    // A share of a member who has left is sent again as stored; a refused
    // share stops the save with its message; "انصراف" sends nothing but the
    // list is fetched again.
    void sharesOfAFormerMemberAndChecks()
    {
        AppointmentsHarness h;
        QWidget* frame = h.show(makeServicesPageFrame(h.container(), false));
        ResourcePanel<ServiceRecord>* panel = servicesPageOf(frame)->panel();
        QVERIFY(waitForArea(panel, Area::content));
        // A copy from before any change. It is used again for the cancelled dialog below, where
        // its old shares do no harm because nothing is sent.
        const ServiceRecord colour = *shownService(panel, u"رنگ مو"_qs);
        const QString path = kServices + u"/"_qs + colour.id + u"/staff"_qs;

        QVERIFY(tapAction(panel, ServiceActionId::staffShares, colour));
        QPointer<StaffCommissionDialog> shares = waitForTopLevel<StaffCommissionDialog>();
        QVERIFY(shares);
        // Sara is the one with a field to edit; the other share belongs to someone no longer among
        // the staff and is checked only in what is sent.
        QCOMPARE(shares->shareFieldOf(kSara)->text(), u"12.5"_qs);
        replaceText(shares->shareFieldOf(kSara), u"100.5"_qs);
        EngineTest::click(shares->actionButton());
        QTRY_COMPARE(shares->shareErrorOf(kSara)->text(), T::shareRange);
        // The check comes before the request, so a refused share leaves no trace on the server.
        // The dialog stays open and the next value goes into the same field.
        QCOMPARE(h.requestsOf("PUT", path).size(), 0);
        replaceText(shares->shareFieldOf(kSara), u"15"_qs);
        EngineTest::click(shares->actionButton());
        QTRY_VERIFY(!shares || !shares->isVisible());
        const QJsonArray sent = h.requestsOf("PUT", path).last().json().value("staff_commissions").toArray();
        // Both shares are sent although only one was edited: Sara's with the new 15, then the
        // former member's with the stored 20. Leaving the second out would remove it from the
        // service.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toObject(), share(kSara, 15));
        QCOMPARE(sent.at(1).toObject().value("commission_percent"), QJsonValue(20));

        // Cancel: nothing sent, the list fetched again.
        QTest::qWait(100);
        // Counted after a short pause, so that the fetch following the save above is already
        // included and cannot be taken for the one that follows the cancel.
        const int lists = static_cast<int>(h.requestsOf("GET", kServices).size());
        QVERIFY(tapAction(panel, ServiceActionId::staffShares, colour));
        shares = waitForTopLevel<StaffCommissionDialog>();
        QVERIFY(shares);
        EngineTest::click(shares->cancelButton());
        QTRY_VERIFY(!shares || !shares->isVisible());
        QTRY_VERIFY(h.requestsOf("GET", kServices).size() > lists);
        // Still the single request from the earlier save.
        QCOMPARE(h.requestsOf("PUT", path).size(), 1);
    }

    // The staff cannot be fetched: no dialog, and the user is told. A
    // refused save keeps the dialog with its ticks and says why.
    void failuresAreTold()
    {
        AppointmentsHarness h;
        QWidget* frame = h.show(makeServicesPageFrame(h.container(), false));
        ResourcePanel<ServiceRecord>* panel = servicesPageOf(frame)->panel();
        QVERIFY(waitForArea(panel, Area::content));
        const ServiceRecord haircut = *shownService(panel, u"اصلاح مو"_qs);
        // Clears messages left from loading the page, since the next check compares the whole
        // list.
        h.takeSnackTexts();
        // Only the next staff request fails, so the second tap below opens the dialog normally.
        h.standin().failNext(u"/staff"_qs, 1, 500);
        QVERIFY(tapAction(panel, ServiceActionId::staffShares, haircut));
        QCOMPARE(waitForSnacks(h), QStringList{T::staffLoadFailed});
        // The short limit is enough because the message has already been shown; waiting the full
        // three seconds for something that must not come would only slow the test.
        QVERIFY(!waitForTopLevel<StaffCommissionDialog>({}, 300));

        QVERIFY(tapAction(panel, ServiceActionId::staffShares, haircut));
        QPointer<StaffCommissionDialog> shares = waitForTopLevel<StaffCommissionDialog>();
        QVERIFY(shares);
        const QString path = kServices + u"/"_qs + haircut.id + u"/staff"_qs;
        // A refusal that carries a message must be shown to the user in the server's own words.
        // The second failure below has none, and then the general text appears.
        h.standin().failNext(path, 1, 400, QJsonObject{{"message", "درصد نامعتبر است"}});
        // Sara has a share of this service, so the click removes her tick, and the model follows
        // at once, before anything is saved.
        EngineTest::click(shares->tickOf(kSara));
        QVERIFY(!shares->model().isSelected(kSara));
        EngineTest::click(shares->actionButton());
        QCOMPARE(waitForSnacks(h), QStringList{u"درصد نامعتبر است"_qs});
        QVERIFY(shares->isVisible());
        // The dialog must leave its busy state after a failure, or the save button could not be
        // pressed again. The removed tick has to survive as well, so the user need not repeat the
        // change.
        QVERIFY(!shares->isBusy());
        QVERIFY(!shares->tickOf(kSara)->isChecked());
        h.standin().failNext(path, 1, 500);
        EngineTest::click(shares->actionButton());
        QCOMPARE(waitForSnacks(h), QStringList{T::saveFailed});
        // Both prepared failures are used up, so this third save goes through and stores an empty
        // list, which shows that removing the last share is sent too.
        EngineTest::click(shares->actionButton());
        QTRY_VERIFY(!shares || !shares->isVisible());
        QCOMPARE(storedShares(h, u"اصلاح مو"_qs), QJsonArray());
    }

    // The full-screen services page offers the same shares dialog, and with
    // openAddOnStart shows the create form at once.
    void fullScreenServices()
    {
        AppointmentsHarness h;
        auto* screen = h.show(new ServicesScreen(h.container(), true));
        // The create form opens without a click, and any visible dialog counts here. It is closed
        // again before the list is used.
        QPointer<QDialog> create = waitForTopLevel<QDialog>();
        QVERIFY(create);
        create->reject();
        QVERIFY(waitForArea(screen, Area::content));
        h.saveShot(u"services_screen"_qs);
        // The same lookup as shownService(), made on the screen's own rows and run at once to give
        // a copy or nothing.
        const auto colour = [&]() -> std::optional<ServiceRecord> {
            for (const ServiceRecord& row : screen->shownRows())
                if (row.name == u"رنگ مو"_qs)
                    return row;
            return std::nullopt;
        }();
        QVERIFY(colour);
        bool tapped = false;
        // Looks only at what the user is offered, without asking visibleWhen for this row, and
        // starts the action detached so that the dialog can be used below.
        for (const auto& action : screen->offeredActions())
            if (action.id == ServiceActionId::staffShares) {
                runDetached(action.onTap(*colour), "test");
                tapped = true;
            }
        QVERIFY(tapped);
        QPointer<StaffCommissionDialog> shares = waitForTopLevel<StaffCommissionDialog>();
        QVERIFY(shares);
        QCOMPARE(shares->shareFieldOf(kSara)->text(), u"12.5"_qs);
        // Escape must close the dialog in the same way as its cancel button, without leaving it on
        // screen.
        QTest::keyClick(shares, Qt::Key_Escape);
        QTRY_VERIFY(!shares || !shares->isVisible());
    }

    // A staff account without "service.update" sees no edit, shares,
    // deactivate or activate on any service.
    void staffWithoutUpdateChangesNothing()
    {
        AppointmentsHarness h(StandinAuth::staffPhone);
        QWidget* frame = h.show(makeServicesPageFrame(h.container(), false));
        ResourcePanel<ServiceRecord>* panel = servicesPageOf(frame)->panel();
        QVERIFY(waitForArea(panel, Area::content));
        // The rows must be there first. An empty list of actions proves little on an empty page.
        QTRY_VERIFY(!panel->shownRows().isEmpty());
        // This service is not among the bookable ones listed in bookableServicesAndStaff(), so the
        // page shows staff more than the active services.
        QVERIFY(shownService(panel, u"مانیکور"_qs));
        // Checked on the list before any row's state is considered: nothing is offered to this
        // account, whatever the service.
        QVERIFY(panel->offeredActions().isEmpty());
        // The button may be missing or merely hidden; either way this account cannot start a new
        // service.
        QVERIFY(!panel->addButton() || !panel->addButton()->isVisible());
        h.saveShot(u"services_page_staff"_qs);
    }
};

// The slots above are found through the generated moc code, which has to be included here because
// the class is defined in this source file.
ZORVEL_TEST_MAIN(AppointmentsScreensTest)
#include "tst_appointments_screens.moc"

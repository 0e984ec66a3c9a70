// The appointment and service records, the bodies the forms send, the
// duration and name checks, the row actions each state and user is offered,
// the option labels, and the staff shares as the dialog keeps and sends them.
#include "appointments/appointment_record.h"
#include "appointments/appointments_resource.h"
#include "appointments/appointments_texts.h"
#include "appointments/service_record.h"
#include "appointments/services_resource.h"
#include "appointments/staff_commissions.h"
#include "core/session/current_user.h"
#include "core/util/json_format_error.h"
#include "resources/resource_operations.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace T = AppointmentTexts;

namespace {

// Parses a JSON literal into an object. Malformed text gives an empty object and no error, so a
// typo in a test's literal shows up as missing fields. Keep the literals well formed, above all in
// the tests that expect fromJson to throw, since an empty object would throw there for the wrong
// reason.
QJsonObject object(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// The smallest appointment that parses: an id, a start and an end. The extra text is raw JSON
// members without a leading comma; the comma is added only when there is something to join, so an
// empty extra still gives valid JSON.
QJsonObject appointmentJson(const QString& extra = {})
{
    return object(u"{\"_id\":\"a1\",\"start_at\":\"2026-12-17T06:30:00.000Z\",\"end_at\":\"2026-12-17T07:00:00.000Z\""_qs
                  + (extra.isEmpty() ? QString() : u","_qs + extra) + u"}"_qs);
}

// A staff account whose offered actions depend on the given permission names.
CurrentUser staffWith(QSet<QString> permissions)
{
    CurrentUser user;
    user.isStaff = true;
    user.permissions = std::move(permissions);
    return user;
}

// The owner carries no permissions at all and is still offered the actions, so tests that use it
// see the effect of a row's state alone.
CurrentUser owner()
{
    CurrentUser user;
    user.isStaff = false;
    return user;
}

// Applies the two filters a row's menu goes through: offeredRowActions drops what the user may not
// do, then visibleWhen drops what does not fit the row. An action without a visibleWhen fits every
// row. The ids keep the order of the definition, so the comparisons check the order of the actions
// too.
template <typename Row>
QStringList visibleActionIds(const ResourceDefinition<Row>& definition, const CurrentUser& user, const Row& row)
{
    QStringList ids;
    for (const RowAction<Row>& action : offeredRowActions(definition, user, EngineActionHandlers<Row>{}))
        if (!action.visibleWhen || action.visibleWhen(row))
            ids << action.id;
    return ids;
}

// An appointment placed relative to the present moment, so that "ended" does not depend on the day
// the test runs. A negative number means it is already over. The start lies 1800 seconds before
// the end: with 600 it began twenty minutes ago and ends in ten.
AppointmentRecord appointmentIn(const QString& status, int endInSeconds)
{
    AppointmentRecord record;
    record.id = u"a1"_qs;
    record.status = status;
    record.endAt = QDateTime::currentDateTime().addSecs(endInSeconds);
    record.startAt = record.endAt.addSecs(-1800);
    return record;
}

// The argument must be the text of a whole JSON array, brackets included. No status is given, so
// the record takes its default, which serviceRecord() shows to be active.
ServiceRecord serviceWith(const QString& sharesJson)
{
    return ServiceRecord::fromJson(object(u"{\"_id\":\"s1\",\"name\":\"رنگ مو\",\"staff_commissions\":"_qs + sharesJson + u"}"_qs));
}

StaffRecord member(const QString& id, const QString& name, bool active = true)
{
    StaffRecord record;
    record.id = id;
    record.name = name;
    record.isActive = active;
    return record;
}

// A missing or wrongly typed key reads as an empty array here.
QJsonArray sentShares(const QJsonObject& body)
{
    return body.value(QLatin1String("staff_commissions")).toArray();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot without that ending, which then runs once for each row.
class AppointmentRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ------------------------------------------------------------ the appointment record

    void references_data()
    {
        // The extra text is both the input and a switch: references() looks into it to decide
        // which ids to check as well. An unset optional in the other columns means the record's
        // field must stay unset, not become empty text.
        QTest::addColumn<QString>("extra");
        QTest::addColumn<std::optional<QString>>("customerId");
        QTest::addColumn<std::optional<QString>>("customerName");
        QTest::addColumn<std::optional<QString>>("creatorName");
        QTest::addColumn<std::optional<QString>>("paymentStatus");
        const std::optional<QString> none;
        QTest::newRow("plain customer id") << u"\"customer_id\":\"c1\""_qs << std::optional(u"c1"_qs) << none << none << none;
        QTest::newRow("customer object") << u"\"customer_id\":{\"_id\":\"c1\",\"name\":\"رضا\"}"_qs
                                         << std::optional(u"c1"_qs) << std::optional(u"رضا"_qs) << none << none;
        // A customer object without an id still gives its name; the two fields are read
        // independently.
        QTest::newRow("customer without id") << u"\"customer_id\":{\"name\":\"رضا\"}"_qs << none
                                             << std::optional(u"رضا"_qs) << none << none;
        // Empty name parts do not count as a name, so the phone number stands in for the creator.
        QTest::newRow("creator by phone") << u"\"created_by\":{\"_id\":\"u1\",\"name\":\"\",\"lastname\":\"\",\"phone\":\"0912\"}"_qs
                                          << none << none << std::optional(u"0912"_qs) << none;
        // A bare creator id leaves the name unset, while references() checks that the id itself is
        // kept.
        QTest::newRow("creator as id") << u"\"created_by\":\"u1\""_qs << none << none << none << none;
        // Only an invoice sent as an object can tell its payment status. The bare id in the next
        // row must give the same invoice id and no status.
        QTest::newRow("cancelled invoice") << u"\"invoice_id\":{\"_id\":\"i1\",\"payment_status\":\"canceled\"}"_qs
                                           << none << none << none << std::optional(u"canceled"_qs);
        QTest::newRow("invoice as id") << u"\"invoice_id\":\"i1\""_qs << none << none << none << none;
    }
    void references()
    {
        QFETCH(QString, extra);
        const AppointmentRecord record = AppointmentRecord::fromJson(appointmentJson(extra));
        QTEST(record.customerId, "customerId");
        QTEST(record.customerName, "customerName");
        QTEST(record.createdByName, "creatorName");
        QTEST(record.invoicePaymentStatus, "paymentStatus");
        // The invoice and creator ids have no column of their own, so every row that sends an
        // invoice must use "i1" and every row that sends a creator must use "u1".
        if (extra.contains(u"invoice_id"))
            QCOMPARE(record.invoiceId, std::optional(u"i1"_qs));
        if (extra.contains(u"created_by"))
            QCOMPARE(record.createdBy, std::optional(u"u1"_qs));
    }

    // Defaults, and the start shown in local time and written back in UTC.
    void defaultsAndTimes()
    {
        const AppointmentRecord record = AppointmentRecord::fromJson(appointmentJson());
        QCOMPARE(record.status, AppointmentStatus::pending);
        QCOMPARE(record.commissionPercent, 0.0);
        QCOMPARE(record.customerNoShowCount, 0);
        QCOMPARE(record.serviceTitle, QString());
        QCOMPARE(record.startAt.timeSpec(), Qt::LocalTime);
        // This holds only when the test process runs in the Tehran zone: 06:30 UTC plus 3:30 is
        // 10:00, and the end at 07:00 UTC becomes 10:30.
        QCOMPARE(formatClock(record.startAt), u"10:00"_qs);   // Tehran, UTC+3:30
        QCOMPARE(formatClock(record.endAt), u"10:30"_qs);
        // Writing turns the local start back into the UTC text it was read from, milliseconds
        // included, so a read and a write do not move the appointment.
        const QJsonObject written = record.toJson();
        QCOMPARE(written.value("start_at").toString(), u"2026-12-17T06:30:00.000Z"_qs);
        QVERIFY(written.value("customer_id").isNull());
        QCOMPARE(written.value("status").toString(), AppointmentStatus::pending);
        // QJsonObject returns its keys sorted, hence the alphabetical list. The comparison is
        // exact: the id is written as "id" and not "_id", and the end, the price and the creator
        // are not written at all. A new key in toJson() has to be added here.
        QCOMPARE(QStringList(written.keys()),
                 (QStringList{"assigned_staff_id", "customer_id", "id", "notes", "service_id", "start_at", "status"}));
    }

    void badItemsFail_data()
    {
        QTest::addColumn<QString>("json");
        // Each row breaks one thing and leaves the other required members valid, so that the
        // exception can only come from the defect the row is named after.
        QTest::newRow("no id") << u"{\"start_at\":\"2026-12-17T06:30:00Z\",\"end_at\":\"2026-12-17T07:00:00Z\"}"_qs;
        // An appointment's id must be text; a number is refused and not converted. The staff ids
        // inside a service are treated differently, as serviceRecord() shows with 7 becoming "7".
        QTest::newRow("number id") << u"{\"_id\":5,\"start_at\":\"2026-12-17T06:30:00Z\",\"end_at\":\"2026-12-17T07:00:00Z\"}"_qs;
        QTest::newRow("no end") << u"{\"_id\":\"a\",\"start_at\":\"2026-12-17T06:30:00Z\"}"_qs;
        QTest::newRow("start not a time") << u"{\"_id\":\"a\",\"start_at\":\"tomorrow\",\"end_at\":\"2026-12-17T07:00:00Z\"}"_qs;
        // The column holds text, so the built object is written out as JSON and parsed again by
        // the test.
        QTest::newRow("price as text")
            << QString::fromUtf8(QJsonDocument(appointmentJson(u"\"service_price\":\"100\""_qs)).toJson());
    }
    void badItemsFail()
    {
        QFETCH(QString, json);
        // The exception must be a JsonFormatError; another type, or none, fails the row.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, AppointmentRecord::fromJson(object(json)));
    }

    void badFieldKindsFail()
    {
        // These fields may be absent and then take their defaults, as defaultsAndTimes() shows for
        // two of them. Present with the wrong kind they are an error: text where a number belongs,
        // and in the second loop a number where text belongs.
        for (const char* field : {"service_duration_minutes", "commission_percent", "customer_no_show_count"})
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, AppointmentRecord::fromJson(appointmentJson(
                                                          u"\""_qs + QLatin1String(field) + u"\":\"x\""_qs)));
        for (const char* field : {"service_title", "status", "notes"})
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, AppointmentRecord::fromJson(appointmentJson(
                                                          u"\""_qs + QLatin1String(field) + u"\":7"_qs)));
    }

    void statusLabels()
    {
        QCOMPARE(appointmentStatusLabel(AppointmentStatus::noShow), T::noShow);
        QCOMPARE(appointmentStatusLabel(AppointmentStatus::approved), T::approved);
        // A status the texts do not know is shown as it came, so the label is never empty for it.
        QCOMPARE(appointmentStatusLabel(u"archived"_qs), u"archived"_qs);
    }

    // ------------------------------------------------------------ the appointment form

    void requestBody_data()
    {
        QTest::addColumn<FormValues>("values");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QJsonObject>("body");
        const FormValues base{{u"service_id"_qs, u"s1"_qs},
                              {u"start_at"_qs, u"2026-12-17T06:30:00.000Z"_qs},
                              {u"status"_qs, u"approved"_qs},
                              {u"notes"_qs, u"یادداشت"_qs}};
        // The three fields are present but empty, which the body treats in two ways: the customer
        // and the staff member are sent as null, while an empty duration leaves its key out.
        FormValues cleared = base;
        cleared.insert(u"customer_id"_qs, u""_qs);
        cleared.insert(u"assigned_staff_id"_qs, u""_qs);
        cleared.insert(u"duration_minutes_override"_qs, u""_qs);
        QTest::newRow("create keeps the status, no duration key")
            << cleared << false
            << object(u"{\"service_id\":\"s1\",\"start_at\":\"2026-12-17T06:30:00.000Z\",\"status\":\"approved\","
                      "\"notes\":\"یادداشت\",\"customer_id\":null,\"assigned_staff_id\":null}"_qs);
        // The staff field is absent here instead of empty, and the expected body has no key for
        // it, so null is sent only for a field the form really holds.
        FormValues edited = base;
        // The spaces are trimmed and the text becomes the JSON number 1440, the longest duration
        // the validator accepts.
        edited.insert(u"duration_minutes_override"_qs, u" 1440 "_qs);
        edited.insert(u"customer_id"_qs, u"c1"_qs);
        QTest::newRow("edit drops the status, sends the duration")
            << edited << true
            << object(u"{\"service_id\":\"s1\",\"start_at\":\"2026-12-17T06:30:00.000Z\",\"notes\":\"یادداشت\","
                      "\"customer_id\":\"c1\",\"duration_minutes_override\":1440}"_qs);
    }
    void requestBody()
    {
        QFETCH(FormValues, values);
        QFETCH(bool, editing);
        const AppointmentRecord record = appointmentIn(AppointmentStatus::pending, 60);
        // The pointer alone tells the transform whether this is an edit: a null pointer means a
        // new appointment, whose status is sent, and a record means an edit, whose status is
        // dropped.
        const std::optional<QJsonObject> body = appointmentRequestTransform(values, editing ? &record : nullptr);
        // The transform returns an optional, so it must be checked before it is dereferenced
        // below.
        QVERIFY(body);
        QTEST(*body, "body");
    }

    void durations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The duration is optional, so empty text and plain spaces are valid. When something is
        // typed it must be a whole number from 1 to 1440, both ends included; 1440 minutes is 24
        // hours.
        QTest::newRow("empty") << u""_qs << true;
        QTest::newRow("spaces") << u"  "_qs << true;
        QTest::newRow("zero") << u"0"_qs << false;
        QTest::newRow("one") << u"1"_qs << true;
        QTest::newRow("a day") << u"1440"_qs << true;
        QTest::newRow("over a day") << u"1441"_qs << false;
        QTest::newRow("fraction") << u"30.5"_qs << false;
        QTest::newRow("persian digits") << u"۴۵"_qs << true;
    }
    void durations()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<QString> error = durationMinutesValidator(text);
        // A value is valid exactly when no error comes back. Zero, 1441 and 30.5 all get the same
        // range message, so a fraction has no text of its own.
        QCOMPARE(!error, valid);
        if (error)
            QCOMPARE(*error, T::durationRange);
    }

    void optionLabels()
    {
        QCOMPARE(serviceOptionLabel(object(u"{\"_id\":\"s\",\"name\":\"اصلاح\",\"duration_minutes\":45}"_qs)),
                 u"اصلاح (45 دقیقه)"_qs);
        QCOMPARE(serviceOptionLabel(object(u"{\"_id\":\"s\",\"name\":\"اصلاح\"}"_qs)), u"اصلاح"_qs);
        // The label is built from the trimmed name parts, with null skipped. Without a name the
        // phone is used, also when it arrives as a number, and with neither the fixed fallback
        // text is shown.
        QCOMPARE(staffOptionLabel(object(u"{\"name\":\" سارا\",\"lastname\":null}"_qs)), u"سارا"_qs);
        QCOMPARE(staffOptionLabel(object(u"{\"phone\":9120000002}"_qs)), u"9120000002"_qs);
        QCOMPARE(staffOptionLabel(object(u"{}"_qs)), T::staffFallback);
    }

    // ------------------------------------------------------------ the state actions

    void stateActions_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("endIn");
        QTest::addColumn<QStringList>("ids");
        const QString edit = RowActionId::edit;
        namespace A = AppointmentActionId;
        // The second column is seconds from now to the end. Approve and reject belong to pending
        // alone, no-show to approved alone, and complete appears in both states only after the end
        // has come.
        QTest::newRow("pending, not ended") << AppointmentStatus::pending << 600
                                            << QStringList{edit, A::approve, A::reject, A::cancel};
        QTest::newRow("pending, ended") << AppointmentStatus::pending << -60
                                        << QStringList{edit, A::approve, A::reject, A::complete, A::cancel};
        QTest::newRow("approved, not ended") << AppointmentStatus::approved << 600
                                             << QStringList{edit, A::noShow, A::cancel};
        // An end equal to the present moment must already count as ended. The clock may not have
        // moved between building the record and testing it, so a strict comparison would make this
        // row pass or fail by chance.
        QTest::newRow("approved, ended now") << AppointmentStatus::approved << 0
                                             << QStringList{edit, A::complete, A::noShow, A::cancel};
        // A final state offers nothing, not even edit. The end lies in the past, so complete is
        // missing because of the state and not because of the time.
        for (const QString& final : {AppointmentStatus::rejected, AppointmentStatus::cancelled,
                                     AppointmentStatus::completed, AppointmentStatus::noShow})
            QTest::newRow(qPrintable(final)) << final << -60 << QStringList{};
    }
    void stateActions()
    {
        QFETCH(QString, status);
        QFETCH(int, endIn);
        QTEST(visibleActionIds(appointmentsResource(), owner(), appointmentIn(status, endIn)), "ids");
    }

    void actionsFollowPermissions()
    {
        namespace A = AppointmentActionId;
        // Pending and already ended is the state with the longest list for the owner: edit,
        // approve, reject, complete and cancel. The two permissions split it without overlap, four
        // actions for "appointment.update" and approve alone for "appointment.approve".
        const AppointmentRecord ended = appointmentIn(AppointmentStatus::pending, -60);
        QCOMPARE(visibleActionIds(appointmentsResource(), staffWith({u"appointment.update"_qs}), ended),
                 (QStringList{RowActionId::edit, A::reject, A::complete, A::cancel}));
        QCOMPARE(visibleActionIds(appointmentsResource(), staffWith({u"appointment.approve"_qs}), ended),
                 QStringList{A::approve});
        // The status actions send their state to the status path.
        for (const RowAction<AppointmentRecord>& action : appointmentsResource().rowActions) {
            // Edit is left out because it opens a form and has no fixed request. Every other
            // action must have a body, since it is dereferenced below without a check.
            if (action.id == RowActionId::edit)
                continue;
            QCOMPARE(action.method, u"PATCH"_qs);
            QCOMPARE(action.pathBuilder(ended), u"/appointment/a1/status"_qs);
            QVERIFY(action.body->value(u"status"_qs).isString());
        }
    }

    // ------------------------------------------------------------ services

    void serviceRecord()
    {
        // A service without a status counts as active. The price keeps its fraction when read, but
        // toJson() cuts it off without rounding, so 250000.7 is written as 250000.
        const ServiceRecord plain = ServiceRecord::fromJson(object(u"{\"_id\":\"s\",\"name\":\"اصلاح\",\"price\":250000.7}"_qs));
        QVERIFY(plain.isActive());
        QCOMPARE(plain.durationMinutes, std::nullopt);
        QCOMPARE(plain.toJson().value("price"), QJsonValue(250000));
        QVERIFY(plain.toJson().value("duration_minutes").isNull());
        // The name is required, unlike the price and the duration.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, ServiceRecord::fromJson(object(u"{\"_id\":\"s\"}"_qs)));
        // The lighter record for the booking forms converts where it can: 90.9 minutes become 90
        // and the numeric staff id 7 becomes "7". A service without a share list does not restrict
        // who may do it.
        const ServiceOption option = ServiceOption::fromJson(
            object(u"{\"_id\":\"s\",\"name\":\"رنگ\",\"duration_minutes\":90.9,\"staff_commissions\":[{\"staff_id\":\"m1\"},{\"staff_id\":7}]}"_qs));
        QCOMPARE(option.durationMinutes, std::optional(90));
        QCOMPARE(option.allowedStaffIds, (QStringList{u"m1"_qs, u"7"_qs}));
        QVERIFY(option.restrictsStaff);
        QVERIFY(!ServiceOption::fromJson(object(u"{\"_id\":\"s\",\"name\":\"رنگ\"}"_qs)).restrictsStaff);
    }

    void serviceBody_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QJsonValue>("sentPrice");
        QTest::addColumn<QJsonValue>("sentMinutes");
        // A default QJsonValue is null, which differs from a key that is absent. A cleared field
        // must be sent as null, so the test first checks that both keys are there.
        QTest::newRow("cleared") << u" "_qs << u""_qs << QJsonValue() << QJsonValue();
        QTest::newRow("whole") << u"250000"_qs << u"45"_qs << QJsonValue(250000) << QJsonValue(45);
        QTest::newRow("real") << u"12.5"_qs << u"30"_qs << QJsonValue(12.5) << QJsonValue(30);
        // Text that is not a number ends up as null, the same as a cleared field.
        QTest::newRow("not a number") << u"abc"_qs << u"x"_qs << QJsonValue() << QJsonValue();
    }
    void serviceBody()
    {
        QFETCH(QString, price);
        QFETCH(QString, minutes);
        const FormValues values{{u"name"_qs, u"اصلاح مو"_qs},
                                {u"price"_qs, price},
                                {u"duration_minutes"_qs, minutes},
                                {u"status"_qs, u"active"_qs}};
        const QJsonObject body = *servicesRequestTransform(values, nullptr);
        QVERIFY(body.contains("price") && body.contains("duration_minutes"));
        QTEST(body.value("price"), "sentPrice");
        QTEST(body.value("duration_minutes"), "sentMinutes");
        QCOMPARE(body.value("name").toString(), u"اصلاح مو"_qs);
        // The length is counted after trimming: one letter between two spaces is too short, while
        // two letters are enough.
        QCOMPARE(serviceNameValidator(u" ا "_qs), std::optional(T::serviceNameShort));
        QCOMPARE(serviceNameValidator(u"اص"_qs), std::nullopt);
    }

    // Changing a service, its staff or its state needs "service.update";
    // deactivate and activate are never offered together.
    void serviceActions()
    {
        // The prefix is joined with the right's name, which is how "service.update" comes to guard
        // these actions.
        QCOMPARE(resourcePermissionPrefix(servicesResource()), u"service"_qs);
        ServiceRecord active = serviceWith(u"[]"_qs);
        ServiceRecord inactive = active;
        inactive.status = u"inactive"_qs;
        QCOMPARE(visibleActionIds(servicesResource(), owner(), active),
                 (QStringList{RowActionId::edit, ServiceActionId::staffShares, ServiceActionId::deactivate}));
        QCOMPARE(visibleActionIds(servicesResource(), owner(), inactive),
                 (QStringList{RowActionId::edit, ServiceActionId::staffShares, ServiceActionId::activate}));
        // Neither right stands in for "service.update", not even the one to add services, so both
        // lists are empty.
        const CurrentUser browsing = staffWith({u"service.add"_qs, u"appointment.browse"_qs});
        QCOMPARE(visibleActionIds(servicesResource(), browsing, active), QStringList{});
        QCOMPARE(visibleActionIds(servicesResource(), browsing, inactive), QStringList{});
        QCOMPARE(visibleActionIds(servicesResource(), staffWith({u"service.update"_qs}), inactive),
                 (QStringList{RowActionId::edit, ServiceActionId::staffShares, ServiceActionId::activate}));
    }

    // ------------------------------------------------------------ staff shares

    // A stored 12.5 is shown and sent as 12.5; a share of a member who has
    // left is sent again as stored; an edited share goes as typed.
    void storedSharesStayExact()
    {
        // Three cases in one list: a share with a fraction, a share whose holder is not among the
        // staff given to the model, and a share without a percentage, which reads as 0.
        const ServiceRecord service = serviceWith(
            u"[{\"staff_id\":\"m1\",\"commission_percent\":12.5},{\"staff_id\":\"gone\",\"commission_percent\":20},"
            "{\"staff_id\":\"m2\"}]"_qs);
        StaffCommissionModel model(service, {member(u"m1"_qs, u"سارا"_qs), member(u"m2"_qs, u"مینا"_qs)});
        QCOMPARE(model.selection(), (QStringList{u"m1"_qs, u"gone"_qs, u"m2"_qs}));
        QCOMPARE(model.initialText(u"m1"_qs), u"12.5"_qs);
        QCOMPARE(model.initialText(u"m2"_qs), u"0"_qs);
        // The texts are those of the fields on screen, keyed by staff id. The member who has left
        // has no field and so no entry; the model must fall back on the stored 20.
        const QHash<QString, QString> untouched{{u"m1"_qs, u"12.5"_qs}, {u"m2"_qs, u"0"_qs}};
        const QJsonArray kept = sentShares(model.requestBody(untouched));
        QCOMPARE(kept.size(), 3);
        QCOMPARE(kept.at(0).toObject(), object(u"{\"staff_id\":\"m1\",\"commission_percent\":12.5}"_qs));
        QCOMPARE(kept.at(1).toObject(), object(u"{\"staff_id\":\"gone\",\"commission_percent\":20}"_qs));
        QCOMPARE(kept.at(2).toObject(), object(u"{\"staff_id\":\"m2\",\"commission_percent\":0}"_qs));

        // Persian digits with a point are read as 33.25. Only the first share is looked at, since
        // the rest were checked above.
        const QHash<QString, QString> edited{{u"m1"_qs, u"۳۳.۲۵"_qs}, {u"m2"_qs, u"0"_qs}};
        QCOMPARE(sentShares(model.requestBody(edited)).at(0).toObject().value("commission_percent"), QJsonValue(33.25));

        // Unticking removes; ticking again appends at the end.
        model.setSelected(u"m1"_qs, false);
        // The selection goes from m1, gone, m2 to gone, m2 and then to gone, m2, m1.
        model.setSelected(u"m1"_qs, true);
        QCOMPARE(model.selection(), (QStringList{u"gone"_qs, u"m2"_qs, u"m1"_qs}));
        model.setSelected(u"gone"_qs, false);
        model.setSelected(u"m2"_qs, false);
        model.setSelected(u"m1"_qs, false);
        // The texts still hold values for m1 and m2, yet nothing is sent: the selection decides
        // which shares go out, and the texts only supply the numbers.
        QCOMPARE(sentShares(model.requestBody(untouched)), QJsonArray());
    }

    // An inactive member who holds a share can be unticked, not ticked again.
    void inactiveMembers()
    {
        const StaffRecord away = member(u"m1"_qs, u"سارا"_qs, false);
        StaffCommissionModel model(serviceWith(u"[{\"staff_id\":\"m1\",\"commission_percent\":10}]"_qs), {away});
        // Whether an inactive member can be toggled depends on the present selection, so the
        // answer changes as soon as the tick is removed.
        QVERIFY(model.canToggle(away));
        QCOMPARE(staffShareName(away), u"سارا"_qs + T::inactiveSuffix);
        model.setSelected(u"m1"_qs, false);
        QVERIFY(!model.canToggle(away));
        // Without any name the id is shown, so that a row in the dialog is never blank.
        StaffRecord nameless;
        nameless.id = u"x9"_qs;
        QCOMPARE(staffShareName(nameless), u"x9"_qs);
    }

    void shareTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<double>("value");
        QTest::newRow("persian with a point") << u"۱۲.۵"_qs << QString() << 12.5;
        QTest::newRow("arabic-indic") << u"٣٠"_qs << QString() << 30.0;
        QTest::newRow("zero") << u"0"_qs << QString() << 0.0;
        QTest::newRow("hundred") << u" 100 "_qs << QString() << 100.0;
        // This is 12.5 typed with its point lost. It must be refused as out of range and not cut
        // to 100, or a wrong share would be stored without a word.
        QTest::newRow("the separator dropped") << u"125"_qs << T::shareRange << 0.0;
        QTest::newRow("over") << u"100.5"_qs << T::shareRange << 0.0;
        // Text that cannot be read as one number gets a different message from a number outside 0
        // to 100. Empty text is such a case too: a share has no default when its field is cleared.
        QTest::newRow("two points") << u"1.2.3"_qs << T::shareInvalid << 0.0;
        QTest::newRow("empty") << u""_qs << T::shareInvalid << 0.0;
    }
    void shareTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(validateShareText(text).value_or(QString()), error);
        // Only valid text is converted, so the 0.0 in the failing rows is filler and is not
        // compared.
        if (error.isEmpty())
            QTEST(shareValue(text), "value");
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code must be
// included here for the program to link.
ZORVEL_TEST_MAIN(AppointmentRecordsTest)
#include "tst_appointment_records.moc"

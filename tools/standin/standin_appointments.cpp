/*
 * Serves appointments and the services they book. install() creates a collection for each,
 * registers the handlers that apply the booking rules, then seeds demo data. The handlers take the
 * server's mutex and authenticate first. Those that change a stored record work on a copy and put
 * it back with replace() near the end, so a refusal on the way leaves the stored one as it was.
 * Creating and updating share applyBooking(), which works out the derived fields; invoicing hands
 * the money part to StandinInvoices and keeps a short reference to the invoice in the appointment.
 */
#include "tools/standin/standin_appointments.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_invoices.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_staff.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

const QString kServicesPath = QStringLiteral("/appointment/services");
const QString kAppointmentsPath = QStringLiteral("/appointment");
const QString kOwnerId = QStringLiteral("665f1c2a9b1e4a0012ab0001");
// Has to match the _id in the staff list: seed() looks the member up by it and otherwise keeps the
// name written there.
const QString kStaffAccountId = QStringLiteral("665f1c2a9b1e4a0012ab0002");
// A member who has left: the staff list no longer holds them, one service
// still names them.
const QString kFormerStaffId = QStringLiteral("665f1c2a9b1e4a0012ab0009");
// Used when neither the request nor the service gives a length, as with the seeded service whose
// duration is null.
constexpr int kDefaultMinutes = 30;

// The message goes out twice, once for the whole reply and once under the field's name, so a
// client can show it beside the input.
StandinReply refuseField(const QString& field, const QString& message)
{
    return StandinReply::json(422, QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("message"), message},
                                               {QStringLiteral("errors"), QJsonObject{{field, message}}}});
}

StandinReply forbidden()
{
    return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
}

StandinReply recordReply(int status, const QJsonObject& record)
{
    return StandinReply::json(status, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), record}});
}

// An account that is not staff may do everything; a staff account needs the key in its
// permissions.
bool mayDo(const StandinAccount& account, const char* key)
{
    return !account.isStaff || account.permissions.contains(QLatin1String(key));
}

// Stored times share one form, UTC with milliseconds: 09:00 at +03:30 becomes 05:30:00.000Z.
QString instant(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// Gives an invalid QDateTime for a value that is not text or cannot be read, so callers must test
// isValid(). Text without an offset is taken as local time.
QDateTime readInstant(const QJsonValue& value)
{
    if (!value.isString())
        return {};
    QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(value.toString(), Qt::ISODate);
    return at;
}

// A missing key, null, a number and blank text all come out empty. Callers that must tell "absent"
// from "cleared" test contains() first.
QString textOf(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isString() ? value.toString().trimmed() : QString();
}

// A duration typed by the user: a whole number (or its text) of 1 to 1440
// minutes; 0 when absent or empty; -1 when it is something else.
int minutesOf(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined() || (value.isString() && value.toString().trimmed().isEmpty()))
        return 0;
    bool ok = value.isDouble();
    double minutes = value.toDouble();
    if (value.isString())
        minutes = value.toString().trimmed().toDouble(&ok);
    // 45.5 fails the whole-number test, "abc" clears ok and 1441 is too long. A typed 0 gives -1
    // as well, so a result of 0 can only mean that nothing was entered.
    if (!ok || minutes != std::floor(minutes) || minutes < 1 || minutes > 1440)
        return -1;
    return static_cast<int>(minutes);
}

// Keeps four fields of the staff record, so the rest of it does not end up inside appointments.
QJsonObject personOf(const QJsonObject& member)
{
    return {{QStringLiteral("_id"), member.value(QLatin1String("_id"))},
            {QStringLiteral("name"), member.value(QLatin1String("name"))},
            {QStringLiteral("lastname"), member.value(QLatin1String("lastname"))},
            {QStringLiteral("phone"), member.value(QLatin1String("phone"))}};
}

} // namespace

// Gives local midnight of the latest Saturday, the day itself included. The remainder counts the
// days back: Saturday (6 + 1) % 7 = 0, Sunday (7 + 1) % 7 = 1, Friday (5 + 1) % 7 = 6.
QDateTime StandinAppointments::weekStart(const QDateTime& at)
{
    const QDate day = at.toLocalTime().date();
    // Qt: Monday 1 .. Sunday 7; Saturday 6 starts the week.
    const int sinceSaturday = (day.dayOfWeek() + 1) % 7;
    return QDateTime(day.addDays(-sinceSaturday), QTime(0, 0));
}

void StandinAppointments::install(StandinServer& server)
{
    // Set before anything else here because the handlers and seed() reach the server through it.
    m_server = &server;
    StandinCollectionOptions services;
    services.searchFields = {QStringLiteral("name")};
    services.permissionPrefix = QStringLiteral("service");
    // Changes the record in place and returns a refusal or nothing. A null `existing` is treated
    // as a create, which needs a name and gets defaults; an update is checked for the fields it
    // holds.
    services.beforeSave = [](QJsonObject& record, const QJsonObject* existing) -> std::optional<StandinReply> {
        if (record.contains(QLatin1String("name")) || !existing) {
            // The length is measured after trimming, so " a " is refused. On an update without a
            // name this block is skipped.
            if (textOf(record, "name").size() < 2)
                return refuseField(QStringLiteral("name"), QStringLiteral("نام خدمت باید حداقل ۲ کاراکتر باشد"));
            record.insert(QStringLiteral("name"), textOf(record, "name"));
        }
        if (record.contains(QLatin1String("duration_minutes"))) {
            const int minutes = minutesOf(record.value(QLatin1String("duration_minutes")));
            if (minutes < 0)
                return refuseField(QStringLiteral("duration_minutes"), QStringLiteral("مدت باید بین ۱ تا ۱۴۴۰ دقیقه باشد"));
            // An emptied field is stored as null, which later lets a booking fall back to the
            // default length.
            record.insert(QStringLiteral("duration_minutes"), minutes > 0 ? QJsonValue(minutes) : QJsonValue());
        }
        const QString status = textOf(record, "status");
        if (status.isEmpty() && !existing)
            record.insert(QStringLiteral("status"), QStringLiteral("active"));
        else if (!status.isEmpty() && status != QLatin1String("active") && status != QLatin1String("inactive"))
            return refuseField(QStringLiteral("status"), QStringLiteral("وضعیت نامعتبر است"));
        // An empty list means that the service is open to the whole staff; applyBooking() reads it
        // that way.
        if (!existing && !record.contains(QLatin1String("staff_commissions")))
            record.insert(QStringLiteral("staff_commissions"), QJsonArray());
        return std::nullopt;
    };
    server.resources().collection(kServicesPath, services);
    StandinCollectionOptions appointments;
    appointments.searchFields = {QStringLiteral("service_title"), QStringLiteral("notes")};
    appointments.dateField = QStringLiteral("start_at");
    server.resources().collection(kAppointmentsPath, appointments);

    server.route("GET", kAppointmentsPath, [this](const StandinRequest& r) { return list(r); });
    server.route("POST", kAppointmentsPath, [this](const StandinRequest& r) { return create(r); });
    // The group matches one path segment without a slash; the handler reads it as
    // captures.value(0).
    server.route("PUT", QStringLiteral("/appointment/([^/]+)"),
                 [this](const StandinRequest& r) { return update(r); });
    server.route("PATCH", QStringLiteral("/appointment/([^/]+)/status"), [this](const StandinRequest& r) { return setStatus(r); });
    server.route("POST", QStringLiteral("/appointment/([^/]+)/invoice"),
                 [this](const StandinRequest& r) { return issueInvoice(r); });
    server.route("PUT", QStringLiteral("/appointment/services/([^/]+)/staff"),
                 [this](const StandinRequest& r) { return setShares(r); });
    // Runs last because it fills the collections created above. It also reads customers and staff,
    // so what they hold at this moment decides the names in the seeded bookings.
    seed();
}

StandinReply StandinAppointments::list(const StandinRequest& request)
{
    std::scoped_lock lock(m_server->mutex());
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    // A bound that is missing or unreadable becomes an invalid time and is ignored below.
    const QDateTime from = readInstant(QJsonValue(request.queryValue(QStringLiteral("from")).value_or(QString())));
    const QDateTime to = readInstant(QJsonValue(request.queryValue(QStringLiteral("to")).value_or(QString())));
    // Without a usable bound there is no range to apply, and the general collection handling
    // answers.
    if (!from.isValid() && !to.isValid())
        return m_server->resources().handle(request);

    QList<QJsonObject> selected;
    for (const QJsonObject& record : m_server->resources().collection(kAppointmentsPath).select(request.query)) {
        const QDateTime start = readInstant(record.value(QLatin1String("start_at")));
        // Both bounds are inclusive: a start equal to `from` or `to` is kept. A record whose start
        // cannot be read is left out.
        if (!start.isValid() || (from.isValid() && start < from) || (to.isValid() && start > to))
            continue;
        selected.append(record);
    }
    // An absent limit means 20. Text that is no number reads as 0 and is raised to 1; 5000 is cut
    // to 1000.
    const int limit = std::clamp(request.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("20")).toInt(), 1, 1000);
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt());
    const int total = static_cast<int>(selected.size());
    QJsonArray data;
    // With 45 matches and a limit of 20, page 3 covers indexes 40 to 44; page 4 starts at 60, past
    // the end, and gives an empty list.
    for (int i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
        data.append(selected.at(i));
    // total counts the matches before paging. The page count rounds up: 45 at 20 each gives (45 +
    // 19) / 20 = 3, and no matches give 0.
    return StandinReply::json(QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("data"), data},
        {QStringLiteral("meta"), QJsonObject{{QStringLiteral("page"), page},
                                              {QStringLiteral("limit"), limit},
                                              {QStringLiteral("total"), total},
                                              {QStringLiteral("pages"), (total + limit - 1) / limit}}}});
}

namespace {

// The fields of a create or update that the server works out, written into
// `record`; a refusal when a value cannot be used.
std::optional<StandinReply> applyBooking(StandinServer& server, const QJsonObject& body, QJsonObject& record,
                                         bool creating)
{
    // `record` comes in empty on a create and as a copy of the stored appointment on an update.
    // Some fields may already be written when a later one is refused, so the caller must drop the
    // record then, as both callers do.
    StandinResources& resources = server.resources();
    // An update reworks the parts whose key was sent. This part comes first because the duration
    // and the staff check below read the service written here.
    if (creating || body.contains(QLatin1String("service_id"))) {
        const std::optional<QJsonObject> service = resources.collection(kServicesPath).find(textOf(body, "service_id"));
        // Only the word "inactive" blocks a service; one without a status can be booked.
        if (!service || textOf(*service, "status") == QLatin1String("inactive"))
            return refuseField(QStringLiteral("service_id"), QStringLiteral("خدمت انتخاب‌شده فعال نیست"));
        // Title, price and duration are copied, so a later change to the service leaves existing
        // bookings as they were.
        record.insert(QStringLiteral("service_id"), service->value(QLatin1String("_id")));
        record.insert(QStringLiteral("service_title"), service->value(QLatin1String("name")));
        record.insert(QStringLiteral("service_price"), service->value(QLatin1String("price")));
        record.insert(QStringLiteral("service_duration_minutes"), service->value(QLatin1String("duration_minutes")));
    }
    QDateTime start = readInstant(record.value(QLatin1String("start_at")));
    const QDateTime oldEnd = readInstant(record.value(QLatin1String("end_at")));
    // Taken before start is overwritten, so that moving an appointment keeps its length: 10:00 to
    // 11:30 gives 90 minutes, and a new start of 14:00 then ends at 15:30.
    const int keptMinutes = start.isValid() && oldEnd.isValid() ? static_cast<int>(start.secsTo(oldEnd) / 60) : 0;
    if (creating || body.contains(QLatin1String("start_at"))) {
        start = readInstant(body.value(QLatin1String("start_at")));
        if (!start.isValid())
            return refuseField(QStringLiteral("start_at"), QStringLiteral("زمان نوبت نامعتبر است"));
    }
    const int typed = minutesOf(body.value(QLatin1String("duration_minutes_override")));
    if (typed < 0)
        return refuseField(QStringLiteral("duration_minutes_override"), QStringLiteral("مدت باید بین ۱ تا ۱۴۴۰ دقیقه باشد"));
    // The length comes from the first source that has one: the typed minutes, on an update the
    // current length, then the service's duration, then the default. An update that changes the
    // service without typed minutes therefore keeps the old length.
    int minutes = typed;
    if (minutes == 0)
        minutes = creating ? 0 : keptMinutes;
    // toInt() gives its default for null, so a service without a duration yields 30 here.
    if (minutes == 0)
        minutes = record.value(QLatin1String("service_duration_minutes")).toInt(kDefaultMinutes);
    // Catches a service duration of 0 or a negative length, so the end lies after the start.
    if (minutes <= 0)
        minutes = kDefaultMinutes;
    record.insert(QStringLiteral("start_at"), instant(start));
    record.insert(QStringLiteral("end_at"), instant(start.addSecs(minutes * 60)));

    if (creating || body.contains(QLatin1String("assigned_staff_id"))) {
        // Null or blank text removes the assignment: the person becomes null and the commission 0.
        const QString staffId = textOf(body, "assigned_staff_id");
        QJsonValue person = QJsonValue::Null;
        double percent = 0;
        if (!staffId.isEmpty()) {
            std::optional<QJsonObject> member;
            // Without the staff module no member is found, and a named person is refused below.
            if (StandinStaff* staff = server.module<StandinStaff>()) {
                for (const QJsonObject& m : staff->staff())
                    if (m.value(QLatin1String("_id")).toString() == staffId)
                        member = m;
            }
            // Only an explicit false counts as inactive; a member without the field passes.
            if (!member || member->value(QLatin1String("is_active")) == QJsonValue(false))
                return refuseField(QStringLiteral("assigned_staff_id"), QStringLiteral("کارمند انتخاب‌شده فعال نیست"));
            // Looks the service up through the record, not the body, so the check also works when
            // an update sends a staff member but no service.
            const std::optional<QJsonObject> service =
                resources.collection(kServicesPath).find(record.value(QLatin1String("service_id")).toString());
            const QJsonArray shares = service ? service->value(QLatin1String("staff_commissions")).toArray() : QJsonArray();
            // An empty list admits anyone at 0 percent. With shares of 12.5 for one member and 20
            // for another, those two get their own percentage and a third is refused.
            bool allowed = shares.isEmpty();
            for (const QJsonValue& share : shares) {
                if (share.toObject().value(QLatin1String("staff_id")).toString() == staffId) {
                    allowed = true;
                    percent = share.toObject().value(QLatin1String("commission_percent")).toDouble();
                }
            }
            if (!allowed)
                return refuseField(QStringLiteral("assigned_staff_id"), QStringLiteral("این کارمند این خدمت را انجام نمی‌دهد"));
            person = personOf(*member);
        }
        record.insert(QStringLiteral("assigned_staff_id"), person);
        // The percentage is fixed at this point; setShares() changes the service and leaves
        // appointments alone.
        record.insert(QStringLiteral("commission_percent"), percent);
    }

    if (creating || body.contains(QLatin1String("customer_id"))) {
        const QString customerId = textOf(body, "customer_id");
        QJsonValue customer = QJsonValue::Null;
        int noShows = 0;
        if (!customerId.isEmpty()) {
            const std::optional<QJsonObject> found = resources.collection(QStringLiteral("/customer")).find(customerId);
            if (!found)
                return refuseField(QStringLiteral("customer_id"), QStringLiteral("مشتری یافت نشد"));
            // Keeps the id and the name, not the whole customer record.
            customer = QJsonObject{{QStringLiteral("_id"), customerId}, {QStringLiteral("name"), found->value(QLatin1String("name"))}};
            // Counts this customer's stored appointments marked no_show. The result is a snapshot:
            // setStatus() does not refresh it in other appointments.
            for (const QJsonObject& other : resources.collection(kAppointmentsPath).records())
                if (other.value(QLatin1String("customer_id")).toObject().value(QLatin1String("_id")).toString() == customerId
                    && other.value(QLatin1String("status")).toString() == QLatin1String("no_show"))
                    ++noShows;
        }
        record.insert(QStringLiteral("customer_id"), customer);
        record.insert(QStringLiteral("customer_no_show_count"), noShows);
    }
    // Notes that are not text are stored as null, which is also how a client clears them.
    if (body.contains(QLatin1String("notes")))
        record.insert(QStringLiteral("notes"), body.value(QLatin1String("notes")).isString() ? body.value(QLatin1String("notes")) : QJsonValue());
    return std::nullopt;
}

} // namespace

StandinReply StandinAppointments::create(const StandinRequest& request)
{
    // Held until the reply is built, because the account pointer and the lookups below refer to
    // state shared with other requests.
    std::scoped_lock lock(m_server->mutex());
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    if (!mayDo(*account, "appointment.add"))
        return forbidden();
    const QJsonObject body = request.json();
    QJsonObject record;
    // The record is still local here, so a refusal adds nothing to the collection.
    if (auto refusal = applyBooking(*m_server, body, record, true))
        return *refusal;
    QString status = textOf(body, "status");
    if (status.isEmpty())
        status = QStringLiteral("pending");
    // A new appointment can start in these two states; the others are reached through setStatus().
    if (status != QLatin1String("pending") && status != QLatin1String("approved"))
        return refuseField(QStringLiteral("status"), QStringLiteral("وضعیت اولیه نامعتبر است"));
    // Starting as approved needs the approval permission on top of the one for adding, so creating
    // is no way round the approval step.
    if (status == QLatin1String("approved") && !mayDo(*account, "appointment.approve"))
        return forbidden();
    record.insert(QStringLiteral("status"), status);
    // Fallback with empty names for an account that the staff list does not hold; a member with
    // the same id replaces it below.
    QJsonObject creator{{QStringLiteral("_id"), account->id},
                        {QStringLiteral("name"), QString()},
                        {QStringLiteral("lastname"), QString()},
                        {QStringLiteral("phone"), account->phone}};
    if (StandinStaff* staff = m_server->module<StandinStaff>())
        for (const QJsonObject& member : staff->staff())
            if (member.value(QLatin1String("_id")).toString() == account->id)
                creator = personOf(member);
    record.insert(QStringLiteral("created_by"), creator);
    record.insert(QStringLiteral("invoice_id"), QJsonValue::Null);
    return recordReply(201, m_server->resources().collection(kAppointmentsPath).insert(record));
}

StandinReply StandinAppointments::update(const StandinRequest& request)
{
    std::scoped_lock lock(m_server->mutex());
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    StandinCollection& appointments = m_server->resources().collection(kAppointmentsPath);
    // find() gives a copy, so the changes below reach the collection only through replace().
    std::optional<QJsonObject> record = appointments.find(request.captures.value(0));
    if (!record)
        return StandinReply::failure(404, QStringLiteral("نوبت یافت نشد"));
    if (!mayDo(*account, "appointment.update"))
        return forbidden();
    // A record without a status counts as pending, here and in setStatus().
    const QString status = record->value(QLatin1String("status")).toString(QStringLiteral("pending"));
    // Once an appointment is rejected, cancelled, completed or marked no_show it can no longer be
    // edited.
    if (status != QLatin1String("pending") && status != QLatin1String("approved"))
        return StandinReply::failure(422, QStringLiteral("این نوبت دیگر قابل ویرایش نیست"));
    if (auto refusal = applyBooking(*m_server, request.json(), *record, false))
        return *refusal;
    // Set after applyBooking() has accepted the request, so a refused update leaves no trace.
    record->insert(QStringLiteral("updated_at"), instant(QDateTime::currentDateTimeUtc()));
    appointments.replace(*record);
    return recordReply(200, *record);
}

StandinReply StandinAppointments::setStatus(const StandinRequest& request)
{
    std::scoped_lock lock(m_server->mutex());
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    StandinCollection& appointments = m_server->resources().collection(kAppointmentsPath);
    std::optional<QJsonObject> record = appointments.find(request.captures.value(0));
    if (!record)
        return StandinReply::failure(404, QStringLiteral("نوبت یافت نشد"));
    const QString from = record->value(QLatin1String("status")).toString(QStringLiteral("pending"));
    const QString to = textOf(request.json(), "status");
    // Approving has a permission of its own. Other targets, unknown words included, need the
    // update permission and are sorted out below.
    if (!mayDo(*account, to == QLatin1String("approved") ? "appointment.approve" : "appointment.update"))
        return forbidden();
    const bool open = from == QLatin1String("pending") || from == QLatin1String("approved");
    // Pending may become approved, rejected, cancelled or completed; approved may become no_show,
    // cancelled or completed. The rest is refused: an empty or unknown target, a repeat of the
    // current state, and a move out of a closed one.
    bool allowed = false;
    if (to == QLatin1String("approved") || to == QLatin1String("rejected"))
        allowed = from == QLatin1String("pending");
    else if (to == QLatin1String("no_show"))
        allowed = from == QLatin1String("approved");
    else if (to == QLatin1String("cancelled"))
        allowed = open;
    else if (to == QLatin1String("completed")) {
        const QDateTime end = readInstant(record->value(QLatin1String("end_at")));
        // Completing has to wait for the end: one that ends at 11:00 is refused at 10:50 and
        // accepted from 11:00. The test for open comes first so that a closed appointment gets the
        // general refusal instead. An unreadable end does not hold it back.
        if (open && end.isValid() && end > QDateTime::currentDateTimeUtc())
            return StandinReply::failure(422, QStringLiteral("زمان این نوبت هنوز تمام نشده است"));
        allowed = open;
    }
    if (!allowed)
        return StandinReply::failure(422, QStringLiteral("این تغییر وضعیت برای این نوبت ممکن نیست"));
    record->insert(QStringLiteral("status"), to);
    record->insert(QStringLiteral("updated_at"), instant(QDateTime::currentDateTimeUtc()));
    appointments.replace(*record);
    return recordReply(200, *record);
}

StandinReply StandinAppointments::setShares(const StandinRequest& request)
{
    std::scoped_lock lock(m_server->mutex());
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    if (!mayDo(*account, "service.update"))
        return forbidden();
    StandinCollection& services = m_server->resources().collection(kServicesPath);
    std::optional<QJsonObject> service = services.find(request.captures.value(0));
    if (!service)
        return StandinReply::failure(404, QStringLiteral("خدمت یافت نشد"));
    const QJsonValue list = request.json().value(QLatin1String("staff_commissions"));
    // A missing key is refused as well. An empty array is valid and opens the service to the whole
    // staff.
    if (!list.isArray())
        return refuseField(QStringLiteral("staff_commissions"), QStringLiteral("فهرست کارمندان نامعتبر است"));
    // The new list replaces the old one as a whole. It is collected here first, so one bad entry
    // refuses the request and the stored list stays.
    QJsonArray shares;
    for (const QJsonValue& entry : list.toArray()) {
        const QJsonObject share = entry.toObject();
        const QJsonValue id = share.value(QLatin1String("staff_id"));
        const QJsonValue percent = share.value(QLatin1String("commission_percent"));
        // 0 and 100 are both allowed. A percentage sent as text, such as "30", is refused, and so
        // is an entry that is no object, because it has no staff_id.
        if (!id.isString() || id.toString().isEmpty() || !percent.isDouble() || percent.toDouble() < 0
            || percent.toDouble() > 100)
            return refuseField(QStringLiteral("staff_commissions"), QStringLiteral("درصد سهم باید بین ۰ تا ۱۰۰ باشد"));
        // Copies the two known fields; whatever else the client sent in the entry is dropped.
        shares.append(QJsonObject{{QStringLiteral("staff_id"), id}, {QStringLiteral("commission_percent"), percent}});
    }
    service->insert(QStringLiteral("staff_commissions"), shares);
    service->insert(QStringLiteral("updated_at"), instant(QDateTime::currentDateTimeUtc()));
    services.replace(*service);
    return recordReply(200, *service);
}

void StandinAppointments::seed()
{
    StandinResources& resources = m_server->resources();
    const auto share = [](const QString& staffId, double percent) {
        return QJsonObject{{QStringLiteral("staff_id"), staffId}, {QStringLiteral("commission_percent"), percent}};
    };
    const auto service = [](const char* name, QJsonValue price, QJsonValue minutes, const char* status, QJsonArray shares) {
        return QJsonObject{{QStringLiteral("name"), QString::fromUtf8(name)},
                           {QStringLiteral("price"), price},
                           {QStringLiteral("duration_minutes"), minutes},
                           {QStringLiteral("status"), QLatin1String(status)},
                           {QStringLiteral("staff_commissions"), shares}};
    };
    StandinCollection& services = resources.collection(kServicesPath);
    // The services differ on purpose in what the booking rules look at: a null duration, an empty
    // share list, a share for a member who has left, and an inactive service.
    services.seed({service("اصلاح مو", 250000, 30, "active", {share(kStaffAccountId, 30)}),
                   service("رنگ مو", 1200000, 90, "active", {share(kStaffAccountId, 12.5), share(kFormerStaffId, 20)}),
                   service("کوتاهی ریش", 150000, QJsonValue(), "active", {}),
                   service("پاکسازی پوست", 600000, 60, "active", {}),
                   service("مانیکور", 400000, 45, "inactive", {})});
    // Read back from the collection because the bookings need each service's _id, which the list
    // above does not give. The inactive one is skipped, which leaves four.
    QList<QJsonObject> offered;
    for (const QJsonObject& s : services.records())
        if (s.value(QLatin1String("status")).toString() == QLatin1String("active"))
            offered.append(s);
    QList<QJsonObject> customers;
    // Without a customer collection the list stays empty and the bookings are seeded without a
    // customer.
    if (resources.hasCollection(QStringLiteral("/customer")))
        customers = resources.collection(QStringLiteral("/customer")).records();
    // Used as it stands if the staff module is absent or does not list this member.
    QJsonObject staffPerson{{QStringLiteral("_id"), kStaffAccountId},
                            {QStringLiteral("name"), QStringLiteral("سارا")},
                            {QStringLiteral("lastname"), QStringLiteral("احمدی")},
                            {QStringLiteral("phone"), StandinAuth::staffPhone}};
    const QJsonObject ownerPerson{{QStringLiteral("_id"), kOwnerId},
                                  {QStringLiteral("name"), QString()},
                                  {QStringLiteral("lastname"), QString()},
                                  {QStringLiteral("phone"), StandinAuth::ownerPhone}};
    if (StandinStaff* staff = m_server->module<StandinStaff>())
        for (const QJsonObject& member : staff->staff())
            if (member.value(QLatin1String("_id")).toString() == kStaffAccountId)
                staffPerson = personOf(member);

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime thisWeek = weekStart(now);
    QList<QJsonObject> records;
    int n = 0;
    // Adds one booking and advances n, whose remainders vary the fields. For n = 5 that gives the
    // second offered service (5 % 4 = 1), the owner as creator, a note (5 % 5 = 0), no customer (5
    // % 6 = 5) and no assigned staff (5 % 3 = 2).
    const auto book = [&](const QDateTime& start, const QString& status) {
        // The remainder needs at least one active service in the list above.
        const QJsonObject& s = offered.at(n % offered.size());
        const int minutes = s.value(QLatin1String("duration_minutes")).toInt(kDefaultMinutes);
        QJsonObject record{{QStringLiteral("service_id"), s.value(QLatin1String("_id"))},
                           {QStringLiteral("service_title"), s.value(QLatin1String("name"))},
                           {QStringLiteral("service_price"), s.value(QLatin1String("price"))},
                           {QStringLiteral("service_duration_minutes"), s.value(QLatin1String("duration_minutes"))},
                           {QStringLiteral("start_at"), instant(start)},
                           {QStringLiteral("end_at"), instant(start.addSecs(minutes * 60))},
                           {QStringLiteral("status"), status},
                           {QStringLiteral("notes"), n % 5 == 0 ? QJsonValue(QStringLiteral("مشتری ثابت")) : QJsonValue()},
                           {QStringLiteral("invoice_id"), QJsonValue::Null},
                           {QStringLiteral("customer_no_show_count"), 0},
                           {QStringLiteral("created_by"), n % 4 == 3 ? staffPerson : ownerPerson}};
        QJsonValue customer = QJsonValue::Null;
        if (!customers.isEmpty() && n % 6 != 5) {
            const QJsonObject& c = customers.at(n % customers.size());
            customer = QJsonObject{{QStringLiteral("_id"), c.value(QLatin1String("_id"))},
                                   {QStringLiteral("name"), c.value(QLatin1String("name"))}};
        }
        record.insert(QStringLiteral("customer_id"), customer);
        // The staff member performs the services that name them or no one.
        const QJsonArray shares = s.value(QLatin1String("staff_commissions")).toArray();
        // -1 means that the member does not perform this service, unlike 0, which means that they
        // do so without commission.
        double percent = shares.isEmpty() ? 0 : -1;
        for (const QJsonValue& entry : shares)
            if (entry.toObject().value(QLatin1String("staff_id")).toString() == kStaffAccountId)
                percent = entry.toObject().value(QLatin1String("commission_percent")).toDouble();
        // Every third booking stays unassigned even if the member could take it, so the data holds
        // both cases.
        const bool assigned = percent >= 0 && n % 3 != 2;
        record.insert(QStringLiteral("assigned_staff_id"), assigned ? QJsonValue(staffPerson) : QJsonValue());
        record.insert(QStringLiteral("commission_percent"), assigned ? percent : 0);
        records.append(record);
        ++n;
    };

    // About 120 over the previous, current and next week.
    const QStringList pastStates{QStringLiteral("completed"), QStringLiteral("completed"), QStringLiteral("no_show"),
                                 QStringLiteral("cancelled"), QStringLiteral("approved"), QStringLiteral("rejected"),
                                 QStringLiteral("pending")};
    const QStringList futureStates{QStringLiteral("pending"), QStringLiteral("approved"), QStringLiteral("approved"),
                                   QStringLiteral("cancelled"), QStringLiteral("pending"), QStringLiteral("rejected")};
    const QList<QTime> slots{QTime(9, 0), QTime(10, 30), QTime(12, 0), QTime(15, 0), QTime(17, 30), QTime(19, 0)};
    // Day 0 is this week's Saturday, so -7 to 13 spans three full weeks.
    for (int day = -7; day < 14; ++day) {
        for (int slot = 0; slot < slots.size(); ++slot) {
            // Leaves some evenings free. 21 days of 6 slots make 126; the last slot drops out on
            // days -1, 4 and 9, which leaves 123.
            if ((day + slot) % 5 == 4 && slot == 5)
                continue;
            const QDateTime start(thisWeek.date().addDays(day), slots.at(slot));
            // The state must fit the time: a booking that has not started yet is not seeded as
            // completed or no_show.
            const QStringList& states = start < now ? pastStates : futureStates;
            book(start, states.at(n % states.size()));
        }
    }
    // A busy week: more than one request's 200.
    const QDate busy = thisWeek.date().addDays(7 * kBusyWeekOffset);
    for (int i = 0; i < kBusyWeekCount; ++i) {
        // Fills the week row by row: i % 7 picks the day and each full row starts 20 minutes
        // later, so i = 9 falls on the third day at 08:20. QTime wraps at midnight, so from i =
        // 336 the times would start again at 00:00.
        const QDateTime start(busy.addDays(i % 7), QTime(8, 0).addSecs((i / 7) * 20 * 60));
        book(start, i % 2 == 0 ? QStringLiteral("pending") : QStringLiteral("approved"));
    }
    resources.collection(kAppointmentsPath).seed(records);
}

StandinReply StandinAppointments::issueInvoice(const StandinRequest& request)
{
    std::scoped_lock lock(m_server->mutex());
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    if (!mayDo(*account, "appointment.invoice"))
        return forbidden();
    // A repeated key gets the first answer back, so a client that retries after a lost reply does
    // not issue a second invoice.
    const QString idempotencyKey = QString::fromLatin1(request.header("Idempotency-Key"));
    if (!idempotencyKey.isEmpty()) {
        if (const auto it = m_invoiceAnswers.constFind(idempotencyKey); it != m_invoiceAnswers.cend())
            return *it;
    }
    StandinCollection& appointments = m_server->resources().collection(kAppointmentsPath);
    std::optional<QJsonObject> record = appointments.find(request.captures.value(0));
    if (!record)
        return StandinReply::failure(404, QStringLiteral("نوبت یافت نشد"));
    const QString status = record->value(QLatin1String("status")).toString();
    if (status != QLatin1String("approved") && status != QLatin1String("completed"))
        return StandinReply::failure(422, QStringLiteral("برای این نوبت نمی‌توان فاکتور صادر کرد"));
    // An appointment holds one live invoice. A null invoice_id reads as an empty object and
    // passes, and so does a canceled invoice, which a new one may replace.
    const QJsonObject held = record->value(QLatin1String("invoice_id")).toObject();
    if (!held.isEmpty() && held.value(QLatin1String("payment_status")).toString() != QLatin1String("canceled"))
        return StandinReply::failure(422, QStringLiteral("برای این نوبت فاکتور صادر شده است"));

    const QJsonObject body = request.json();
    const QJsonValue priceValue = body.value(QLatin1String("price"));
    const QJsonValue discountValue = body.value(QLatin1String("discount"));
    // The default of -1 makes a value that is not a number fail the range checks below. An absent
    // discount is different: it counts as 0.
    const double price = priceValue.toDouble(-1);
    const double discount = discountValue.isUndefined() ? 0 : discountValue.toDouble(-1);
    if (!priceValue.isDouble() || price < 0 || !std::isfinite(price))
        return refuseField(QStringLiteral("price"), QStringLiteral("مبلغ نامعتبر است"));
    // A discount equal to the price is allowed: 250000 off 250000 passes, 250001 does not.
    if (discount < 0 || discount > price)
        return refuseField(QStringLiteral("discount"), QStringLiteral("تخفیف نمی‌تواند از مبلغ بیشتر باشد"));
    // Paying at once is the default, also when the field is missing or no boolean.
    const bool payNow = body.value(QLatin1String("pay_now")).toBool(true);
    const QString customerId = record->value(QLatin1String("customer_id")).toObject().value(QLatin1String("_id")).toString();
    // An unpaid invoice is charged to the customer's account, so there has to be a customer.
    if (!payNow && customerId.isEmpty())
        return StandinReply::failure(422, QStringLiteral("نوبت بدون مشتری را نمی‌توان به حساب مشتری گذاشت"));

    StandinInvoices* invoices = m_server->module<StandinInvoices>();
    if (!invoices)
        return StandinReply::failure(500, QStringLiteral("فاکتورها در دسترس نیستند"));
    // The first step with a lasting effect. The refusals stand above it, so a refused request
    // leaves no invoice behind.
    QJsonObject invoice = invoices->issueServiceInvoice(*account, customerId, textOf(*record, "service_title"), price,
                                                        discount);
    const QString invoiceId = invoice.value(QLatin1String("_id")).toString();
    QJsonValue paymentError = QJsonValue::Null;
    const double total = invoice.value(QLatin1String("total")).toDouble();
    // A full discount can leave nothing to pay, and the payment is then skipped.
    if (payNow && total > 0) {
        QString method = textOf(body, "payment_method");
        const QJsonObject details = body.value(QLatin1String("method_details")).toObject();
        // The key that holds the account depends on the method: bank_id for "bank",
        // cashregister_id for the others.
        QString accountId = textOf(details, method == QLatin1String("bank") ? "bank_id" : "cashregister_id");
        // Without a method the payment goes in cash to the first cash register, and an account
        // sent in the details is not used. With no register the id is empty.
        if (method.isEmpty()) {
            method = QStringLiteral("cash");
            const QList<QJsonObject> boxes = m_server->resources().collection(QStringLiteral("/cashregister")).records();
            accountId = boxes.isEmpty() ? QString() : boxes.first().value(QLatin1String("_id")).toString();
        }
        auto paid = invoices->payInvoice(invoiceId, method, accountId, total);
        // A refused payment does not undo the invoice: the reply is still 201 and carries the
        // reason in payment_error. A successful one returns the updated invoice, which replaces
        // the local copy.
        if (auto* refusal = std::get_if<QString>(&paid))
            paymentError = *refusal;
        else
            invoice = std::get<QJsonObject>(paid);
    }
    // Written after the payment attempt, so the appointment records the payment status that
    // resulted from it. The check for a held invoice at the top reads this copy.
    record->insert(QStringLiteral("invoice_id"),
                   QJsonObject{{QStringLiteral("_id"), invoiceId},
                               {QStringLiteral("invoice_number"), invoice.value(QLatin1String("invoice_number"))},
                               {QStringLiteral("payment_status"), invoice.value(QLatin1String("payment_status"))}});
    record->insert(QStringLiteral("updated_at"), instant(QDateTime::currentDateTimeUtc()));
    appointments.replace(*record);
    const StandinReply reply = StandinReply::json(
        201, QJsonObject{{QStringLiteral("success"), true},
                         {QStringLiteral("data"), QJsonObject{{QStringLiteral("invoice_id"), invoiceId},
                                                              {QStringLiteral("payment_error"), paymentError}}}});
    // Only a finished answer is kept under the key. The refusals return earlier, so a client may
    // correct its request and send the same key again.
    if (!idempotencyKey.isEmpty())
        m_invoiceAnswers.insert(idempotencyKey, reply);
    return reply;
}

/*
 * Builds calendar events on demand from records kept in other collections and answers two routes
 * with them. allEvents turns the records that have a readable date and are not called off into
 * event objects, lets StandinPurchases append its own, and sorts the lot by date; the routes
 * filter that list and answer() caps it. Dates sit in the events as UTC texts and go back through
 * readDate wherever they are compared. install has to run before allEvents, which locks and reads
 * through the server pointer set there.
 */
#include "tools/standin/standin_calendar.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_purchases.h"
#include "tools/standin/standin_resources.h"

#include <QSet>

#include <algorithm>

namespace {

// An unreadable text, or a JSON value that is not a text, gives an invalid date, which callers
// test for to skip the record or refuse the request. Times with an offset or "Z" are moved to
// local time: 20:30 with "Z" becomes 00:00 of the next day at UTC+3:30.
QDateTime readDate(const QJsonValue& value)
{
    QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toLocalTime();
}

QString isoUtc(const QDateTime& value)
{
    // Milliseconds are written too, so readDate gets the same instant back from this text; sorting
    // and filtering depend on that.
    return value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// Numbers may arrive as texts from the forms ("1500000").
QJsonValue amountOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value;
    // Grouping commas go first, so "1,500,000" gives 1500000. Absent, empty or unreadable values
    // become JSON null, which keeps "no amount" apart from an amount of 0.
    bool ok = false;
    const double number = value.toString().remove(u',').toDouble(&ok);
    return ok ? QJsonValue(number) : QJsonValue();
}

// {"_id", "name"} of a customer reference (an object, or an id looked up in "/customer").
QJsonValue personOf(const QJsonValue& ref, StandinResources& resources)
{
    if (ref.isObject()) {
        const QJsonObject o = ref.toObject();
        return QJsonObject{{QStringLiteral("_id"), o.value(QLatin1String("_id"))},
                           {QStringLiteral("name"), o.value(QLatin1String("name"))}};
    }
    const QString id = ref.toString();
    if (id.isEmpty())
        return QJsonValue::Null;
    QJsonValue name = QJsonValue::Null;
    // Without a customer collection, or for an id it does not hold, the event still carries the
    // id, with a null name.
    if (resources.hasCollection(QStringLiteral("/customer"))) {
        if (const auto customer = resources.collection(QStringLiteral("/customer")).find(id))
            name = customer->value(QLatin1String("name"));
    }
    return QJsonObject{{QStringLiteral("_id"), id}, {QStringLiteral("name"), name}};
}

// Gives events of different kinds the same keys. Callers prefix `id` with the kind, as one invoice
// "7" can yield both "sale-7" and "delivery-7", while `ref_id` stays the bare record id. `meta`
// starts empty; callers with details replace it by inserting the key again.
QJsonObject event(const QString& id, const QString& type, const QString& refId, const QDateTime& date,
                  const QString& title, const QJsonValue& amount, const QJsonValue& status, bool done,
                  const QJsonValue& person)
{
    return {{QStringLiteral("id"), id},           {QStringLiteral("type"), type},
            {QStringLiteral("ref_id"), refId},    {QStringLiteral("date"), isoUtc(date)},
            {QStringLiteral("title"), title},     {QStringLiteral("amount"), amount},
            {QStringLiteral("status"), status},   {QStringLiteral("done"), done},
            {QStringLiteral("person"), person},   {QStringLiteral("meta"), QJsonObject()}};
}

QStringList splitTypes(const std::optional<QString>& text)
{
    // An absent parameter gives an empty list, which the route takes as no filter. "cheque,
    // delivery" gives two names, as blanks around them are trimmed.
    if (!text)
        return {};
    QStringList types = text->split(u',', Qt::SkipEmptyParts);
    for (QString& t : types)
        t = t.trimmed();
    return types;
}

QJsonObject answer(const QJsonArray& selected)
{
    QJsonArray events;
    QStringList truncated;
    for (const QJsonValue& e : selected) {
        // The routes pass a list sorted by date, so the latest events are the ones cut. Of 503
        // selected, the last 3 are left out and their kinds named once each, even where other
        // events of that kind were kept.
        if (events.size() < StandinCalendar::maxEvents) {
            events.append(e);
        } else {
            const QString type = e.toObject().value(QLatin1String("type")).toString();
            if (!truncated.contains(type))
                truncated.append(type);
        }
    }
    return {{QStringLiteral("success"), true},
            {QStringLiteral("data"),
             QJsonObject{{QStringLiteral("events"), events},
                         {QStringLiteral("truncated"), QJsonArray::fromStringList(truncated)}}}};
}

// The shipping of sales invoices, on their delivery day: its status as the
// event's (none until shipping starts), done once delivered.
void appendDeliveryEvents(QList<QJsonObject>& events, StandinResources& resources)
{
    for (const QJsonObject& invoice : resources.collection(QStringLiteral("/invoice")).records()) {
        const QDateTime day = readDate(invoice.value(QLatin1String("delivery_date")));
        const QJsonObject shipping = invoice.value(QLatin1String("shipping")).toObject();
        const QJsonValue status = shipping.value(QLatin1String("status"));
        // An invoice without shipping data has an undefined status, whose text is empty, so it
        // passes this test and gets a null status below. Canceling either the shipping or the
        // invoice itself removes the delivery.
        if (!day.isValid() || status.toString() == QLatin1String("canceled")
            || invoice.value(QLatin1String("payment_status")).toString() == QLatin1String("canceled"))
            continue;
        const QString id = invoice.value(QLatin1String("_id")).toString();
        QJsonObject e = event(QStringLiteral("delivery-") + id, QStringLiteral("delivery"), id, day,
                              QStringLiteral("ارسال فاکتور ") + invoice.value(QLatin1String("invoice_number")).toString(),
                              QJsonValue::Null, status.isString() ? status : QJsonValue(QJsonValue::Null),
                              status.toString() == QLatin1String("delivered"),
                              personOf(invoice.value(QLatin1String("customer_id")), resources));
        QJsonObject meta;
        for (const char* field : {"carrier", "tracking_code"}) {
            if (shipping.value(QLatin1String(field)).isString())
                meta.insert(QLatin1String(field), shipping.value(QLatin1String(field)));
        }
        const QJsonValue city = shipping.value(QLatin1String("address")).toObject().value(QLatin1String("city"));
        if (city.isString() && !city.toString().isEmpty())
            meta.insert(QStringLiteral("city"), city);
        e.insert(QStringLiteral("meta"), meta);
        events.append(e);
    }
}

} // namespace

QJsonArray StandinCalendar::allEvents() const
{
    // Held from the first collection to the end of the method, so code that takes the same mutex
    // cannot change records between the loops.
    std::lock_guard lock(m_server->mutex());
    StandinResources& resources = m_server->resources();
    QList<QJsonObject> events;

    for (const QJsonObject& cheque : resources.collection(QStringLiteral("/checkbank")).records()) {
        // A cheque without a status counts as pending. Any status but pending and canceled makes
        // the event done, so one introduced later would count as done too.
        const QString status = cheque.value(QLatin1String("status")).toString(QStringLiteral("pending"));
        const QDateTime due = readDate(cheque.value(QLatin1String("due_date")));
        if (!due.isValid() || status == QLatin1String("canceled"))
            continue;
        const QString id = cheque.value(QLatin1String("_id")).toString();
        const QString number = cheque.value(QLatin1String("number_check")).toString();
        events.append(event(QStringLiteral("cheque-") + id, QStringLiteral("cheque"), id, due,
                            QStringLiteral("چک ") + number, amountOf(cheque.value(QLatin1String("price"))), status,
                            status != QLatin1String("pending"),
                            personOf(cheque.value(QLatin1String("customer_id")), resources)));
    }

    for (const QJsonObject& invoice : resources.collection(QStringLiteral("/invoice")).records()) {
        const QString status = invoice.value(QLatin1String("payment_status")).toString();
        const QDateTime due = readDate(invoice.value(QLatin1String("due_date")));
        if (!due.isValid() || status == QLatin1String("canceled"))
            continue;
        const QString id = invoice.value(QLatin1String("_id")).toString();
        // A missing or unreadable amount becomes null and then reads as 0, which settles the
        // invoice. With 200000 left, it stays open unless the status is "paid" or "overpaid".
        const double remaining = amountOf(invoice.value(QLatin1String("remaining_amount"))).toDouble();
        const bool settled = status == QLatin1String("paid") || status == QLatin1String("overpaid") || remaining <= 0;
        QJsonObject e = event(QStringLiteral("sale-") + id, QStringLiteral("sale_settlement"), id, due,
                              QStringLiteral("فاکتور ") + invoice.value(QLatin1String("invoice_number")).toString(),
                              remaining, status, settled,
                              personOf(invoice.value(QLatin1String("customer_id")), resources));
        e.insert(QStringLiteral("meta"), QJsonObject{{QStringLiteral("total"), invoice.value(QLatin1String("total"))}});
        events.append(e);
    }

    appendDeliveryEvents(events, resources);
    StandinPurchases::appendCalendarEvents(resources, events);

    for (const QJsonObject& appointment : resources.collection(QStringLiteral("/appointment")).records()) {
        const QString status = appointment.value(QLatin1String("status")).toString(QStringLiteral("pending"));
        const QDateTime start = readDate(appointment.value(QLatin1String("start_at")));
        // Appointments use the spelling "cancelled", cheques and invoices "canceled". The
        // comparison has to match the stored word exactly, or called-off appointments would
        // appear.
        if (!start.isValid() || status == QLatin1String("cancelled") || status == QLatin1String("rejected")
            || status == QLatin1String("no_show"))
            continue;
        const QString id = appointment.value(QLatin1String("_id")).toString();
        QJsonObject e = event(QStringLiteral("appointment-") + id, QStringLiteral("appointment"), id, start,
                              appointment.value(QLatin1String("service_title")).toString(),
                              amountOf(appointment.value(QLatin1String("service_price"))), status,
                              status == QLatin1String("completed"),
                              personOf(appointment.value(QLatin1String("customer_id")), resources));
        if (const QDateTime end = readDate(appointment.value(QLatin1String("end_at"))); end.isValid())
            e.insert(QStringLiteral("end_date"), isoUtc(end));
        events.append(e);
    }

    // Stable, so events of the same instant keep the order they were appended in: cheques, sales,
    // deliveries, those of StandinPurchases, appointments.
    std::stable_sort(events.begin(), events.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return readDate(a.value(QLatin1String("date"))) < readDate(b.value(QLatin1String("date")));
    });
    QJsonArray list;
    for (const QJsonObject& e : events)
        list.append(e);
    return list;
}

void StandinCalendar::install(StandinServer& server)
{
    m_server = &server;
    server.route("GET", QStringLiteral("/calendar/events"), [this](const StandinRequest& request) {
        if (!m_server->auth().authenticate(request))
            return StandinAuth::unauthorized();
        const QDateTime from = readDate(request.queryValue(QStringLiteral("from")).value_or(QString()));
        const QDateTime to = readDate(request.queryValue(QStringLiteral("to")).value_or(QString()));
        if (!from.isValid() || !to.isValid())
            return StandinReply::failure(400, QStringLiteral("بازه‌ی تاریخ نامعتبر است"));
        const bool includeDone = request.queryValue(QStringLiteral("include_done")) == QStringLiteral("true");
        const QStringList types = splitTypes(request.queryValue(QStringLiteral("types")));
        QJsonArray selected;
        for (const QJsonValue& value : allEvents()) {
            const QJsonObject e = value.toObject();
            const QDateTime date = readDate(e.value(QLatin1String("date")));
            // `from` is included and `to` is not, so adjoining ranges never show an event twice:
            // with `to` at midnight, an event at exactly 00:00 belongs to the next range.
            if (date < from || date >= to)
                continue;
            if (!includeDone && e.value(QLatin1String("done")).toBool())
                continue;
            if (!types.isEmpty() && !types.contains(e.value(QLatin1String("type")).toString()))
                continue;
            selected.append(e);
        }
        return StandinReply::json(answer(selected));
    });
    server.route("GET", QStringLiteral("/calendar/overdue"), [this](const StandinRequest& request) {
        if (!m_server->auth().authenticate(request))
            return StandinAuth::unauthorized();
        // Local midnight at the start of today: an open event from 23:59 yesterday is overdue, one
        // due today is not, even when its hour has passed.
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        QJsonArray selected;
        for (const QJsonValue& value : allEvents()) {
            const QJsonObject e = value.toObject();
            if (!e.value(QLatin1String("done")).toBool() && readDate(e.value(QLatin1String("date"))) < today)
                selected.append(e);
        }
        return StandinReply::json(answer(selected));
    });
}

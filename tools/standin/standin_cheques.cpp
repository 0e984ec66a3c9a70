/*
 * Adds cheque rules to the generic "/checkbank" collection and two routes that settle a cheque. A
 * new record passes through checkCheque(), which edits it in place and returns a reply only to
 * refuse it. Both PATCH routes end in changeStatus(), which takes a copy from the collection,
 * changes it and puts it back. The two halves meet in "status": creation sets "pending", and
 * changeStatus() moves a cheque on from that state only.
 */
#include "tools/standin/standin_cheques.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_resources.h"

#include <QDateTime>
#include <QJsonObject>

#include <cmath>

namespace {

StandinReply refuseField(const QString& field, const QString& message)
{
    return StandinReply::json(422, QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("message"), message},
                                               {QStringLiteral("errors"), QJsonObject{{field, message}}}});
}

QString textOf(const QJsonObject& record, const char* key)
{
    // A value that is not a string reads as empty, so a "number_check" sent as a JSON number is
    // refused as missing.
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isString() ? value.toString().trimmed() : QString();
}

QString nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The create: the fields the client's form sends, checked; the price (a text
// with grouping commas or a number) stored as a number.
std::optional<StandinReply> checkCheque(QJsonObject& record, const QJsonObject* existing)
{
    // The checks below apply to creation only; an update passes with its record untouched.
    if (existing)
        return std::nullopt;
    if (textOf(record, "number_check").isEmpty())
        return refuseField(QStringLiteral("number_check"), QStringLiteral("شماره چک الزامی است"));
    const QJsonValue priceValue = record.value(QLatin1String("price"));
    // A JSON number is taken here; text is parsed below, so "1,250,000" becomes 1250000 and
    // unreadable text becomes 0, which the next check refuses.
    double price = priceValue.toDouble(0);
    if (priceValue.isString()) {
        QString text = priceValue.toString();
        text.remove(u',');
        bool ok = false;
        price = text.trimmed().toDouble(&ok);
        if (!ok)
            price = 0;
    }
    if (!(price > 0) || !std::isfinite(price))
        return refuseField(QStringLiteral("price"), QStringLiteral("مبلغ معتبر نیست"));
    record.insert(QStringLiteral("price"), std::round(price));
    const QString type = textOf(record, "type");
    if (type != QLatin1String("incoming") && type != QLatin1String("outgoing"))
        return refuseField(QStringLiteral("type"), QStringLiteral("نوع چک معتبر نیست"));
    if (!QDateTime::fromString(textOf(record, "due_date"), Qt::ISODateWithMs).isValid())
        return refuseField(QStringLiteral("due_date"), QStringLiteral("تاریخ سررسید معتبر نیست"));
    // Blank optional fields are dropped, so the stored cheque lacks the key instead of holding an
    // empty string.
    for (const char* key : {"bank_id", "customer_id", "received_date", "description"}) {
        if (record.value(QLatin1String(key)).isString() && textOf(record, key).isEmpty())
            record.remove(QLatin1String(key));
    }
    // Overwrites any status the client sent, so a cheque cannot be created already settled.
    record.insert(QStringLiteral("status"), QStringLiteral("pending"));
    return std::nullopt;
}

} // namespace

void StandinCheques::install(StandinServer& server)
{
    m_server = &server;
    StandinCollectionOptions options;
    options.searchFields = {QStringLiteral("number_check"), QStringLiteral("description")};
    options.dateField = QStringLiteral("due_date");
    options.beforeSave = checkCheque;
    server.resources().collection(QStringLiteral("/checkbank"), options);

    server.route("PATCH", QStringLiteral("/checkbank/([^/]+)/status"), [this](const StandinRequest& request) {
        const QString status = request.json().value(QLatin1String("status")).toString();
        // "canceled" is turned into an empty status, which changeStatus() refuses with 422, so
        // cancelling works only through the "/cancel" route.
        return changeStatus(request, status == QLatin1String("canceled") ? QString() : status);
    });
    server.route("PATCH", QStringLiteral("/checkbank/([^/]+)/cancel"),
                 [this](const StandinRequest& request) { return changeStatus(request, QStringLiteral("canceled")); });
}

// Checks run in a fixed order: login (401), permission (403), status (422), existence (404), then
// state (400). Nothing is written until all have passed.
StandinReply StandinCheques::changeStatus(const StandinRequest& request, const QString& status)
{
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    if (account->isStaff && !account->permissions.contains(QStringLiteral("checkbank.update")))
        return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
    if (status != QLatin1String("cleared") && status != QLatin1String("bounced") && status != QLatin1String("canceled"))
        return refuseField(QStringLiteral("status"), QStringLiteral("وضعیت نامعتبر است"));
    StandinCollection& cheques = m_server->resources().collection(QStringLiteral("/checkbank"));
    std::optional<QJsonObject> cheque = cheques.find(request.captures.value(0));
    if (!cheque)
        return StandinReply::failure(404, QStringLiteral("چک یافت نشد"));
    // A cheque without a text status counts as pending.
    if (cheque->value(QLatin1String("status")).toString(QStringLiteral("pending")) != QLatin1String("pending"))
        return StandinReply::failure(400, QStringLiteral("فقط چک در انتظار قابل تغییر است"));
    // One timestamp serves both fields, so the status stamp and "updated_at" are equal.
    const QString now = nowIso();
    cheque->insert(QStringLiteral("status"), status);
    cheque->insert(status == QLatin1String("canceled") ? QStringLiteral("canceled_at")
                                                       : status + QStringLiteral("_at"),
                   now);
    cheque->insert(QStringLiteral("updated_at"), now);
    // The edits above touched only the local copy; this call stores them.
    cheques.replace(*cheque);
    return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), *cheque}});
}

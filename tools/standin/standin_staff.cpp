/*
 * Answers the staff and staff-earnings routes from two in-memory lists, members and commissions,
 * which the constructor seeds. A request first passes the sign-in or permission check, then its
 * input is checked, and only then is a list changed and the changed record sent back. Handlers
 * already hold the server's mutex, while the public accessors take it themselves through m_server,
 * so install() must run before any of them is called. A payout reaches beyond this module: it
 * reads the paying account from the resource collections, moves the money through StandinMoney,
 * and books it on the commission last.
 */
#include "tools/standin/standin_staff.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The seeded member and the seeded commissions share this id, so a commission's staff_id leads
// back to a member of m_staff.
const QString kStaffAccountId = QStringLiteral("665f1c2a9b1e4a0012ab0002");
const QString kManage = QStringLiteral("staff.manage");

// A missing key and a value that is not text both come back empty, so callers need one check only.
// A phone sent as a JSON number is therefore refused like a missing one.
QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString().trimmed() : QString();
}


// UTC text with milliseconds, a form readInstant() reads back without loss.
QString instant(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// Text that fits neither form stays an invalid date, which earnings() answers with 422. Text
// without a zone is taken as local time.
QDateTime readInstant(const QString& value)
{
    QDateTime at = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(value, Qt::ISODate);
    return at;
}

// Clamped at zero, so a row that was paid more than its commission counts as settled and not as a
// negative remainder. A commission of 500000 with 200000 paid leaves 300000.
double payableOf(const QJsonObject& row)
{
    return std::max(0.0, row.value(QLatin1String("commission_amount")).toDouble()
                             - row.value(QLatin1String("paid_amount")).toDouble());
}

// A commission as the earnings answer shows it.
QJsonObject earningRow(const QJsonObject& stored)
{
    // Works on a copy: the remainder and the status are worked out for each answer and not written
    // to the stored row, so they cannot drift from paid_amount.
    QJsonObject row = stored;
    const double payable = payableOf(stored);
    row.insert(QStringLiteral("payable_amount"), payable);
    row.insert(QStringLiteral("status"), payable > 0 ? QStringLiteral("unpaid") : QStringLiteral("paid"));
    return row;
}

// The commission is the rounded percentage of the price: 30 percent of 1200000 is 360000. A
// negative `paid` stands for the whole amount. The booking time counts back from now, so the rows
// have the same age at whatever date the program starts.
QJsonObject seedCommission(int index, const QString& invoice, double percent, double price, double paid, int daysAgo)
{
    const double amount = std::round(price * percent / 100.0);
    return {{QStringLiteral("id"), QStringLiteral("cm-%1").arg(index)},
            {QStringLiteral("staff_id"), kStaffAccountId},
            {QStringLiteral("staff_name"), QStringLiteral("سارا احمدی")},
            {QStringLiteral("staff_phone"), StandinAuth::staffPhone},
            {QStringLiteral("invoice_number"), invoice},
            {QStringLiteral("commission_percent"), percent},
            {QStringLiteral("commission_amount"), amount},
            {QStringLiteral("paid_amount"), paid < 0 ? amount : paid},
            {QStringLiteral("completed_at"), instant(QDateTime::currentDateTimeUtc().addDays(-daysAgo))}};
}

} // namespace

// Needs no server yet. The single seeded member leaves room for one more under kLimit, and the
// commissions are 1, 4, 9, 38 and 65 days old, so a range over the last 30 days picks the first
// three.
StandinStaff::StandinStaff()
{
    m_staff.append({{QStringLiteral("_id"), kStaffAccountId},
                    {QStringLiteral("phone"), StandinAuth::staffPhone},
                    {QStringLiteral("name"), QStringLiteral("سارا")},
                    {QStringLiteral("lastname"), QStringLiteral("احمدی")},
                    {QStringLiteral("is_active"), true}});
    // Paid is -1 for a fully paid commission.
    m_commissions = {seedCommission(1, QStringLiteral("INV-1405-0142"), 30, 1200000, 0, 1),
                     seedCommission(2, QStringLiteral("INV-1405-0137"), 20, 850000, -1, 4),
                     seedCommission(3, QStringLiteral("INV-1405-0129"), 25, 2000000, 200000, 9),
                     seedCommission(4, QStringLiteral("INV-1405-0101"), 30, 950000, 0, 38),
                     seedCommission(5, QStringLiteral("INV-1405-0088"), 20, 1500000, -1, 65)};
}

void StandinStaff::install(StandinServer& server)
{
    // Must be set here, since the other methods use it for the mutex, the sign-in and the other
    // modules. The handlers capture `this`, which works because addModule() hands the module to
    // the server before calling install().
    m_server = &server;
    server.route("GET", QStringLiteral("/staff"), [this](const StandinRequest& r) { return list(r); });
    server.route("POST", QStringLiteral("/staff"), [this](const StandinRequest& r) { return add(r); });
    server.route("PATCH", QStringLiteral("/staff/([^/]+)/status"), [this](const StandinRequest& r) { return setStatus(r); });
    server.route("GET", QStringLiteral("/appointment/staff-earnings"), [this](const StandinRequest& r) { return earnings(r); });
    server.route("POST", QStringLiteral("/appointment/staff-earnings/([^/]+)/pay"),
                 [this](const StandinRequest& r) { return pay(r); });
}

// Returns a copy made under the lock, so the caller can walk it while requests go on changing the
// list.
QList<QJsonObject> StandinStaff::staff() const
{
    std::lock_guard lock(m_server->mutex());
    return m_staff;
}

// Skips the phone format and duplicate checks of add() as well, so the list can grow past kLimit;
// add() compares with >= and keeps refusing then.
QJsonObject StandinStaff::addMember(const QString& phone, const QString& name, const QString& lastname)
{
    std::lock_guard lock(m_server->mutex());
    return newMember(phone, name, lastname);
}

QList<QJsonObject> StandinStaff::commissions() const
{
    std::lock_guard lock(m_server->mutex());
    return m_commissions;
}

// Replaces the rows only. Payouts already remembered in m_payouts stay, so a used idempotency key
// still returns its old answer.
void StandinStaff::setCommissions(QList<QJsonObject> rows)
{
    std::lock_guard lock(m_server->mutex());
    m_commissions = std::move(rows);
}

// The caller returns the reply if there is one and goes on otherwise. No account gives 401 and a
// staff account without the permission 403; an account that is not staff passes without a look at
// its permissions.
std::optional<StandinReply> StandinStaff::refuseUnlessManager(const StandinRequest& request) const
{
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    if (account->isStaff && !account->permissions.contains(kManage))
        return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
    return std::nullopt;
}

// Expects the mutex to be held and the input to be checked. Ids count up from staff-1 and are not
// reused; an empty name is left out of the record instead of being stored as empty text.
QJsonObject StandinStaff::newMember(const QString& phone, const QString& name, const QString& lastname)
{
    QJsonObject member{{QStringLiteral("_id"), QStringLiteral("staff-%1").arg(m_nextId++)},
                       {QStringLiteral("phone"), phone},
                       {QStringLiteral("is_active"), true}};
    if (!name.isEmpty())
        member.insert(QStringLiteral("name"), name);
    if (!lastname.isEmpty())
        member.insert(QStringLiteral("lastname"), lastname);
    m_staff.append(member);
    return member;
}

StandinReply StandinStaff::list(const StandinRequest& request)
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    QJsonArray data;
    for (const QJsonObject& member : m_staff)
        data.append(member);
    return StandinReply::json({{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
}

StandinReply StandinStaff::add(const StandinRequest& request)
{
    if (std::optional<StandinReply> refusal = refuseUnlessManager(request))
        return *refusal;
    // Takes ASCII digits only; digits of other scripts do not match and are refused.
    static const QRegularExpression phonePattern(QStringLiteral("^[0-9]{10,15}$"));
    const QJsonObject body = request.json();
    const QString phone = text(body, "phone");
    if (!phonePattern.match(phone).hasMatch())
        return StandinReply::failure(422, QStringLiteral("شماره موبایل معتبر نیست"));
    // Comes before the duplicate check, so with two members even a phone that is already listed
    // gets the 400 of the full list.
    if (m_staff.size() >= kLimit)
        return StandinReply::failure(400, QStringLiteral("سقف تعداد کارمندان (۲ نفر) پر شده است"));
    for (const QJsonObject& member : m_staff)
        if (member.value(QLatin1String("phone")).toString() == phone)
            return StandinReply::failure(422, QStringLiteral("این شماره قبلاً ثبت شده است"));
    const QJsonObject member = newMember(phone, text(body, "name"), text(body, "lastname"));
    return StandinReply::json(201, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), member}});
}

StandinReply StandinStaff::setStatus(const StandinRequest& request)
{
    if (std::optional<StandinReply> refusal = refuseUnlessManager(request))
        return *refusal;
    // Only a JSON boolean will do: a missing field, 1 or "true" is refused with 422.
    const QJsonValue active = request.json().value(QLatin1String("is_active"));
    if (!active.isBool())
        return StandinReply::failure(422, QStringLiteral("وضعیت معتبر نیست"));
    const QString id = request.captures.value(0);
    auto member = std::find_if(m_staff.begin(), m_staff.end(),
                               [&id](const QJsonObject& m) { return m.value(QLatin1String("_id")).toString() == id; });
    if (member == m_staff.end())
        return StandinReply::failure(404, QStringLiteral("کارمند یافت نشد"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A sliding window shared by all members: changes 24 hours old or older are dropped at each
    // request, and five left over refuse the next one until the oldest expires.
    m_statusChanges.removeIf([&now](const QDateTime& at) { return at.secsTo(now) >= 24 * 3600; });
    if (m_statusChanges.size() >= kStatusChangesPerDay)
        return StandinReply::failure(429, QStringLiteral("تعداد تغییر وضعیت امروز به حد مجاز رسیده است"));
    // Counted only after the refusals above, so a refused request uses up nothing. Setting the
    // value a member already has does count.
    m_statusChanges.append(now);
    member->insert(QStringLiteral("is_active"), active.toBool());
    return StandinReply::json({{QStringLiteral("success"), true}, {QStringLiteral("data"), *member}});
}

StandinReply StandinStaff::earnings(const StandinRequest& request)
{
    if (std::optional<StandinReply> refusal = refuseUnlessManager(request))
        return *refusal;
    // A missing bound becomes empty text, hence an invalid date, and is refused like a malformed
    // one.
    const QDateTime from = readInstant(request.queryValue(QStringLiteral("from")).value_or(QString()));
    const QDateTime to = readInstant(request.queryValue(QStringLiteral("to")).value_or(QString()));
    if (!from.isValid() || !to.isValid())
        return StandinReply::failure(422, QStringLiteral("بازه زمانی معتبر نیست"));
    QJsonArray data;
    double commission = 0, paid = 0, payable = 0;
    // A set, so two commissions on the same invoice count as one invoice.
    QSet<QString> invoices;
    for (const QJsonObject& stored : m_commissions) {
        const QDateTime at = readInstant(stored.value(QLatin1String("completed_at")).toString());
        if (at < from || at > to)
            continue;
        // The totals add up the rows as answered and so agree with the list. The three youngest
        // seeded rows give commissions of 360000, 170000 and 500000, in all 1030000, with 370000
        // paid and 660000 payable.
        const QJsonObject row = earningRow(stored);
        data.append(row);
        commission += row.value(QLatin1String("commission_amount")).toDouble();
        paid += row.value(QLatin1String("paid_amount")).toDouble();
        payable += row.value(QLatin1String("payable_amount")).toDouble();
        invoices.insert(row.value(QLatin1String("invoice_number")).toString());
    }
    return StandinReply::json({{QStringLiteral("success"), true},
                               {QStringLiteral("data"), data},
                               {QStringLiteral("totals"), QJsonObject{{QStringLiteral("commission_total"), commission},
                                                                      {QStringLiteral("paid_total"), paid},
                                                                      {QStringLiteral("payable_total"), payable},
                                                                      {QStringLiteral("invoice_count"), int(invoices.size())}}}});
}

StandinReply StandinStaff::pay(const StandinRequest& request)
{
    if (std::optional<StandinReply> refusal = refuseUnlessManager(request))
        return *refusal;
    const QJsonObject body = request.json();
    QString key = QString::fromUtf8(request.header("Idempotency-Key")).trimmed();
    if (key.isEmpty())
        key = text(body, "idempotency_key");
    if (!key.isEmpty()) {
        // Looked up before the checks below: once a payout has settled the commission, its repeat
        // would fail the amount check instead of getting the first answer. The repeated body is
        // not compared with the first one.
        if (auto booked = m_payouts.constFind(key); booked != m_payouts.constEnd())
            return *booked;
    }
    const QString id = request.captures.value(0);
    auto row = std::find_if(m_commissions.begin(), m_commissions.end(),
                            [&id](const QJsonObject& r) { return r.value(QLatin1String("id")).toString() == id; });
    if (row == m_commissions.end())
        return StandinReply::failure(404, QStringLiteral("کمیسیون یافت نشد"));
    const QJsonValue amountValue = body.value(QLatin1String("amount"));
    const double amount = amountValue.toDouble();
    // The small tolerance lets a full payment through when the remainder carries binary rounding.
    // With 300000 left, 300000 passes and 300001 is refused.
    if (!amountValue.isDouble() || !(amount > 0) || amount > payableOf(*row) + 1e-9)
        return StandinReply::failure(422, QStringLiteral("مبلغ بیشتر از مانده کمیسیون است"));
    const QString method = text(body, "payment_method");
    if (method != QLatin1String("cash") && method != QLatin1String("bank"))
        return StandinReply::failure(422, QStringLiteral("روش پرداخت معتبر نیست"));
    const bool cash = method == QLatin1String("cash");
    const QString accountId = text(body, "account_id");
    const std::optional<QJsonObject> source =
        m_server->resources().collection(cash ? QStringLiteral("/cashregister") : QStringLiteral("/bank")).find(accountId);
    if (!source)
        return StandinReply::failure(422, QStringLiteral("حساب پرداخت یافت نشد"));
    if (source->value(QLatin1String("final_balance")).toDouble() < amount)
        return StandinReply::failure(422, QStringLiteral("موجودی حساب کافی نیست"));
    // The commission is still untouched here, so a missing money module or a refused move ends in
    // 500 with nothing booked.
    auto* money = m_server->module<StandinMoney>();
    if (!money
        || !money->move(cash ? StandinMoney::Account::cashBox : StandinMoney::Account::bank, accountId,
                        QStringLiteral("withdrawal"), amount,
                        QStringLiteral("پرداخت کمیسیون: ") + row->value(QLatin1String("staff_name")).toString()))
        return StandinReply::failure(500, QStringLiteral("حساب‌ها در دسترس نیستند"));
    // Booked after the money has moved. Paying 300000 on a row with 200000 of 500000 paid brings
    // it to 500000, and earningRow() then reports it as paid.
    row->insert(QStringLiteral("paid_amount"), row->value(QLatin1String("paid_amount")).toDouble() + amount);
    const StandinReply reply =
        StandinReply::json({{QStringLiteral("success"), true}, {QStringLiteral("data"), earningRow(*row)}});
    // Only a successful payout is remembered, so a refused one can be sent again with the same
    // key.
    if (!key.isEmpty())
        m_payouts.insert(key, reply);
    return reply;
}

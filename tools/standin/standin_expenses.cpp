/*
 * Records expenses and keeps the paying account in step with them. Creating one withdraws its
 * amount from a bank account or cash box through StandinMoney, and cancelling deposits the same
 * amount back. The stored record links the two: cancel() reads the account and amount from it, so
 * keepBooks() stops an edit from changing them. Listing, searching and export are left to the
 * generic collection, which install() sets up together with the two routes.
 */
#include "tools/standin/standin_expenses.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"

#include <QDateTime>
#include <QJsonObject>

#include <cmath>

namespace {

const QString kPath = QStringLiteral("/expense");

StandinReply refuseField(const QString& field, const QString& message)
{
    return StandinReply::json(422, QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("message"), message},
                                               {QStringLiteral("errors"), QJsonObject{{field, message}}}});
}

QString textOf(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isString() ? value.toString().trimmed() : QString();
}

// A form amount (text with grouping commas, or a number); 0 when unreadable.
double amountOf(const QJsonValue& value)
{
    // A JSON number is returned as it is; the finite and size limits below apply to text. "1,500"
    // gives 1500, while a missing or null value reads as empty text and gives 0.
    if (value.isDouble())
        return value.toDouble();
    QString text = value.toString();
    text.remove(u',');
    bool ok = false;
    const double amount = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(amount) && std::abs(amount) < 1e15 ? amount : 0;
}

// Must agree with accountsPath(): both treat "bank" as a bank account and anything else as a cash
// box. If they differed, the balance would be checked on one account and the money moved on
// another.
StandinMoney::Account accountKind(const QString& model)
{
    return model == QLatin1String("bank") ? StandinMoney::Account::bank : StandinMoney::Account::cashBox;
}

QString accountsPath(const QString& model)
{
    return model == QLatin1String("bank") ? QStringLiteral("/bank") : QStringLiteral("/cashregister");
}

// Only staff accounts are limited by their permission list; any other account passes.
bool permitted(const StandinAccount& account, const QString& key)
{
    return !account.isStaff || account.permissions.contains(key);
}

// An edit changes the title and the description only.
std::optional<StandinReply> keepBooks(QJsonObject& record, const QJsonObject* existing)
{
    // A new expense has no stored values to keep, and create() does its own checks.
    if (!existing)
        return std::nullopt;
    // Each of these fields goes back to its stored value, and one the stored expense lacks is
    // removed, so an edit cannot add it either. An edit sending 900 for an expense of 500 leaves
    // 500, the sum that was withdrawn. Holding "status" means an edit cannot mark an expense
    // canceled without the deposit that cancel() makes.
    for (const char* key : {"amount", "cost_type", "related_model", "related_id", "status", "date", "author_id",
                            "user_id"}) {
        const QLatin1String name(key);
        if (existing->contains(name))
            record.insert(name, existing->value(name));
        else
            record.remove(name);
    }
    if (textOf(record, "name").isEmpty())
        return refuseField(QStringLiteral("name"), QStringLiteral("عنوان هزینه الزامی است"));
    return std::nullopt;
}

} // namespace

void StandinExpenses::install(StandinServer& server)
{
    // The handlers below reach the server through this pointer, and they capture this, so the
    // module must live as long as its routes can be called.
    m_server = &server;
    StandinCollectionOptions options;
    options.searchFields = {QStringLiteral("name"), QStringLiteral("description")};
    options.dateField = QStringLiteral("date");
    options.beforeSave = keepBooks;
    options.exportColumns = {{QStringLiteral("عنوان"), QStringLiteral("name")},
                             {QStringLiteral("مبلغ"), QStringLiteral("amount")},
                             {QStringLiteral("نوع هزینه"), QStringLiteral("cost_type")},
                             {QStringLiteral("پرداخت از"), QStringLiteral("related_model")},
                             {QStringLiteral("وضعیت"), QStringLiteral("status")},
                             {QStringLiteral("تاریخ"), QStringLiteral("date")},
                             {QStringLiteral("توضیحات"), QStringLiteral("description")}};
    server.resources().collection(kPath, options);

    server.route("POST", kPath, [this](const StandinRequest& request) { return create(request); });
    server.route("PUT", kPath + QStringLiteral("/([^/]+)/cancel"),
                 [this](const StandinRequest& request) { return cancel(request); });
}

// Every refusal comes before the money moves, so a rejected request leaves both the account and
// the expense list as they were. New checks belong above the call to move().
StandinReply StandinExpenses::create(const StandinRequest& request)
{
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    if (!permitted(*account, QStringLiteral("expense.add")))
        return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
    const QJsonObject body = request.json();
    const QString name = textOf(body, "name");
    if (name.isEmpty())
        return refuseField(QStringLiteral("name"), QStringLiteral("عنوان هزینه الزامی است"));
    // Rounding comes before the check, so 0.4 becomes 0 and is refused, while "1,250.6" is
    // recorded as 1251.
    const double amount = std::round(amountOf(body.value(QLatin1String("amount"))));
    if (!(amount > 0))
        return refuseField(QStringLiteral("amount"), QStringLiteral("مبلغ معتبر نیست"));
    // A missing, blank or non-text cost type counts as "fixed"; any other unknown text is refused.
    const QString costType = textOf(body, "cost_type").isEmpty() ? QStringLiteral("fixed") : textOf(body, "cost_type");
    if (costType != QLatin1String("fixed") && costType != QLatin1String("variable"))
        return refuseField(QStringLiteral("cost_type"), QStringLiteral("نوع هزینه معتبر نیست"));
    const QString model = textOf(body, "related_model");
    // Only these two values may go on, since the account helpers would take any other text for a
    // cash box.
    if (model != QLatin1String("cash") && model != QLatin1String("bank"))
        return refuseField(QStringLiteral("related_model"), QStringLiteral("منبع پرداخت معتبر نیست"));
    const QString accountId = textOf(body, "related_id");
    const std::optional<QJsonObject> source = m_server->resources().collection(accountsPath(model)).find(accountId);
    if (!source)
        return refuseField(QStringLiteral("related_id"), QStringLiteral("حساب پرداخت یافت نشد"));
    // An expense may use up the whole balance: 500 from an account holding 500 passes, 501 does
    // not. A missing balance reads as 0 and is refused. The error is put on "amount", the field
    // the user can lower.
    if (source->value(QLatin1String("final_balance")).toDouble() < amount)
        return refuseField(QStringLiteral("amount"), QStringLiteral("موجودی حساب کافی نیست"));
    // Looked up before anything is written, so without the money module no expense is stored that
    // was never paid.
    auto* money = m_server->module<StandinMoney>();
    if (!money)
        return StandinReply::failure(500, QStringLiteral("حساب‌ها در دسترس نیستند"));

    // The date, author and status are set here, not taken from the request, and keepBooks() holds
    // them from then on.
    QJsonObject record{{QStringLiteral("name"), name},
                       {QStringLiteral("amount"), amount},
                       {QStringLiteral("cost_type"), costType},
                       {QStringLiteral("related_model"), model},
                       {QStringLiteral("related_id"), accountId},
                       {QStringLiteral("date"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                       {QStringLiteral("author_id"), account->id},
                       {QStringLiteral("user_id"), account->id},
                       {QStringLiteral("status"), QStringLiteral("active")}};
    const QString description = textOf(body, "description");
    if (!description.isEmpty())
        record.insert(QStringLiteral("description"), description);
    // The account and amount are the ones put in the record above, which lets cancel() reverse
    // exactly this withdrawal.
    money->move(accountKind(model), accountId, QStringLiteral("withdrawal"), amount,
                QStringLiteral("هزینه: ") + name);
    // The answer carries the record as insert() returns it, not the one built above.
    record = m_server->resources().collection(kPath).insert(record);
    return StandinReply::json(201, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), record}});
}

// Uses only the stored expense; the request supplies just the id and the login.
StandinReply StandinExpenses::cancel(const StandinRequest& request)
{
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    if (!permitted(*account, QStringLiteral("expense.update")))
        return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
    StandinCollection& expenses = m_server->resources().collection(kPath);
    std::optional<QJsonObject> expense = expenses.find(request.captures.value(0));
    if (!expense)
        return StandinReply::failure(404, QStringLiteral("هزینه یافت نشد"));
    const QString status = expense->value(QLatin1String("status")).toString();
    // Stops a second cancel from paying the money back twice. Both spellings are recognised,
    // though only "canceled" is written below.
    if (status == QLatin1String("canceled") || status == QLatin1String("cancelled"))
        return StandinReply::failure(400, QStringLiteral("این هزینه قبلاً لغو شده است"));
    const QString model = expense->value(QLatin1String("related_model")).toString();
    if (auto* money = m_server->module<StandinMoney>()) {
        // Deposits the full stored amount into the account it came from, so an expense of 500
        // raises that balance by 500.
        money->move(accountKind(model), expense->value(QLatin1String("related_id")).toString(),
                    QStringLiteral("deposit"), expense->value(QLatin1String("amount")).toDouble(),
                    QStringLiteral("لغو هزینه: ") + expense->value(QLatin1String("name")).toString());
    }
    expense->insert(QStringLiteral("status"), QStringLiteral("canceled"));
    expense->insert(QStringLiteral("updated_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    // The expense was changed as a local copy; until it is stored here, another cancel would still
    // find it active.
    expenses.replace(*expense);
    return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), *expense}});
}

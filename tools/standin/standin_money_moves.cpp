// Money moving in the stand-in: transfers between bank accounts, deposits
// from a cash box into a bank account, withdrawals, and payments to and
// receipts from customers. Each one changes the stored balances and adds a
// row to every history involved, or is refused as a whole.
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// Answers a broken rule, such as a bad amount or too small a balance, with status 422; a record
// that can't be found gets 404 from the handlers instead.
StandinReply refused(const QString& message)
{
    return StandinReply::json(422, QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}});
}

StandinReply done(const QString& message)
{
    return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("message"), message}});
}

const QString kNotEnough = QStringLiteral("موجودی حساب برای این مبلغ کافی نیست");
const QString kBadAmount = QStringLiteral("مبلغ معتبر نیست");

// A positive amount of tomans, or none.
std::optional<double> positiveAmount(const QJsonObject& body)
{
    const QJsonValue value = body.value(QLatin1String("amount"));
    if (!value.isDouble())
        return std::nullopt;
    const double amount = value.toDouble();
    // Zero and negative amounts are refused here because a negative one would pass every balance
    // check below. Fractions such as 0.5 pass, and 1e15 itself is already too large.
    if (!std::isfinite(amount) || amount <= 0 || amount >= 1e15)
        return std::nullopt;
    return amount;
}

// A value that isn't a string reads as empty, so an account id sent as a number is answered with
// 404, and a description sent as a number gets the default text.
QString textOf(const QJsonObject& body, const char* key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

// Takes the server's mutex itself because it reads the map that the payment handlers fill. An
// unknown customer gives an empty list.
QList<QJsonObject> StandinMoney::customerPayments(const QString& customerId) const
{
    std::lock_guard lock(m_server->mutex());
    // `value` hands back a copy, so the reversal to newest first leaves the stored order, oldest
    // first, alone; the payments route relies on that order when it walks backwards.
    QList<QJsonObject> list = m_customerPayments.value(customerId);
    std::reverse(list.begin(), list.end());
    return list;
}

// Registers the routes with small helpers that the handlers capture by copy. The handlers also
// keep `this`, so the module has to live as long as the server can call them. Each handler that
// moves money does all its checks first; a new check belongs before the first `move`, or a refusal
// could leave half the work done.
void StandinMoney::installMoves(StandinServer& server)
{
    // The stored account of `account` kind, or none.
    const auto account = [this](Account kind, const QString& id) -> std::optional<QJsonObject> {
        if (id.isEmpty())
            return std::nullopt;
        return m_server->resources().collection(collectionPath(kind)).find(id);
    };
    const auto balanceOf = [](const QJsonObject& record) {
        return record.value(QLatin1String("final_balance")).toDouble();
    };
    const auto nameOf = [](const QJsonObject& record) { return record.value(QLatin1String("name")).toString(); };
    // Wraps a handler so that it runs only for an authenticated request; a route registered
    // without it would skip that check.
    const auto guarded = [this](auto handler) {
        return [this, handler](const StandinRequest& request) -> StandinReply {
            if (!m_server->auth().authenticate(request))
                return StandinAuth::unauthorized();
            return handler(request);
        };
    };

    // From one bank account to another.
    server.route("POST", QStringLiteral("/bank/transfer"), guarded([=, this](const StandinRequest& request) {
        const QJsonObject body = request.json();
        const std::optional<double> amount = positiveAmount(body);
        if (!amount)
            return refused(kBadAmount);
        const QString fromId = textOf(body, "from_bank_id");
        const QString toId = textOf(body, "to_bank_id");
        const std::optional<QJsonObject> from = account(Account::bank, fromId);
        const std::optional<QJsonObject> to = account(Account::bank, toId);
        if (!from || !to)
            return StandinReply::failure(404, QStringLiteral("حساب بانکی پیدا نشد"));
        // Without this check a transfer to the same account would leave the balance unchanged but
        // add two rows to its history.
        if (fromId == toId)
            return refused(QStringLiteral("بانک مبدأ و مقصد نباید یکی باشند"));
        if (*amount > balanceOf(*from))
            return refused(kNotEnough);
        const QString description = textOf(body, "description");
        // The two moves belong together: 200,000 from an account holding 500,000 to one holding
        // 100,000 leaves 300,000 in each, and the sum stays 600,000. Without a typed description
        // each row names the other account; with one, both rows carry the same text.
        move(Account::bank, fromId, QStringLiteral("withdrawal"), *amount,
             description.isEmpty() ? QStringLiteral("انتقال به ") + nameOf(*to) : description);
        move(Account::bank, toId, QStringLiteral("deposit"), *amount,
             description.isEmpty() ? QStringLiteral("انتقال از ") + nameOf(*from) : description);
        return done(QStringLiteral("انتقال انجام شد"));
    }));

    // From a cash box into a bank account.
    server.route("POST", QStringLiteral("/cashregister/deposit-to-bank"), guarded([=, this](const StandinRequest& request) {
        const QJsonObject body = request.json();
        const std::optional<double> amount = positiveAmount(body);
        if (!amount)
            return refused(kBadAmount);
        // This route spells the key "cash_register_id", while the customer routes below read
        // "cashregister_id"; the two are not interchangeable.
        const QString cashId = textOf(body, "cash_register_id");
        const QString bankId = textOf(body, "bank_id");
        const std::optional<QJsonObject> cash = account(Account::cashBox, cashId);
        const std::optional<QJsonObject> bank = account(Account::bank, bankId);
        if (!cash || !bank)
            return StandinReply::failure(404, QStringLiteral("صندوق یا حساب بانکی پیدا نشد"));
        if (*amount > balanceOf(*cash))
            return refused(QStringLiteral("موجودی صندوق برای این مبلغ کافی نیست"));
        const QString description = textOf(body, "description");
        move(Account::cashBox, cashId, QStringLiteral("withdrawal"), *amount,
             description.isEmpty() ? QStringLiteral("واریز به ") + nameOf(*bank) : description);
        move(Account::bank, bankId, QStringLiteral("deposit"), *amount,
             description.isEmpty() ? QStringLiteral("واریز از ") + nameOf(*cash) : description);
        return done(QStringLiteral("واریز انجام شد"));
    }));

    // Out of one account.
    for (Account kind : {Account::bank, Account::cashBox}) {
        const QString path = collectionPath(kind) + QStringLiteral("/withdraw");
        // `key` can be captured as a bare pointer by the handler, which runs long after this loop,
        // because it points to a string literal that lives as long as the program.
        const char* key = kind == Account::bank ? "bank_id" : "cash_register_id";
        server.route("POST", path, guarded([=, this](const StandinRequest& request) {
            const QJsonObject body = request.json();
            const std::optional<double> amount = positiveAmount(body);
            if (!amount)
                return refused(kBadAmount);
            const QString id = textOf(body, key);
            const std::optional<QJsonObject> record = account(kind, id);
            if (!record)
                return StandinReply::failure(404, QStringLiteral("حساب پیدا نشد"));
            if (*amount > balanceOf(*record))
                return refused(kNotEnough);
            const QString description = textOf(body, "description");
            move(kind, id, QStringLiteral("withdrawal"), *amount,
                 description.isEmpty() ? QStringLiteral("برداشت") : description);
            return done(QStringLiteral("برداشت انجام شد"));
        }));
    }

    // A payment to a customer ("pay": out of the account, the customer's
    // balance goes up) or a receipt from one ("receive": into the account,
    // the balance goes down).
    for (const bool pay : {true, false}) {
        const QString pattern = QStringLiteral("/customer/([^/]+)/") + (pay ? QStringLiteral("pay") : QStringLiteral("receive"));
        server.route("POST", pattern, guarded([=, this](const StandinRequest& request) {
            const QString customerId = request.captures.value(0);
            StandinCollection& customers = m_server->resources().collection(QStringLiteral("/customer"));
            std::optional<QJsonObject> customer = customers.find(customerId);
            if (!customer)
                return StandinReply::failure(404, QStringLiteral("مشتری پیدا نشد"));
            const QJsonObject body = request.json();
            const std::optional<double> amount = positiveAmount(body);
            if (!amount)
                return refused(kBadAmount);
            const QString method = textOf(body, "payment_method");
            // Has to come before the kind is chosen, because the next step treats everything but
            // "bank" as a cash box.
            if (method != QLatin1String("cash") && method != QLatin1String("bank"))
                return refused(QStringLiteral("روش پرداخت معتبر نیست"));
            const Account kind = method == QLatin1String("bank") ? Account::bank : Account::cashBox;
            const QString accountId = textOf(body, kind == Account::bank ? "bank_id" : "cashregister_id");
            const std::optional<QJsonObject> record = account(kind, accountId);
            if (!record)
                return StandinReply::failure(404, kind == Account::bank ? QStringLiteral("حساب بانکی پیدا نشد")
                                                                        : QStringLiteral("صندوق پیدا نشد"));
            if (pay && *amount > balanceOf(*record))
                return refused(kNotEnough);
            const QString description = textOf(body, "description");
            const QString customerName = nameOf(*customer);
            move(kind, accountId, pay ? QStringLiteral("withdrawal") : QStringLiteral("deposit"), *amount,
                 description.isEmpty() ? (pay ? QStringLiteral("پرداخت به ") : QStringLiteral("دریافت از ")) + customerName
                                       : description);
            // With a balance of 100,000, paying 30,000 makes it 130,000 and receiving 30,000 makes
            // it 70,000. There is no lower limit, so receipts can take a customer below 0.
            const double balance = customer->value(QLatin1String("balance")).toDouble();
            customer->insert(QStringLiteral("balance"), pay ? balance + *amount : balance - *amount);
            customers.replace(*customer);
            // The action is seen from the customer's side, so it is the opposite of the row in the
            // account's history: paying is a "withdrawal" there and a "deposit" here. The "type"
            // filter of the payments route compares with this value.
            QJsonObject payment{{QStringLiteral("_id"), StandinCollection::newId()},
                                {QStringLiteral("action"), pay ? QStringLiteral("deposit") : QStringLiteral("withdrawal")},
                                {QStringLiteral("amount"), *amount},
                                {QStringLiteral("payment_method"), method},
                                {QStringLiteral("created_at"),
                                 QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
            // Only a typed description is kept; the default text built above goes to the account's
            // history alone.
            if (!description.isEmpty())
                payment.insert(QStringLiteral("description"), description);
            // New entries go at the end, which both readers count on when they turn the list
            // round. The first payment of a customer creates the list.
            m_customerPayments[customerId].append(payment);
            return done(pay ? QStringLiteral("پرداخت ثبت شد") : QStringLiteral("دریافت ثبت شد"));
        }));
    }

    // A customer's payments and receipts, newest first, 20 a page, by kind.
    server.route("GET", QStringLiteral("/customer/([^/]+)/payments"), guarded([this](const StandinRequest& request) {
        const QString customerId = request.captures.value(0);
        if (!m_server->resources().collection(QStringLiteral("/customer")).find(customerId))
            return StandinReply::failure(404, QStringLiteral("مشتری پیدا نشد"));
        // A missing, unreadable, zero or negative value falls back to the default, so `page` is at
        // least 1 and `limit` is never 0, which the division for "pages" needs.
        const auto positive = [&request](const char* name, int fallback) {
            bool ok = false;
            const int value = request.queryValue(QLatin1String(name)).value_or(QString()).trimmed().toInt(&ok);
            return ok && value > 0 ? value : fallback;
        };
        const int page = positive("page", 1);
        const int limit = positive("limit", 20);
        const std::optional<QString> type = request.queryValue(QStringLiteral("type"));
        QList<QJsonObject> selected;
        const QList<QJsonObject> all = m_customerPayments.value(customerId);
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (!type || type->isEmpty() || it->value(QLatin1String("action")).toString() == *type)
                selected.append(*it);
        const int total = int(selected.size());
        QJsonArray data;
        // With 45 entries and 20 a page, page 3 runs from 40 to 44 and gives 5 rows; page 4 would
        // start at 60 and gives an empty list, not an error.
        for (int i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
            data.append(selected[i]);
        // The division rounds up: (45 + 19) / 20 is 3. An empty list still reports 1 page, since
        // (0 + 19) / 20 is 0 and the maximum lifts it. The total counts only entries that passed
        // the type filter.
        const QJsonObject meta{{QStringLiteral("page"), page},
                               {QStringLiteral("limit"), limit},
                               {QStringLiteral("total"), total},
                               {QStringLiteral("pages"), std::max(1, (total + limit - 1) / limit)}};
        return StandinReply::json(QJsonObject{
            {QStringLiteral("success"), true}, {QStringLiteral("data"), data}, {QStringLiteral("meta"), meta}});
    }));
}

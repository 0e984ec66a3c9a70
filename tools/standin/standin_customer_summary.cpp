/*
 * Answers one GET route by walking all stored invoices and keeping those of the requested
 * customer. Each match is added to the answer's list, and its amounts go into the running totals
 * unless it is canceled. Nothing is cached or written, so the module needs no state of its own and
 * its handler captures only the server.
 */
#include "tools/standin/standin_customer_summary.h"

#include "tools/standin/standin_resources.h"

#include <QJsonArray>

namespace {

// The reference may be a plain id or an embedded customer object with "_id"; both give the id. A
// missing reference gives an empty string, which matches no request because the route needs at
// least one character.
QString customerIdOf(const QJsonObject& invoice)
{
    const QJsonValue customer = invoice.value(QLatin1String("customer_id"));
    return customer.isObject() ? customer.toObject().value(QLatin1String("_id")).toString() : customer.toString();
}

} // namespace

void StandinCustomerSummary::install(StandinServer& server)
{
    server.route("GET", QStringLiteral("/customer/([^/]+)/summary"), [&server](const StandinRequest& request) {
        const QString id = request.captures.value(0);
        const std::optional<QJsonObject> customer =
            server.resources().collection(QStringLiteral("/customer")).find(id);
        // Tells an unknown customer apart from one without invoices, who gets zero totals and an
        // empty list.
        if (!customer)
            return StandinReply::failure(404, QStringLiteral("مشتری پیدا نشد"));
        QJsonArray invoices;
        double sold = 0;
        double paid = 0;
        for (const QJsonObject& invoice : server.resources().collection(QStringLiteral("/invoice")).records()) {
            if (customerIdOf(invoice) != id)
                continue;
            const QString status = invoice.value(QLatin1String("payment_status")).toString();
            // A canceled invoice stays in the list but not in the totals. With one invoice of 500,
            // 200 of it paid, and a canceled one of 300, sold is 500, paid 200 and the balance
            // 300.
            if (status != QLatin1String("canceled")) {
                sold += invoice.value(QLatin1String("total")).toDouble();
                paid += invoice.value(QLatin1String("paid_amount")).toDouble();
            }
            QJsonArray items;
            for (const QJsonValue& value : invoice.value(QLatin1String("items")).toArray()) {
                const QJsonObject line = value.toObject();
                const QJsonValue product = line.value(QLatin1String("product_id"));
                // As with the customer, the product may be embedded or a plain id.
                const QString productId = product.isObject() ? product.toObject().value(QLatin1String("_id")).toString()
                                                             : product.toString();
                QString name = line.value(QLatin1String("name")).toString();
                // The name saved on the line wins; the embedded product's name is only a fallback,
                // and with a plain id the name stays empty.
                if (name.isEmpty() && product.isObject())
                    name = product.toObject().value(QLatin1String("name")).toString();
                const double quantity = line.value(QLatin1String("quantity")).toDouble();
                const double price = line.value(QLatin1String("price")).toDouble();
                // The line total is worked out here, so 3 at 40 gives 120, while the invoice total
                // below is passed on as stored. The two need not add up.
                items.append(QJsonObject{{QStringLiteral("product_name"), name},
                                         {QStringLiteral("product_id"), productId},
                                         {QStringLiteral("quantity"), quantity},
                                         {QStringLiteral("price"), price},
                                         {QStringLiteral("total"), quantity * price}});
            }
            // Fields copied straight from the invoice are left out of the answer when the invoice
            // lacks them, because QJsonObject drops undefined values.
            invoices.append(QJsonObject{{QStringLiteral("invoice_number"), invoice.value(QLatin1String("invoice_number"))},
                                        {QStringLiteral("date"), invoice.value(QLatin1String("created_at"))},
                                        {QStringLiteral("total"), invoice.value(QLatin1String("total"))},
                                        {QStringLiteral("payment_status"), status},
                                        {QStringLiteral("items"), items}});
        }
        QString name = customer->value(QLatin1String("name")).toString();
        const QString last = customer->value(QLatin1String("lastname")).toString();
        // The space is added only with a last name; trimmed() below removes it again when the
        // first name is empty.
        if (!last.isEmpty())
            name += u' ' + last;
        const QJsonObject data{
            {QStringLiteral("customer"), QJsonObject{{QStringLiteral("name"), name.trimmed()},
                                                     {QStringLiteral("phone"), customer->value(QLatin1String("phone"))}}},
            {QStringLiteral("totalWithdrawal"), sold},
            {QStringLiteral("totalDeposit"), paid},
            {QStringLiteral("balance"), sold - paid},
            {QStringLiteral("invoices"), invoices}};
        return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
    });
}

/*
 * Answers the owner's report and dashboard requests with figures worked out afresh from the
 * records in the resource collections; nothing is cached between requests. install() builds a few
 * shared lambdas, for the access check, the purchase cost and the selection of live expenses and
 * sales, and the route handlers copy the ones they need. A handler first runs the access check,
 * then goes through the selected records, adds up per month, status or product, and wraps the
 * result in the success envelope. The handlers keep a reference to the server's resources, so
 * these must live as long as the routes.
 */
#include "tools/standin/standin_reports.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_resources.h"

#include <QCalendar>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

// Wraps the pointer without copying the text, so the name must outlive the result; the string
// literals passed here do.
QLatin1String key(const char* name)
{
    return QLatin1String(name);
}

// Reads an amount stored as a JSON number or as numeric text ("1500" gives 1500). A missing field,
// null or other text counts as 0, so a sum carries on over incomplete records; a caller that needs
// another default checks contains() first.
double number(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(key(name));
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double parsed = value.toString().toDouble(&ok);
    return ok ? parsed : 0;
}

// Matches the one-l spelling used for invoices. Expenses are cancelled with "cancelled", so this
// test does not fit them.
bool cancelled(const QJsonObject& invoice)
{
    return invoice.value(key("payment_status")).toString() == QLatin1String("canceled");
}

// The Jalali year and month of a stored instant, in local time.
std::pair<int, int> jalaliMonthOf(const QJsonValue& value)
{
    // Converting to local time before taking the day decides the month at its edges:
    // 2024-03-19T21:00Z is 00:30 on 20 March at UTC+03:30, the first day of 1403, while the UTC
    // day still belongs to month 12 of 1402.
    const QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    const QCalendar::YearMonthDay parts = QCalendar(QCalendar::System::Jalali).partsFromDate(at.toLocalTime().date());
    return {parts.year, parts.month};
}

// The list filter of the monthly reports: the lists' own "from_date"/"to_date".
QList<std::pair<QString, QString>> periodFilter(const StandinRequest& request)
{
    // Only the bounds that were sent are passed on, under the names StandinCollection::select()
    // understands; with neither, the query stays empty and no date limit applies.
    QList<std::pair<QString, QString>> query;
    if (auto from = request.queryValue(QStringLiteral("fromDate")))
        query.append({QStringLiteral("from_date"), *from});
    if (auto to = request.queryValue(QStringLiteral("toDate")))
        query.append({QStringLiteral("to_date"), *to});
    return query;
}

// Money is whole tomans here.
double toman(double value)
{
    // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
    // -3.
    return std::round(value);
}

StandinReply answer(const QJsonValue& data)
{
    return StandinReply::json(200, QJsonObject{{key("success"), true}, {key("data"), data}});
}

} // namespace

// Registers the routes. Handlers capture the lambdas below by value, because install()'s locals
// are gone by the time a request arrives.
void StandinReports::install(StandinServer& server)
{
    m_server = &server;
    StandinResources& resources = server.resources();

    // The owner only.
    const auto allowed = [&server](const StandinRequest& request) -> std::optional<StandinReply> {
        // A null account is answered before isStaff is read. An empty optional means the handler
        // may go on; anything else is the reply it must return at once.
        const StandinAccount* account = server.auth().authenticate(request);
        if (!account)
            return StandinAuth::unauthorized();
        if (account->isStaff)
            return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
        return std::nullopt;
    };

    // Purchase cost of an invoice's lines, from the catalogue's buy prices
    // (per smallest unit).
    const auto costOf = [&resources](const QJsonObject& invoice) {
        // Adds quantity × unit factor × buy price per line and rounds once at the end: 2 boxes of
        // 12 at a buy price of 1000 cost 2 × 12 × 1000 = 24000.
        StandinCollection& products = resources.collection(QStringLiteral("/product"));
        double cost = 0;
        for (const QJsonValue& item : invoice.value(key("items")).toArray()) {
            const QJsonObject line = item.toObject();
            const QJsonValue ref = line.value(key("product_id"));
            // The reference may be a bare id or an embedded product object, which then carries the
            // id under "_id".
            const QString id = ref.isObject() ? ref.toObject().value(key("_id")).toString() : ref.toString();
            const std::optional<QJsonObject> product = products.find(id);
            // A line whose product is not in the catalogue adds no cost, so its whole amount
            // counts as profit.
            if (!product)
                continue;
            // The contains() test matters: number() would read an absent factor as 0 and wipe out
            // the line's cost, whereas a line without a factor is already in smallest units.
            const double factor = line.contains(key("unit_factor")) ? number(line, "unit_factor") : 1.0;
            cost += number(line, "quantity") * factor * number(*product, "buy_price");
        }
        return toman(cost);
    };
    const auto activeExpenses = [&resources](const QList<std::pair<QString, QString>>& filter) {
        QList<QJsonObject> rows = resources.collection(QStringLiteral("/expense")).select(filter);
        // Keeps only the exact status "active", so an expense without a status is left out as
        // well.
        rows.removeIf([](const QJsonObject& e) { return e.value(key("status")).toString() != QLatin1String("active"); });
        return rows;
    };
    const auto sales = [&resources](const QList<std::pair<QString, QString>>& filter) {
        QList<QJsonObject> rows = resources.collection(QStringLiteral("/invoice")).select(filter);
        rows.removeIf(cancelled);
        return rows;
    };

    server.route("GET", QStringLiteral("/report/monthly-sales"),
                 [allowed, costOf, activeExpenses, sales](const StandinRequest& request) {
        if (auto refused = allowed(request))
            return *refused;
        const auto filter = periodFilter(request);
        struct Month {
            double sales = 0, profit = 0, expense = 0;
            int invoices = 0;
        };
        // A QMap keyed by (year, month) iterates in ascending key order, which puts the periods in
        // time order without a separate sort.
        QMap<std::pair<int, int>, Month> months;
        double totalSales = 0, totalProfit = 0, totalExpense = 0;
        int count = 0;
        for (const QJsonObject& invoice : sales(filter)) {
            // Each total is rounded before it is added, so the monthly sums and the summary are
            // built from the same whole amounts and agree.
            const double total = toman(number(invoice, "total"));
            const double profit = total - costOf(invoice);
            // operator[] creates a zeroed month on first use. The expense loop below writes into
            // the same map, so sales and expenses of a month meet in one entry.
            Month& m = months[jalaliMonthOf(invoice.value(key("created_at")))];
            m.sales += total;
            m.profit += profit;
            m.invoices += 1;
            totalSales += total;
            totalProfit += profit;
            ++count;
        }
        for (const QJsonObject& expense : activeExpenses(filter)) {
            const double amount = toman(number(expense, "amount"));
            months[jalaliMonthOf(expense.value(key("date")))].expense += amount;
            totalExpense += amount;
        }
        QJsonArray byPeriod;
        for (auto it = months.cbegin(); it != months.cend(); ++it) {
            // The summary still includes the expenses of a skipped month, so the "totalExpense"
            // values of the points can add up to less than the summary's.
            if (it->invoices == 0)
                continue; // a month of expenses alone has no sales point
            byPeriod.append(QJsonObject{{key("year"), it.key().first},
                                        {key("month"), it.key().second},
                                        {key("totalSales"), it->sales},
                                        {key("totalProfit"), it->profit},
                                        {key("totalExpense"), it->expense},
                                        {key("netProfit"), it->profit - it->expense},
                                        {key("invoiceCount"), it->invoices}});
        }
        const QJsonObject summary{{key("totalInvoices"), count},
                                  {key("totalSales"), totalSales},
                                  {key("totalProfit"), totalProfit},
                                  {key("totalExpense"), totalExpense},
                                  {key("netProfit"), totalProfit - totalExpense}};
        return answer(QJsonObject{{key("summary"), summary}, {key("byPeriod"), byPeriod}});
    });

    server.route("GET", QStringLiteral("/report/expense-monthly"), [allowed, activeExpenses](const StandinRequest& request) {
        if (auto refused = allowed(request))
            return *refused;
        // Here one expense is enough for a month to appear, and "months" in the summary counts the
        // months that have any, not the length of the period asked for.
        QMap<std::pair<int, int>, double> months;
        double total = 0;
        for (const QJsonObject& expense : activeExpenses(periodFilter(request))) {
            const double amount = toman(number(expense, "amount"));
            months[jalaliMonthOf(expense.value(key("date")))] += amount;
            total += amount;
        }
        QJsonArray byPeriod;
        for (auto it = months.cbegin(); it != months.cend(); ++it)
            byPeriod.append(QJsonObject{{key("year"), it.key().first}, {key("month"), it.key().second},
                                        {key("totalExpense"), it.value()}});
        const QJsonObject summary{{key("totalExpense"), total}, {key("months"), int(months.size())}};
        return answer(QJsonObject{{key("summary"), summary}, {key("byPeriod"), byPeriod}});
    });

    server.route("GET", QStringLiteral("/report/payment-status"), [allowed, costOf, &resources](const StandinRequest& request) {
        if (auto refused = allowed(request))
            return *refused;
        struct Status {
            int count = 0;
            double sales = 0, profit = 0;
        };
        // QHash has no dependable order, so this list remembers the statuses as they first appear
        // and fixes the order of the answer.
        QList<QString> order;
        QHash<QString, Status> statuses;
        // Reads records() rather than the sales lambda, so cancelled invoices form a group of
        // their own here.
        for (const QJsonObject& invoice : resources.collection(QStringLiteral("/invoice")).records()) {
            const QString status = invoice.value(key("payment_status")).toString();
            if (!statuses.contains(status))
                order.append(status);
            Status& s = statuses[status];
            const double total = toman(number(invoice, "total"));
            s.count += 1;
            s.sales += total;
            s.profit += total - costOf(invoice);
        }
        QJsonArray data;
        for (const QString& status : order)
            data.append(QJsonObject{{key("status"), status},
                                    {key("count"), statuses[status].count},
                                    {key("totalSales"), statuses[status].sales},
                                    {key("totalProfit"), statuses[status].profit}});
        return answer(data);
    });

    server.route("GET", QStringLiteral("/report/top-products"), [allowed, sales, &resources](const StandinRequest& request) {
        if (auto refused = allowed(request))
            return *refused;
        bool ok = false;
        // A missing limit becomes an empty text, which toInt() rejects, so it takes the same
        // fallback as a word, zero or a negative number.
        int limit = request.queryValue(QStringLiteral("limit")).value_or(QString()).toInt(&ok);
        if (!ok || limit <= 0)
            limit = 5;
        struct Product {
            QString id, name;
            double quantity = 0, sales = 0, profit = 0;
        };
        QList<Product> products;
        StandinCollection& catalogue = resources.collection(QStringLiteral("/product"));
        for (const QJsonObject& invoice : sales({})) {
            for (const QJsonValue& item : invoice.value(key("items")).toArray()) {
                const QJsonObject line = item.toObject();
                const QJsonValue ref = line.value(key("product_id"));
                const QString id = ref.isObject() ? ref.toObject().value(key("_id")).toString() : ref.toString();
                auto found = std::find_if(products.begin(), products.end(), [&id](const Product& p) { return p.id == id; });
                if (found == products.end()) {
                    products.append({id, line.value(key("name")).toString(), 0, 0, 0});
                    // append() may move the list's storage and invalidate iterators, so the new
                    // entry is looked up again from the end.
                    found = products.end() - 1;
                }
                const double quantity = number(line, "quantity");
                const double factor = line.contains(key("unit_factor")) ? number(line, "unit_factor") : 1.0;
                // Works from the line's own price, not the invoice's total. The factor enters only
                // the cost: 2 boxes of 12 sold at 15000 each with a buy price of 1000 give sales
                // of 30000, cost of 24000 and profit of 6000, and add 2 to the quantity.
                const double amount = quantity * number(line, "price");
                const std::optional<QJsonObject> product = catalogue.find(id);
                const double cost = product ? quantity * factor * number(*product, "buy_price") : 0;
                found->quantity += quantity;
                found->sales += amount;
                found->profit += amount - cost;
            }
        }
        // Products with equal sales keep the order in which they were first met. The sums are
        // still unrounded here; rounding happens as the rows are written out.
        std::stable_sort(products.begin(), products.end(),
                         [](const Product& a, const Product& b) { return a.sales > b.sales; });
        QJsonArray data;
        for (qsizetype i = 0; i < std::min<qsizetype>(limit, products.size()); ++i)
            data.append(QJsonObject{{key("product_id"), products[i].id},
                                    {key("name"), products[i].name},
                                    {key("quantitySold"), toman(products[i].quantity)},
                                    {key("totalSales"), toman(products[i].sales)},
                                    {key("totalProfit"), toman(products[i].profit)}});
        return answer(data);
    });

    server.route("GET", QStringLiteral("/report/open-invoices"), [allowed, sales](const StandinRequest& request) {
        if (auto refused = allowed(request))
            return *refused;
        QList<QString> order;
        QHash<QString, std::pair<int, double>> statuses;
        for (const QJsonObject& invoice : sales({})) {
            // Rounding comes before the test, so a remainder of 0.4 becomes 0 and the invoice
            // counts as settled.
            const double left = toman(number(invoice, "remaining_amount"));
            if (left <= 0)
                continue;
            const QString status = invoice.value(key("payment_status")).toString();
            if (!statuses.contains(status))
                order.append(status);
            statuses[status].first += 1;
            statuses[status].second += left;
        }
        QJsonArray data;
        for (const QString& status : order)
            data.append(QJsonObject{{key("status"), status},
                                    {key("count"), statuses[status].first},
                                    {key("totalAmount"), statuses[status].second}});
        return answer(data);
    });

    // The owner's summary over the stored accounts, customers, invoices and
    // expenses; "monthly_profit" is that of the current Jalali month.
    server.route("GET", QStringLiteral("/dashboard/menus"), [allowed, costOf, activeExpenses, sales, &resources](const StandinRequest& request) {
        if (auto refused = allowed(request))
            return *refused;
        const auto sum = [&resources](const char* path) {
            double total = 0;
            for (const QJsonObject& account : resources.collection(QLatin1String(path)).records())
                total += number(account, "final_balance");
            return toman(total);
        };
        const auto tally = [](int count, double total) {
            return QJsonObject{{key("count"), count}, {key("total"), toman(total)}};
        };
        int debtors = 0, creditors = 0;
        double owed = 0, owing = 0;
        for (const QJsonObject& customer : resources.collection(QStringLiteral("/customer")).records()) {
            // A positive balance is money the customer owes; a negative one is owed to the
            // customer and is subtracted to add its size, so -500 raises owing by 500. A zero
            // balance enters neither group.
            const double balance = number(customer, "balance");
            if (balance > 0) {
                ++debtors;
                owed += balance;
            } else if (balance < 0) {
                ++creditors;
                owing -= balance;
            }
        }
        int open = 0, partial = 0;
        double openTotal = 0, partialTotal = 0;
        for (const QJsonObject& invoice : sales({})) {
            const QString status = invoice.value(key("payment_status")).toString();
            // Only these two statuses are tallied; an invoice with another status is passed over
            // even if it has a remaining amount.
            if (status == QLatin1String("pending")) {
                ++open;
                openTotal += number(invoice, "remaining_amount");
            } else if (status == QLatin1String("partial")) {
                ++partial;
                partialTotal += number(invoice, "remaining_amount");
            }
        }
        // Uses the same rounding and cost rule as the monthly sales report, so both give the same
        // profit for the same days. An empty filter covers the whole stored history.
        const auto profitOver = [&](const QList<std::pair<QString, QString>>& filter) {
            double profit = 0;
            for (const QJsonObject& invoice : sales(filter))
                profit += toman(number(invoice, "total")) - costOf(invoice);
            double expense = 0;
            for (const QJsonObject& e : activeExpenses(filter))
                expense += toman(number(e, "amount"));
            return QJsonObject{{key("total_profit"), profit}, {key("total_expense"), expense}, {key("net_profit"), profit - expense}};
        };
        const QCalendar jalali(QCalendar::System::Jalali);
        const QDate today = QDate::currentDate();
        const QCalendar::YearMonthDay parts = jalali.partsFromDate(today);
        // The bounds are real days written as Gregorian ISO text, the form select() parses, and
        // both ends are included: month 1 of 1403 becomes 2024-03-20 to 2024-04-19.
        const QDate first(parts.year, parts.month, 1, jalali);
        const QDate last(parts.year, parts.month, jalali.daysInMonth(parts.month, parts.year), jalali);
        const QList<std::pair<QString, QString>> month{{QStringLiteral("from_date"), first.toString(Qt::ISODate)},
                                                       {QStringLiteral("to_date"), last.toString(Qt::ISODate)}};
        const QJsonObject data{
            {key("totals"), QJsonObject{{key("bank_total"), sum("/bank")}, {key("cash_total"), sum("/cashregister")}}},
            {key("customers"), QJsonObject{{key("debtors"), tally(debtors, owed)}, {key("creditors"), tally(creditors, owing)}}},
            {key("invoices"), QJsonObject{{key("open"), tally(open, openTotal)}, {key("partial"), tally(partial, partialTotal)}}},
            {key("profit"), profitOver({})},
            {key("monthly_profit"), profitOver(month)}};
        return answer(data);
    });
}

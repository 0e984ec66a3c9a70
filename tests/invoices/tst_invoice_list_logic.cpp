// What the sales invoice list decides without a screen: the page's sort, the
// issuer names and options, the filters' options, the status cell, and the
// row actions a user gets on an invoice of each status.
#include "core/session/current_user.h"
#include "invoices/invoice_list_logic.h"
#include "invoices/invoice_texts.h"
#include "tests/support/test_main.h"

#include <QtTest>

namespace T = InvoiceTexts;

// Lets a list of actions be a test column, as rowActions_data and its QTEST need. It must stay at
// global scope, before its first use.
Q_DECLARE_METATYPE(QList<InvoiceAction>)

namespace {

// The number also serves as the id. The default creation time is fixed, so invoices that don't
// pass one are equal on it and the tests don't depend on the clock.
SalesInvoice invoice(const QString& number, std::optional<QString> customer, qint64 total, const QString& status,
                     const QDateTime& created = QDateTime(QDate(2024, 6, 1), QTime(10, 0), Qt::UTC))
{
    SalesInvoice i;
    i.id = number;
    i.invoiceNumber = number;
    i.customerName = std::move(customer);
    i.total = Decimal::fromInteger(total);
    i.paymentStatus = status;
    i.createdAt = created;
    return i;
}

// Reduces a page to its invoice numbers, so that an order can be compared, and read in a failure
// message, as a plain list of strings.
QStringList numbers(const QList<SalesInvoice>& list)
{
    QStringList out;
    for (const SalesInvoice& i : list)
        out.append(i.invoiceNumber);
    return out;
}

// The permissions stay empty on purpose of the checks below: an owner's rights come from not being
// staff, not from keys.
CurrentUser owner()
{
    CurrentUser u;
    u.isStaff = false;
    u.id = QStringLiteral("owner-1");
    return u;
}

// Gives a staff member exactly these permission keys. Both iterators must come from the same list,
// which the by-value parameter provides.
CurrentUser staffWith(QStringList keys)
{
    CurrentUser u;
    u.isStaff = true;
    u.id = QStringLiteral("staff-9");
    u.permissions = QSet<QString>(keys.cbegin(), keys.cend());
    return u;
}

} // namespace

// Slots ending in "_data" supply the rows for the slot of the same name, and QTEST compares a
// result with the named column of the current row.
class InvoiceListLogicTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The header clicks of the grid: "مبلغ کل" twice gives descending totals;
    // then "مشتری" ascending names with the walk-in sales (no name) first;
    // equal keys keep the server's order.
    void sortsThePage()
    {
        // The page is out of order and holds ties: two totals of 500, two equal names and two
        // "pending". They show whether the sort keeps the incoming order for equal keys.
        const QList<SalesInvoice> page{invoice("A-3", QStringLiteral("زهرا"), 500, "pending"),
                                       invoice("A-1", std::nullopt, 900, "paid"),
                                       invoice("A-2", QStringLiteral("بهرام"), 500, "partial"),
                                       invoice("A-4", QStringLiteral("بهرام"), 100, "pending")};
        InvoiceSort sort;
        // A fresh InvoiceSort has no column chosen, so the page comes back as the server sent it.
        QCOMPARE(numbers(sortedInvoices(page, sort)), (QStringList{"A-3", "A-1", "A-2", "A-4"}));
        sort.toggleSortColumn(QStringLiteral("total"));
        QCOMPARE(numbers(sortedInvoices(page, sort)), (QStringList{"A-4", "A-3", "A-2", "A-1"}));
        sort.toggleSortColumn(QStringLiteral("total"));
        QVERIFY(!sort.ascending);
        // The direction flips, but A-3 still precedes A-2 at 500. Reversing the ascending list
        // would swap them, so descending needs its own stable comparison.
        QCOMPARE(numbers(sortedInvoices(page, sort)), (QStringList{"A-1", "A-3", "A-2", "A-4"}));
        sort.toggleSortColumn(QStringLiteral("customerName"));
        // Choosing another column starts ascending again, even though the previous one was left
        // descending.
        QVERIFY(sort.ascending);
        QCOMPARE(numbers(sortedInvoices(page, sort)), (QStringList{"A-1", "A-2", "A-4", "A-3"}));
        sort.toggleSortColumn(QStringLiteral("invoiceNumber"));
        QCOMPARE(numbers(sortedInvoices(page, sort)), (QStringList{"A-1", "A-2", "A-3", "A-4"}));
        sort.toggleSortColumn(QStringLiteral("paymentStatus"));
        // This is the alphabetical order of the status codes: paid, partial, then the two pending
        // ones as they came.
        QCOMPARE(numbers(sortedInvoices(page, sort)), (QStringList{"A-1", "A-2", "A-3", "A-4"}));
        // An unknown key leaves the server's order.
        sort.toggleSortColumn(QStringLiteral("somethingElse"));
        QCOMPARE(numbers(sortedInvoices(page, sort)), (QStringList{"A-3", "A-1", "A-2", "A-4"}));
    }

    void sortsByCreationTime()
    {
        // B-1 and B-3 fall on the same day, 60 seconds apart. Comparing dates alone would leave
        // B-1 ahead of B-3.
        const QDateTime base(QDate(2025, 3, 20), QTime(23, 30), Qt::UTC);
        const QList<SalesInvoice> page{invoice("B-1", {}, 1, "paid", base.addSecs(60)),
                                       invoice("B-2", {}, 1, "paid", base.addDays(-1)),
                                       invoice("B-3", {}, 1, "paid", base)};
        InvoiceSort sort;
        sort.toggleSortColumn(QStringLiteral("createdAt"));
        QCOMPARE(numbers(sortedInvoices(page, sort)), (QStringList{"B-2", "B-3", "B-1"}));
    }

    void issuerNames_data()
    {
        QTest::addColumn<bool>("viewerIsStaff");
        QTest::addColumn<QString>("createdBy");
        QTest::addColumn<QString>("createdByName");
        QTest::addColumn<QString>("cell");
        QTest::newRow("own invoice") << false << "owner-1" << "" << T::myself;
        // An empty cell here means the invoice has no issuer id, which counts as the user's own.
        QTest::newRow("no issuer") << false << "" << "" << T::myself;
        // The current staff list wins over the name stored on the invoice, so a renamed person
        // shows under the new name.
        QTest::newRow("listed staff member") << false << "s-1" << "نام قدیمی" << "مریم احمدی";
        QTest::newRow("unlisted, with a name") << false << "s-7" << "رضا" << "رضا";
        // With neither a list entry nor a stored name, a general "staff member" text fills the
        // cell.
        QTest::newRow("unlisted, without a name") << false << "s-7" << "" << T::staffMember;
        // A staff viewer gets "myself" although s-1 is not the viewer's id and is in the staff
        // list: for staff the lookup is skipped.
        QTest::newRow("staff viewer") << true << "s-1" << "" << T::myself;
    }
    void issuerNames()
    {
        QFETCH(bool, viewerIsStaff);
        QFETCH(QString, createdBy);
        QFETCH(QString, createdByName);
        CurrentUser user = owner();
        user.isStaff = viewerIsStaff;
        SalesInvoice i = invoice("C-1", {}, 1, "pending");
        // Empty cells leave the optionals unset, instead of storing empty strings in them.
        if (!createdBy.isEmpty())
            i.createdById = createdBy;
        if (!createdByName.isEmpty())
            i.createdByName = createdByName;
        const QList<IssuerStaff> staff{{"s-1", "مریم احمدی", true}, {"s-2", "09120000002", false}};
        QTEST(issuerCellText(i, user, staff), "cell");
    }

    // The issuer filter: "همه", "خودم", then the staff; shown only for an
    // owner with an id and staff; an unknown "created_by" shows "همه".
    void issuerFilter()
    {
        const QList<IssuerStaff> staff{{"s-1", "مریم احمدی", true}, {"s-2", "09120000002", false}};
        const QList<FilterOption> options = issuerOptions(owner(), staff);
        // The first option has an empty value, meaning no filter. The owner's entry carries the
        // owner's own id, and a staff member whose flag is false gets a suffix on the label while
        // the id stays plain.
        QCOMPARE(options, (QList<FilterOption>{{T::all, ""}, {T::myself, "owner-1"}, {"مریم احمدی", "s-1"},
                                               {"09120000002 (غیرفعال)", "s-2"}}));
        QCOMPARE(shownOption(options, QStringLiteral("s-2")), QStringLiteral("s-2"));
        // An id that no option has selects the empty value, so the box shows the first option
        // instead of nothing.
        QCOMPARE(shownOption(options, QStringLiteral("s-99")), QString());
        QCOMPARE(shownOption(options, std::nullopt), QString());
        QVERIFY(showIssuer(owner(), staff));
        // Without staff the owner is the sole possible issuer, so the column and filter would tell
        // nothing.
        QVERIFY(!showIssuer(owner(), {}));
        QVERIFY(!showIssuer(staffWith({}), staff));
        CurrentUser noId = owner();
        // The owner's option uses the id as its value, so without an id it could not be built.
        noId.id.reset();
        QVERIFY(!showIssuer(noId, staff));
    }

    void filterOptions()
    {
        QCOMPARE(paymentStatusOptions().size(), 5);   // no "overpaid"
        QCOMPARE(paymentStatusOptions().at(2), (FilterOption{"در انتظار", "pending"}));
        QCOMPARE(monthOptions().size(), 13);
        // The month number equals its index, because one entry stands ahead of the twelve months.
        QCOMPARE(monthOptions().at(12), (FilterOption{"اسفند", "12"}));
        QCOMPARE(dateRangeOptions().size(), 12);
        QCOMPARE(dateRangeOptions().at(3), (FilterOption{"۲ روز قبل", "days_ago_2"}));
        // "none" is a real filter value, for invoices without shipping. It differs from the empty
        // value that stands for no filter.
        QCOMPARE(shippingStatusOptions().at(1), (FilterOption{"بدون ارسال", "none"}));
        QCOMPARE(shippingStatusOptions().at(4), (FilterOption{"در حال آماده‌سازی", "preparing"}));
    }

    void statusCell_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::newRow("paid") << "paid" << T::statusPaid << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("pending") << "pending" << T::statusPending << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("partial") << "partial" << "پرداخت جزئی" << QColor(0x21, 0x96, 0xF3);
        // Codes are matched with their case, so "PAID" gets the same label and colour as a code
        // that is not known at all.
        QTest::newRow("capitals") << "PAID" << T::statusUnknown << QColor(0x9E, 0x9E, 0x9E);
        QTest::newRow("unknown") << "refunded" << T::statusUnknown << QColor(0x9E, 0x9E, 0x9E);
    }
    void statusCell()
    {
        QFETCH(QString, status);
        const auto [label, color] = invoiceStatusLook(status);
        QTEST(label, "label");
        QTEST(color, "color");
    }

    // Which actions a row offers: by the user's permissions (created at
    // all) and by the invoice's status (shown on the row).
    void rowActions_data()
    {
        using A = InvoiceAction;
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("canPay");
        QTest::addColumn<QList<InvoiceAction>>("shown");
        const QStringList all{"invoice.update", "invoice.payment", "invoice.cancel", "invoice.delete"};
        // In the order in which the actions are offered. The lists are compared with their order,
        // so moving an action in the menu changes the expected rows too.
        const QList<A> everything{A::view, A::receipt, A::edit, A::pay, A::cancel, A::remove};
        QTest::newRow("all keys, partial") << all << "partial" << true << everything;
        // A false canPay takes away pay and leaves the other actions as they were.
        QTest::newRow("all keys, pending, nothing to pay into")
            << all << "pending" << false << QList<A>{A::view, A::receipt, A::edit, A::cancel, A::remove};
        // Paid, overpaid and canceled invoices are closed: even with all four keys, what remains
        // is view and receipt.
        QTest::newRow("all keys, paid") << all << "paid" << true << QList<A>{A::view, A::receipt};
        QTest::newRow("all keys, overpaid") << all << "overpaid" << true << QList<A>{A::view, A::receipt};
        QTest::newRow("all keys, canceled") << all << "canceled" << true << QList<A>{A::view, A::receipt};
        // The status is matched exactly here too, so "PAID" does not count as paid and closes
        // nothing.
        QTest::newRow("all keys, PAID in capitals") << all << "PAID" << true << everything;
        // View and receipt need no permission key.
        QTest::newRow("no keys") << QStringList() << "pending" << true << QList<A>{A::view, A::receipt};
        QTest::newRow("pay and delete only")
            << QStringList{"invoice.payment", "invoice.delete"} << "pending" << true
            << QList<A>{A::view, A::receipt, A::pay, A::remove};
    }
    void rowActions()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, status);
        QFETCH(bool, canPay);
        const SalesInvoice i = invoice("D-1", {}, 1, status);
        QList<InvoiceAction> shown;
        // Two filters in turn: the user's permissions decide which actions exist at all, then the
        // invoice's status and canPay decide which of them this row shows.
        for (const InvoiceAction action : offeredInvoiceActions(staffWith(keys))) {
            if (invoiceActionShown(action, i, canPay))
                shown.append(action);
        }
        QTEST(shown, "shown");
    }

    // An owner holds every key; pay needs a bank account or a cash box too.
    void payNeedsAPlace()
    {
        // All six, although the owner's permission set is empty.
        QCOMPARE(offeredInvoiceActions(owner()).size(), 6);
        // One place to pay into is enough, whichever of the two it is.
        QVERIFY(canPayInvoices(owner(), false, true));
        QVERIFY(canPayInvoices(owner(), true, false));
        QVERIFY(!canPayInvoices(owner(), false, false));
        // Having both places does not make up for the missing "invoice.payment" key.
        QVERIFY(!canPayInvoices(staffWith({"invoice.update"}), true, true));
    }
};


ZORVEL_TEST_MAIN(InvoiceListLogicTest)
#include "tst_invoice_list_logic.moc"

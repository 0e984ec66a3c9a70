// The reports panel against the stand-in: a month's reports agree with the
// stand-in's own lists, a new sale shows in this month's report when the tab
// is opened again, an error gives way to the next load, empty lists.
#include "tests/reports/reports_harness.h"
#include "tests/support/test_main.h"

// Every test builds its own ReportsHarness and drives the reports either through the controller or
// through a ReportsPanel. The number handed to settled() rises by one with each load a test
// causes, so adding or removing a load means renumbering the waits after it. The panel tests wait
// on expense-monthly and then read the sales or the lists too, which holds only while those have
// arrived by the time the expenses settle.
class TestReportsScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
private Q_SLOTS:
    // The reports of the current Jalali month add up to what the stand-in's
    // invoice and expense lists hold for that month; the list reports to what
    // the invoice list holds.
    void reportsAgreeWithTheLists()
    {
        ReportsHarness h;
        const JalaliDate today = gregorianToJalali(QDate::currentDate());
        const PeriodChoice month{today.month, {}, {}, {}};
        // An expense in this month, so that the expense report has something to add.
        h.standin().resources().collection(QStringLiteral("/expense")).seed({QJsonObject{
            {QStringLiteral("name"), QStringLiteral("اجاره")}, {QStringLiteral("amount"), 750000},
            {QStringLiteral("status"), QStringLiteral("active")},
            {QStringLiteral("date"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}}});
        await(h.controller().reloadPeriodReports(month, today.year, true));
        // Held by reference, because the payment status and open invoices loaded further down are
        // read through this same object.
        const ReportsState& state = h.controller().state();
        QVERIFY(!state.error);

        const DateSpan span = *jalaliMonthRange(month, today.year, QDate::currentDate());
        // The lists are asked with from_date and to_date, while the report requests carry fromDate
        // and toDate. Both must cover the same span, or the sums below compare different months.
        const QList<std::pair<QString, QString>> period{{QStringLiteral("from_date"), span.first},
                                                        {QStringLiteral("to_date"), span.second}};
        qint64 sales = 0;
        qint64 count = 0;
        for (const QJsonValue& v : h.list(QStringLiteral("/invoice"), period)) {
            const QJsonObject invoice = v.toObject();
            if (invoice.value(QLatin1String("payment_status")).toString() == QLatin1String("canceled"))
                continue;
            // Each total is rounded before it is added, and the order matters: two totals of 10.4
            // give 10 + 10 = 20 here, whereas rounding their sum would give 21. Canceled invoices
            // have been skipped by now, so they enter neither the sum nor the count.
            sales += std::llround(invoice.value(QLatin1String("total")).toDouble());
            ++count;
        }
        qint64 expenses = 0;
        for (const QJsonValue& v : h.list(QStringLiteral("/expense"), period)) {
            if (v.toObject().value(QLatin1String("status")).toString() == QLatin1String("active"))
                expenses += std::llround(v.toObject().value(QLatin1String("amount")).toDouble());
        }
        // Without an invoice in the month the sales checks would only compare zero with zero. The
        // expense bound is "at least", since other active expenses may lie in the same month as
        // the seeded one.
        QVERIFY(count > 0);
        QVERIFY(expenses >= 750000);
        QCOMPARE(state.monthlySales->summary.totalSales, sales);
        QCOMPARE(state.monthlySales->summary.totalInvoices, count);
        QCOMPARE(state.monthlySales->summary.totalExpense, expenses);
        // Net profit is checked against the report's own figures, because the lists read here are
        // not used to work out a profit.
        QCOMPARE(state.monthlySales->summary.netProfit,
                 state.monthlySales->summary.totalProfit - state.monthlySales->summary.totalExpense);
        // A failed QCOMPARE returns from the test, so this size check also guards the [0] in the
        // lines after it.
        QCOMPARE(state.monthlySales->byPeriod.size(), 1);
        QCOMPARE(state.monthlySales->byPeriod[0].month, today.month);
        QCOMPARE(state.monthlySales->byPeriod[0].totalSales, sales);
        QCOMPARE(state.expenseMonthly->totalExpense, expenses);

        // The list reports against the whole invoice list.
        await(h.controller().loadPaymentStatus());
        await(h.controller().loadOpenInvoices());
        // The two tallies follow different rules. counts takes in every invoice, canceled ones
        // too, while owed gets a key only for a status with something left to pay. A remaining
        // amount of 0.4 rounds to 0 and so creates no key, which matters because the number of
        // keys is compared with the number of rows.
        QHash<QString, qint64> counts;
        QHash<QString, qint64> owed;
        const QJsonArray all = h.list(QStringLiteral("/invoice"), {});
        for (const QJsonValue& v : all) {
            const QJsonObject invoice = v.toObject();
            const QString status = invoice.value(QLatin1String("payment_status")).toString();
            counts[status] += 1;
            const qint64 left = std::llround(invoice.value(QLatin1String("remaining_amount")).toDouble());
            if (status != QLatin1String("canceled") && left > 0)
                owed[status] += left;
        }
        qint64 rowsTotal = 0;
        for (const PaymentStatusRow& row : state.paymentStatus) {
            QCOMPARE(row.count, counts.value(row.status));
            rowsTotal += row.count;
        }
        // The loop only checks rows that are present. This sum catches a status that the report
        // left out, since its invoices would then be missing from the total.
        QCOMPARE(rowsTotal, qint64(all.size()));
        // Comparing sizes does the same for the open invoices: a status that is owed but has no
        // row would otherwise pass unnoticed.
        QCOMPARE(state.openInvoices.size(), owed.size());
        for (const OpenInvoicesRow& row : state.openInvoices)
            QCOMPARE(row.totalAmount, owed.value(row.status));
    }


    // A sale made now appears in this month's report when the tab is opened again.
    void newSaleShowsWhenOpenedAgain()
    {
        ReportsHarness h;
        auto* panel = h.show(new ReportsPanel(h.container()));
        QVERIFY(h.settled(QStringLiteral("expense-monthly"), 1));
        // Both figures are copied out before the panel is opened again, as the second load
        // replaces the report they come from.
        const qint64 before = h.controller().state().monthlySales->summary.totalInvoices;
        const qint64 salesBefore = h.controller().state().monthlySales->summary.totalSales;
        h.navigator()->pop();
        Q_UNUSED(panel);

        QString productId;
        for (const QJsonObject& p : h.standin().resources().collection(QStringLiteral("/product")).records()) {
            // The posted item names only a product and a quantity, so a product with variants is
            // passed over. One with no price is passed over too, because the sale must raise the
            // total.
            if (!p.value(QLatin1String("has_variants")).toBool() && p.value(QLatin1String("sell_price")).toDouble() > 0) {
                productId = p.value(QLatin1String("_id")).toString();
                break;
            }
        }
        QVERIFY(!productId.isEmpty());
        // The sale goes straight through the API client and not through the reports controller, so
        // only the load of the second panel can bring it into the report.
        const ApiResponse created = await(h.net().client().post(
            QStringLiteral("/invoice"),
            QJsonObject{{QStringLiteral("items"),
                         QJsonArray{QJsonObject{{QStringLiteral("product_id"), productId}, {QStringLiteral("quantity"), 2}}}}}));
        // The total is taken from the reply instead of being worked out as price times two. A
        // reply without data.total reads as 0 through these lookups and fails the next check.
        const qint64 total = std::llround(created.object().value(QLatin1String("data")).toObject().value(QLatin1String("total")).toDouble());
        QVERIFY(total > 0);

        auto* again = h.show(new ReportsPanel(h.container()));
        QVERIFY(h.settled(QStringLiteral("expense-monthly"), 2));
        QCOMPARE(h.controller().state().monthlySales->summary.totalInvoices, before + 1);
        QCOMPARE(h.controller().state().monthlySales->summary.totalSales, salesBefore + total);
        const auto cards = again->body()->findChildren<ReportStatCard*>();
        QCOMPARE(cards.size(), 5);
        // The index follows the order in which findChildren returns the cards, so moving the
        // invoice count card in the panel means changing it here.
        QCOMPARE(cards[2]->value(), ReportStatCard::valueText(before + 1, false));
    }


    // The panel: an error stays only until the next load starts; chips load nothing.
    void panelErrorGivesWayToTheNextLoad()
    {
        ReportsHarness h;
        // The failure has to be queued before the panel is shown, because showing it sends the
        // requests. It applies to one request, so the reload after choosing a month gets a normal
        // answer.
        h.standin().failNext(QStringLiteral("/report/monthly-sales"), 1, 500,
                             QJsonObject{{QStringLiteral("message"), QStringLiteral("سرور در دسترس نیست")}});
        auto* panel = h.show(new ReportsPanel(h.container()));
        QVERIFY(h.settled(QStringLiteral("expense-monthly"), 1));
        QVERIFY(showsText(panel->body(), QString::fromUtf16(ReportsText::errorPrefix)
                                             + QStringLiteral("خطا در دریافت گزارش فروش: سرور در دسترس نیست")));

        // Switching chips sends no request.
        const int requests = h.standin().requests().size();
        clickOn(panel->chip(ReportKind::TopProducts));
        QCOMPARE(panel->kind(), ReportKind::TopProducts);
        QVERIFY(!panel->periodControls()->isVisible());
        QCOMPARE(h.standin().requests().size(), requests);
        clickOn(panel->chip(ReportKind::MonthlySales));
        QVERIFY(panel->periodControls()->isVisible());

        // Choosing "مهر" reloads both monthly reports for Mehr of this year, error cleared.
        panel->periodControls()->monthBox()->setCurrentIndex(7);
        // Index 0 of the month box is the empty choice, so the index equals the month number: 7
        // here and 7 in the range worked out below.
        QVERIFY(h.settled(QStringLiteral("expense-monthly"), 2));
        const int year = gregorianToJalali(QDate::currentDate()).year;
        const DateSpan mehr = *jalaliMonthRange({7, {}, {}, {}}, year, QDate::currentDate());
        QCOMPARE(h.lastListQuery(QStringLiteral("/report/monthly-sales")),
                 (QList<std::pair<QString, QString>>{{QStringLiteral("fromDate"), mehr.first},
                                                     {QStringLiteral("toDate"), mehr.second}}));
        QVERIFY(!h.controller().state().error);
        QVERIFY(!showsText(panel->body(), QString::fromUtf16(ReportsText::errorPrefix)));
        QCOMPARE(panel->body()->findChildren<ReportStatCard*>().size(), 5);

        // A preset clears the month; "همه"-like empty choice sends no dates.
        panel->periodControls()->presetBox()->setCurrentIndex(1);
        // Checked before waiting, so the month must be cleared at once and not when the reply
        // arrives.
        QCOMPARE(panel->periodControls()->monthBox()->currentIndex(), 0);
        QVERIFY(h.settled(QStringLiteral("expense-monthly"), 3));
        panel->periodControls()->presetBox()->setCurrentIndex(0);
        QVERIFY(h.settled(QStringLiteral("expense-monthly"), 4));
        QVERIFY(h.lastListQuery(QStringLiteral("/report/monthly-sales")).isEmpty());
    }


    // The empty reply is scripted before the panel opens, because the lists are fetched then and
    // switching the kind afterwards only redraws what is already held.
    void panelEmptyList()
    {
        ReportsHarness h;
        h.standin().scriptNext(QStringLiteral("/report/top-products"), 1,
                               StandinReply::json(200, QJsonObject{{QStringLiteral("data"), QJsonArray()}}));
        auto* panel = h.show(new ReportsPanel(h.container()));
        QVERIFY(h.settled(QStringLiteral("expense-monthly"), 1));
        panel->setKind(ReportKind::TopProducts);
        QVERIFY(showsText(panel->body(), QString::fromUtf16(ReportsText::noData)));
    }
};

ZORVEL_TEST_MAIN(TestReportsScreens)
#include "tst_reports_screens.moc"

// The chart layouts and the views' shares, without a screen.
#include "reports/chart_layout.h"
#include "reports/monthly_bar_chart.h"
#include "reports/report_cards.h"
#include "reports/report_views.h"
#include "reports/status_pie_chart.h"
#include "tests/support/test_main.h"
#include "core/util/number_format.h"

#include <QTest>

namespace {

// The lists may differ in length, which some tests use on purpose. `a` is series 0 and `b` is
// series 1, and the bar indexes below rely on that order.
QList<ChartSeries> twoSeries(const QList<double>& a, const QList<double>& b)
{
    return {{QStringLiteral("فروش"), QColor(0x2196F3), a}, {QStringLiteral("سود"), QColor(0x4CAF50), b}};
}

// Labels for months 1 to n of the year 1403. Their number, not the length of the series, decides
// how many groups a layout has.
QStringList months(int n)
{
    QStringList labels;
    for (int i = 1; i <= n; ++i)
        labels.append(monthPointLabel(i, 1403));
    return labels;
}

} // namespace

class TestReportCharts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void abbreviations_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("999") << 999.0 << "999";
        // Below a thousand the value is rounded to a whole number, and from there on one decimal
        // is kept unless it is zero: 1,000 gives 1K and 1,500 gives 1.5K.
        QTest::newRow("12.6") << 12.6 << "13";
        QTest::newRow("1,000") << 1000.0 << "1K";
        QTest::newRow("1,500") << 1500.0 << "1.5K";
        // The size without the sign picks the unit, so losses are shortened like profits.
        QTest::newRow("-2,500") << -2500.0 << "-2.5K";
        // The unit is picked before rounding: 999,999 / 1,000 = 999.999 stays in K and rounds to
        // 1000K instead of moving on to 1M.
        QTest::newRow("999,999") << 999999.0 << "1000K";
        QTest::newRow("2,500,000") << 2500000.0 << "2.5M";
        QTest::newRow("1,000,000,000") << 1e9 << "1B";
        QTest::newRow("-7") << -7.0 << "-7";
    }
    void abbreviations()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(abbreviateAmount(value), expected);
    }

    void monthLabels()
    {
        // The year is cut to its last two digits without a leading zero: 1403 gives 3 and 1400
        // gives 0. The remainder is never negative, so year -1 gives 99.
        QCOMPARE(monthPointLabel(7, 1403), QStringLiteral("7/3"));
        QCOMPARE(monthPointLabel(12, 1410), QStringLiteral("12/10"));
        QCOMPARE(monthPointLabel(1, 1400), QStringLiteral("1/0"));
        QCOMPARE(monthPointLabel(1, -1), QStringLiteral("1/99"));
        QCOMPARE(persianDigits(QStringLiteral("7/3 1.5K")), QStringLiteral("۷/۳ ۱٫۵K"));
    }

    void oneSeries()
    {
        const QList<ChartSeries> series{{QStringLiteral("خرج"), QColor(0xF44336), {100, 200}}};
        // An offered width of 0 makes the layout fall back to its natural width, which leaves only
        // the fixed measures to check.
        const BarChartGeometry g = layoutBarChart(months(2), series, 0, 250);
        QVERIFY(!g.hasLegend);
        // One series takes a slot of 52 per month. The other 56 are the 48 left of the plot and 8
        // right of it, so two months need 160.
        QCOMPARE(g.naturalWidth, 2 * 52 + 56);
        QCOMPARE(g.bars.size(), 2);
        QCOMPARE(g.bars[0].rect.width(), 18.0);
        // The plot loses 8 at the top and 32 at the bottom for the labels, which leaves 210 of the
        // 250.
        QCOMPARE(g.plot, QRectF(48, 8, 2 * 52, 250 - 8 - 32));
        // Group centres at the middle of each 52 wide slot, left to right.
        QCOMPARE(g.labels[0].x, 48 + 26.0);
        QCOMPARE(g.labels[1].x, 48 + 78.0);
        QCOMPARE(g.bars[1].rect.center().x(), 48 + 78.0);
    }

    void twoSeriesAndScrolling()
    {
        // Twelve months with only two values and one value: the groups must still be laid out for
        // every label.
        const BarChartGeometry narrow = layoutBarChart(months(12), twoSeries({1, 2}, {3}), 700, 400);
        QVERIFY(narrow.hasLegend);
        // With two series a slot is 68 wide: 12 * 68 + 56 = 872, more than the 700 offered.
        QCOMPARE(narrow.naturalWidth, 12 * 68 + 56);
        QCOMPARE(narrow.size.width(), 872.0); // wider than its place: it scrolls
        QCOMPARE(narrow.plot.top(), 20.0 + 12 + 8); // below the legend
        // Bars are stored month by month with the series side by side, so the index is month * 2 +
        // series and bars[3] is the second series of the second month.
        QCOMPARE(narrow.bars.size(), 24);
        QCOMPARE(narrow.bars[0].rect.width(), 12.0);
        // Two bars 4 apart, centred in the group.
        QCOMPARE(narrow.bars[1].rect.left() - narrow.bars[0].rect.right(), 4.0);
        QCOMPARE((narrow.bars[0].rect.left() + narrow.bars[1].rect.right()) / 2, narrow.labels[0].x);
        // Missing values count as 0.
        QCOMPARE(narrow.bars[3].value, 0.0);
        QCOMPARE(narrow.bars[3].rect.height(), 0.0);
        // When the place is wider than the natural 872, the chart takes all of it.
        const BarChartGeometry wide = layoutBarChart(months(12), twoSeries({1}, {1}), 1000, 400);
        QCOMPARE(wide.size.width(), 1000.0);
    }

    void axisRange()
    {
        // With only zeros the range would be empty and the scale would divide by zero, so the axis
        // runs from 0 to 1 and the bars have no height.
        const BarChartGeometry zeros = layoutBarChart(months(3), twoSeries({0, 0, 0}, {0, 0, 0}), 0, 250);
        QCOMPARE(zeros.axisTop, 1.0);
        QCOMPARE(zeros.axisBottom, 0.0);
        for (const auto& bar : zeros.bars)
            QCOMPARE(bar.rect.height(), 0.0);

        // 15% of room is added beyond the largest loss: -200 * 1.15 = -230. The top stays at 0, so
        // the zero line is the upper edge of the plot.
        const BarChartGeometry losses = layoutBarChart(months(2), twoSeries({-100, -200}, {-50, -10}), 0, 250);
        QCOMPARE(losses.axisTop, 0.0);
        QCOMPARE(losses.axisBottom, -230.0);
        QCOMPARE(losses.zeroY, losses.plot.top());
        QVERIFY(losses.bars[2].rect.top() >= losses.zeroY - 1e-9); // hangs below the zero line
        // bars[2] is the first series of the second month, -200. Its lower edge must lie where the
        // axis puts that value, above the plot's bottom at -230.
        QCOMPARE(losses.bars[2].rect.bottom(), losses.yOf(-200));

        const BarChartGeometry big = layoutBarChart(months(1), twoSeries({10'000'000}, {0}), 0, 250);
        // The same 15% upwards: 10,000,000 * 1.15 = 11,500,000.
        QCOMPARE(big.axisTop, 11'500'000.0);
        QVERIFY(!big.ticks.isEmpty());
        for (const auto& tick : big.ticks) {
            // The top tick is compared loosely because tick values are computed doubles. The tick
            // at 0 never matches here, so it must have its text.
            if (qFuzzyCompare(tick.value, big.axisTop))
                QVERIFY(tick.text.isEmpty()); // the top label is not drawn
            else
                QCOMPARE(tick.text, abbreviateAmount(tick.value));
        }
        QCOMPARE(big.ticks.first().value, 0.0);
        // The first tick is the lowest value and has the largest y, since y grows downwards.
        QCOMPARE(big.ticks.first().y, big.plot.bottom());
    }

    void tooltipsAndTouch()
    {
        QStringList labels{QStringLiteral("5/3")};
        const QList<ChartSeries> series = twoSeries({1234567}, {10});
        // The last two arguments are the month and the series. The amount is written in full, not
        // abbreviated as on the axis.
        QCOMPARE(barTooltip(labels, series, 0, 0),
                 std::optional<QString>(QStringLiteral("5/3\nفروش: ") + formatToman(1234567)));
        // Indexes outside the data give no tooltip: there is one month, so month 1 is missing, and
        // there are two series, so series 2 is missing.
        QCOMPARE(barTooltip(labels, series, 1, 0), std::nullopt);
        QCOMPARE(barTooltip(labels, series, 0, 2), std::nullopt);

        const BarChartGeometry g = layoutBarChart(labels, series, 0, 250);
        const QRectF sales = g.bars[0].rect;
        QCOMPARE(barAt(g, sales.center()), (std::optional<std::pair<int, int>>{{0, 0}}));
        // A bar also reacts a little beside its edge: 3.5 to the left still counts and 5 does not,
        // so narrow bars can be touched.
        QCOMPARE(barAt(g, QPointF(sales.left() - 3.5, sales.center().y())), (std::optional<std::pair<int, int>>{{0, 0}}));
        QCOMPARE(barAt(g, QPointF(sales.left() - 5, sales.center().y())), std::nullopt);
        // The tooltip box stays inside the chart, also for a bar at the edge.
        const QRectF box = tooltipRect(g, sales, QSizeF(120, 40));
        QVERIFY(QRectF(QPointF(0, 0), g.size).contains(box));

        // One line for each bar, here one month times two series. The month label has Persian
        // digits in this text, whereas the tooltip leaves it as it was given.
        const QStringList text = barChartDescription(labels, series);
        QCOMPARE(text.size(), 2);
        QCOMPARE(text[0], QStringLiteral("۵/۳، فروش: ") + formatToman(1234567));
    }

    void ring()
    {
        // The row with a count of 0 gets no section, so section indexes can differ from row
        // indexes. Shares come from the counts: 3 of 4 is 75%.
        const QList<PaymentStatusRow> rows{{QStringLiteral("paid"), 3, 300},
                                           {QStringLiteral("pending"), 1, 100},
                                           {QStringLiteral("partial"), 0, 0}};
        const PieGeometry g = layoutStatusRing(rows, QPointF(200, 120), -1);
        QCOMPARE(g.sections.size(), 2);
        QCOMPARE(g.total, 4.0);
        QCOMPARE(g.sections[0].title, QStringLiteral("75%"));
        QCOMPARE(g.sections[1].title, QStringLiteral("25%"));
        // Angles follow Qt: 90 is 12 o'clock and a negative span runs clockwise. 75% of 360 is
        // 270, so the next section starts at 90 - 270 = -180, which is 9 o'clock.
        QCOMPARE(g.sections[0].spanAngle, -270.0);
        QCOMPARE(g.sections[0].startAngle, 90.0);
        QCOMPARE(g.sections[1].startAngle, -180.0);
        QCOMPARE(g.sections[0].color, QColor(0x43A047));
        QCOMPARE(g.sections[0].radius, 56.0);
        // Right of the centre lies in the first quarter the first section sweeps (clockwise from 12).
        QCOMPARE(sectionAt(g, QPointF(200 + 80, 120)), 0);
        QCOMPARE(sectionAt(g, QPointF(200 - 80, 121)), 0); // just past 9 o'clock: still paid
        // The point is about 80 from the centre, between 9 and 12 o'clock, which is the quarter
        // left for the second section.
        QCOMPARE(sectionAt(g, QPointF(200 - 40, 120 - 70)), 1); // upper left: pending
        QCOMPARE(sectionAt(g, QPointF(200, 120)), -1);         // the hole
        QCOMPARE(sectionAt(g, QPointF(200 + 200, 120)), -1);   // outside
        // The touched section grows from 56 to 66; -1 as the last argument means that none is
        // touched. The hits at 80 from the centre show that this radius is not counted from there.
        QCOMPARE(layoutStatusRing(rows, QPointF(200, 120), 1).sections[1].radius, 66.0);

        // Under 5%: no title.
        const PieGeometry small = layoutStatusRing({{QStringLiteral("paid"), 1, 0}, {QStringLiteral("pending"), 29, 0}},
                                                   QPointF(0, 0), -1);
        // 1 of 30 is 3.3%, too narrow for a title on the ring, while 29 of 30 is 96.7% and shows
        // as 97%. The legend below still gives the small share, with one decimal.
        QVERIFY(small.sections[0].title.isEmpty());
        QCOMPARE(small.sections[1].title, QStringLiteral("97%"));
        QCOMPARE(shareText(legendShare({{QStringLiteral("paid"), 1, 0}, {QStringLiteral("pending"), 29, 0}}, 0)),
                 QStringLiteral("3.3"));
        // The legend goes by rows, not sections, so the row without a section can be asked for and
        // has a share of 0.
        QCOMPARE(legendShare(rows, 2), 0.0);
    }

    void panelPie()
    {
        QList<PaymentStatusRow> rows{{QStringLiteral("paid"), 0, 0}, {QStringLiteral("cancelled"), 0, 0}};
        PieGeometry g = layoutStatusPie(rows, QPointF(0, 0));
        // Unlike the ring, the pie keeps rows with a count of 0, and when all counts are 0 the
        // titles say 0.0% instead of dividing by zero.
        QCOMPARE(g.sections.size(), 2);
        QCOMPARE(g.sections[0].title, QStringLiteral("تسویه شده\n0.0%"));
        QCOMPARE(g.sections[1].title, QStringLiteral("cancelled\n0.0%")); // exact match, no "cancelled" row
        for (int i = 0; i < 19; ++i)
            rows.append({QStringLiteral("s%1").arg(i), 1, 0});
        g = layoutStatusPie(rows, QPointF(0, 0));
        // The colour goes by the position in the list. There are 18 colours, so index 18 wraps
        // round to index 0.
        QCOMPARE(g.sections[18].color, QColor(0xF44336)); // the 19th row starts the palette again
        QCOMPARE(g.sections[0].color, QColor(0xF44336));
    }

    void statusLabels()
    {
        // The report functions ignore case and surrounding blanks, while the panel and invoice
        // ones need the exact key: "Paid " comes back unchanged and "Paid" gets the grey fallback
        // colour.
        QCOMPARE(reportStatusLabel(QStringLiteral(" Paid ")), QStringLiteral("تسویه شده"));
        QCOMPARE(reportStatusColor(QStringLiteral(" Paid ")), QColor(0x43A047));
        QCOMPARE(reportStatusLabel(QStringLiteral("cancelled")), QStringLiteral("لغو شده"));
        QCOMPARE(panelPaymentStatusLabel(QStringLiteral("Paid ")), QStringLiteral("Paid "));
        QCOMPARE(reportStatusLabel(QStringLiteral("partial")), QStringLiteral("پرداخت ناقص"));
        // The same key has another wording and colour for invoices than for reports, so these
        // functions cannot stand in for one another.
        QCOMPARE(invoiceStatusLabel(QStringLiteral("partial")), QStringLiteral("پرداخت جزئی"));
        QCOMPARE(invoiceStatusColor(QStringLiteral("partial")), QColor(0x2196F3));
        QCOMPARE(invoiceStatusColor(QStringLiteral("paid")), QColor(0x4CAF50));
        QCOMPARE(invoiceStatusLabel(QStringLiteral("cancelled")), QStringLiteral("cancelled"));
        QCOMPARE(invoiceStatusColor(QStringLiteral("Paid")), QColor(0x9E9E9E));
        QCOMPARE(reportStatusColor(QStringLiteral("x")), QColor(0x78909C));
        // Ranks count from 0, and a rank past the coloured ones gets a neutral badge.
        QCOMPARE(rankBadgeColor(0), QColor(0xFFB300));
        QCOMPARE(rankBadgeColor(2), QColor(0xA1887F));
        QCOMPARE(rankBadgeColor(7), QColor(0xBDBDBD));
    }

    void shares()
    {
        const QList<TopProductRow> products{{QStringLiteral("a"), 1, 500, 0}, {QStringLiteral("b"), 1, 800, 0},
                                            {QStringLiteral("c"), 1, 200, 0}};
        // Each product is measured against the largest sales, not the sum: 500 / 800 = 0.625 and
        // 200 / 800 = 0.25. The order of the rows is kept, and a largest value of 0 gives 0.
        QCOMPARE(topProductShares(products), (QList<double>{0.625, 1, 0.25}));
        QCOMPARE(topProductShares({{QStringLiteral("a"), 0, 0, 0}}), (QList<double>{0}));
        const QList<OpenInvoicesRow> open{{QStringLiteral("pending"), 4, 3'000'000}, {QStringLiteral("partial"), 2, 1'000'000}};
        // Here the share is of the summed amounts: 3,000,000 of 4,000,000 is 0.75. The counts 4
        // and 2 play no part, and a sum of 0 gives 0.
        QCOMPARE(openInvoiceShares(open), (QList<double>{0.75, 0.25}));
        QCOMPARE(openInvoiceShares({{QStringLiteral("pending"), 1, 0}}), (QList<double>{0}));
    }

    void tileGrid_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QRect>>("expected");
        // Two columns with a gap of 12: (600 - 12) / 2 = 294, and the second tile starts at 294 +
        // 12 = 306.
        QTest::newRow("2 at 600") << 2 << 600 << QList<QRect>{QRect(0, 0, 294, 80), QRect(306, 0, 294, 80)};
        // In two columns a last tile left alone is stretched over the full width. Rows are 80 + 12
        // = 92 apart.
        QTest::newRow("5 at 600") << 5 << 600
                                  << QList<QRect>{QRect(0, 0, 294, 80), QRect(306, 0, 294, 80), QRect(0, 92, 294, 80),
                                                  QRect(306, 92, 294, 80), QRect(0, 184, 600, 80)};
        // Three columns at this width: (800 - 24) / 3 is cut to 258. A last row that is not full
        // keeps the normal tile width.
        QTest::newRow("5 at 800") << 5 << 800
                                  << QList<QRect>{QRect(0, 0, 258, 80), QRect(270, 0, 258, 80), QRect(540, 0, 258, 80),
                                                  QRect(0, 92, 258, 80), QRect(270, 92, 258, 80)};
        // The width alone sets the number of columns, so two tiles at 720 are 232 wide and the
        // third place stays empty.
        QTest::newRow("2 at 720") << 2 << 720 << QList<QRect>{QRect(0, 0, 232, 80), QRect(244, 0, 232, 80)};
    }
    void tileGrid()
    {
        QFETCH(int, count);
        QFETCH(int, width);
        QFETCH(QList<QRect>, expected);
        QCOMPARE(tileGridRects(count, width, 80), expected);
    }

    void cardsAndTiles()
    {
        QCOMPARE(ReportStatCard::valueText(1234, false), formatFaNumber(1234));
        QCOMPARE(ReportStatCard::valueText(1234, true), formatFaNumber(1234) + QStringLiteral(" تومان"));
        ReportTotalTile loss(QStringLiteral("سود خالص"), -500000, QColor(0x9C27B0), std::nullopt, false, 10);
        QCOMPARE(loss.value(), formatToman(-500000));
        // A negative amount replaces the tile's own colour with red; the purple passed in is not
        // used.
        QCOMPARE(loss.shownColor(), QColor(0xD32F2F));
        QCOMPARE(loss.accessibleName(), QStringLiteral("سود خالص: ") + formatToman(-500000));
        // The flag `true` marks a plain number, so the value is written without the currency,
        // unlike the tile above.
        ReportTotalTile count(QStringLiteral("تعداد"), 6, QColor(0xFF9800), LineIcon::Invoice, true, 0);
        QCOMPARE(count.value(), formatFaNumber(6));
        QCOMPARE(count.shownColor(), QColor(0xFF9800));
    }

    // The widgets carry the text alternative and the hovered bar's tooltip.
    void chartWidgets()
    {
        const QList<MonthlySalesPoint> points{{1403, 5, 1234567, 1000}, {1403, 6, 200, -50}};
        std::unique_ptr<MonthlyBarChart> chart(createSalesProfitChart(points, 250));
        chart->resize(700, chart->sizeHint().height());
        chart->show();
        // The window has to be on the screen before the pointer is moved, or the hover would not
        // reach the canvas.
        QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
        BarChartCanvas* canvas = chart->canvas();
        // The canvas stays left to right whatever the application's direction is, so the x
        // positions of the layout hold for painting and for hits.
        QCOMPARE(canvas->layoutDirection(), Qt::LeftToRight);
        // Two months times two series give four lines of description.
        QCOMPARE(canvas->accessibleDescription().split(QLatin1Char('\n')).size(), 4);
        const BarChartGeometry g = canvas->geometryFor(canvas->width());
        // The geometry is asked for at the canvas's real width, so the point fits what is on the
        // screen. bars[2] is month 1, series 0.
        QTest::mouseMove(canvas, g.bars[2].rect.center().toPoint());
        QTRY_COMPARE(canvas->hoveredBar(), (std::optional<std::pair<int, int>>{{1, 0}}));
        chart.reset();

        StatusPieCanvas ring(StatusPieCanvas::Kind::Ring,
                             {{QStringLiteral("paid"), 3, 300}, {QStringLiteral("pending"), 1, 100}}, 240);
        ring.resize(400, 240);
        ring.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ring));
        // The ring is centred in 400 by 240, at (200, 120), so this point is 80 to the right of
        // the centre, inside the first section.
        QTest::mouseMove(&ring, QPoint(200 + 80, 120));
        QTRY_COMPARE(ring.touchedIndex(), 0);
        QCOMPARE(ring.geometryFor(ring.size()).sections[0].radius, 66.0);
        // The event is sent directly and handled before the call returns, so the reset to -1 can
        // be compared without polling.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&ring, &leave);
        QCOMPARE(ring.touchedIndex(), -1);
        QVERIFY(ring.accessibleDescription().contains(QStringLiteral("تسویه شده")));
    }
};

ZORVEL_TEST_MAIN(TestReportCharts)
#include "tst_report_charts.moc"

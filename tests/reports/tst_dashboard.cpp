// The dashboard: the summary reader, the request's failures by kind, and the
// panel against the stand-in (balances equal the account lists, a sale shows
// at the next opening, each card opens its tab, an error until reopened).
#include "core/net/api_client.h"
#include "core/prefs/module_settings.h"
#include "core/util/number_format.h"
#include "core/util/json_format_error.h"
#include "reports/dashboard_data.h"
#include "reports/dashboard_panel.h"
#include "shell/app/app_slots.h"
#include "shell/workspace/workspace_tab.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object, so a
// typing error in a literal shows up as missing fields.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// The failure of one fetch: its type and message.
std::pair<DashboardErrorType, QString> failureOf(DashboardController& controller)
{
    try {
        await(controller.fetchDashboard());
    } catch (const DashboardException& e) {
        // Only DashboardException is turned into a result. An exception of another type leaves
        // this helper and fails the test that called it.
        return {e.type(), e.message()};
    }
    // `unknown` is also a real failure type, so the message is what tells a fetch that succeeded
    // from one that failed.
    return {DashboardErrorType::unknown, QStringLiteral("no failure")};
}

} // namespace
// Lets the data table store the enum in a QVariant. The macro specialises a template at global
// scope, which is why it stands after the unnamed namespace has been closed.
Q_DECLARE_METATYPE(DashboardErrorType)

class TestDashboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void summaryReader()
    {
        // Amounts are read leniently: the text "1200.6" is rounded to 1201 and the unreadable "x"
        // becomes 0 without an error.
        const DashboardSummary totals =
            DashboardSummary::fromJson(object(R"({"totals":{"bank_total":"1200.6","cash_total":"x"}})"));
        QCOMPARE(totals.totals.value(QStringLiteral("bank_total")), 1201);
        QCOMPARE(totals.totals.value(QStringLiteral("cash_total")), 0);
        // Sections absent from the answer stay empty optionals, so a missing section can be told
        // from one whose figures are all zero.
        QVERIFY(!totals.customers && !totals.invoices && !totals.profit && !totals.monthlyProfit);

        // Covers the odd shapes that are still accepted: a list as "totals" gives no totals, an
        // empty "customers" object gives a section of zeros, and a null "monthly_profit" counts as
        // absent.
        const DashboardSummary parts = DashboardSummary::fromJson(object(
            R"({"totals":[],"customers":{},"profit":{"profit":10,"total_expense":4,"net":6,"total_profit":null},
                "monthly_profit":null,"invoices":{"open":{"count":"2","total":5.5}}})"));
        QVERIFY(parts.totals.isEmpty());
        QCOMPARE(*parts.customers, CustomerBalancesSummary{});
        QCOMPARE(*parts.profit, (ProfitSummary{10, 4, 6}));
        QVERIFY(!parts.monthlyProfit);
        // The text "2" is read as the count 2 and 5.5 is rounded to 6. The state that the answer
        // does not mention stays at 0 and 0.
        QCOMPARE(*parts.invoices, (InvoiceStatesSummary{2, 6, 0, 0}));

        // A section of the wrong type is an error instead of zeros, and the same holds one level
        // down, where "debtors" is a list.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, DashboardSummary::fromJson(object(R"({"customers":3})")));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, DashboardSummary::fromJson(object(R"({"customers":{"debtors":[]}})")));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<DashboardErrorType>("type");
        QTest::addColumn<QString>("message");
        // "success" must be the boolean true; the text "true" is a refusal. The server's own
        // message is then shown, and the next row has the fallback used when there is none.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","message":"نه","data":{}})")
                                         << DashboardErrorType::unknown << "نه";
        QTest::newRow("no message") << 200 << QByteArray(R"({"success":false})") << DashboardErrorType::unknown
                                    << "خطا در دریافت داشبورد";
        // Only status 200 is accepted: a 201 fails even though its body says success and carries
        // data.
        QTest::newRow("201") << 201 << QByteArray(R"({"success":true,"data":{}})") << DashboardErrorType::unknown
                             << "خطا در دریافت داشبورد";
        // Success without data has a message of its own, which sets it apart from a refusal
        // although both have the type `unknown`.
        QTest::newRow("null data") << 200 << QByteArray(R"({"success":true,"data":null})") << DashboardErrorType::unknown
                                   << "خطای ناشناخته در دریافت داشبورد";
        QTest::newRow("429") << 429 << QByteArray("{}") << DashboardErrorType::rateLimited
                             << "تعداد درخواست‌ها بیش از حد مجاز است. چند لحظه صبر کنید و دوباره تلاش کنید.";
        QTest::newRow("404") << 404 << QByteArray("{}") << DashboardErrorType::unknown << "اتصال به سرور برقرار نشد.";
        QTest::newRow("503") << 503 << QByteArray("{}") << DashboardErrorType::server
                             << "سرور موقتاً در دسترس نیست. کمی بعد دوباره امتحان کنید.";
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(DashboardErrorType, type);
        QFETCH(QString, message);
        StandinFixture f;
        // The answer must be queued before the fetch starts, and it is used for one request. Each
        // row has its own fixture, so nothing queued here reaches another row.
        f.server().scriptNext(QStringLiteral("/dashboard/menus"), 1,
                              StandinReply::json(status, QJsonDocument::fromJson(body).object()));
        DashboardController controller(f.container().get(apiClientProvider));
        const auto [gotType, gotMessage] = failureOf(controller);
        QCOMPARE(gotType, type);
        QCOMPARE(gotMessage, message);
    }

    void offline()
    {
        // Nothing answers at this address, so the fetch fails without any HTTP status. That must
        // come out as `offline`, not as one of the status failures above.
        NetApp app(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), 1000ms);
        DashboardController controller(app.container().get(apiClientProvider));
        QCOMPARE(failureOf(controller).first, DashboardErrorType::offline);
    }

    // The shell's "open the tab of group X": nothing without a workspace or for an unknown id.
    void openGroupTabByMenuId()
    {
        StandinFixture f;
        // Before the slot is set there is nobody to open a tab, so the call reports false instead
        // of failing.
        QVERIFY(!openGroupTab(f.container(), MenuId::Banks));
        QStringList opened;
        f.container().read(openWorkspaceTabProvider).set([&opened](const WorkspaceTab& tab) { opened << tab.title(); });
        QVERIFY(!openGroupTab(f.container(), QStringLiteral("no_such_group")));
        QVERIFY(openGroupTab(f.container(), MenuId::Banks));
        // The second call for the same group reaches the slot again, so two titles are recorded.
        // Spotting a tab that is already open is not done by openGroupTab.
        QVERIFY(openGroupTab(f.container(), MenuId::Banks));
        QCOMPARE(opened, (QStringList{QStringLiteral("بانک ها"), QStringLiteral("بانک ها")}));
    }

    // The module switches add the brands and categories cards at once; each
    // opens its list.
    void moduleCards()
    {
        StandinScreenHarness h(QSize(1024, 700));
        h.routes().add(QString(RouteName::Brand),
                       [](const QVariant&) { return ScreenHarness::standInPage(QString(RouteName::Brand)); });
        auto* panel = new DashboardPanel(h.container());
        h.navigator()->push(panel);
        // The cards come only after the fetch has been answered, so the size is polled. Five is
        // the number with both module switches off.
        QTRY_COMPARE(panel->cards().size(), 5);
        ModuleSettingsNotifier& modules = h.container().read(moduleSettingsProvider);
        QVERIFY(modules.setShowCategories(true));
        QTRY_COMPARE(panel->cards().size(), 6);
        QCOMPARE(panel->cards().constLast()->title(), QStringLiteral("دسته‌بندی‌ها"));
        // Brands is switched on after categories and still takes index 5, ahead of it. The place
        // of a card is fixed and does not follow the order of switching.
        QVERIFY(modules.setShowBrands(true));
        QTRY_COMPARE(panel->cards().size(), 7);
        QCOMPARE(panel->cards()[5]->title(), QStringLiteral("برندها"));
        clickOn(panel->cards()[5]);
        QCOMPARE(h.topStandIn(), QString(RouteName::Brand));
        h.navigator()->pop();
        // Switching off must also reach the panel that is already open: the count returns from 7
        // to 5 without a new panel.
        QVERIFY(modules.setShowCategories(false));
        QVERIFY(modules.setShowBrands(false));
        QTRY_COMPARE(panel->cards().size(), 5);
    }

    void panelAgainstTheStandin()
    {
        StandinScreenHarness h(QSize(1024, 700));
        QStringList opened;
        h.container().read(openWorkspaceTabProvider).set([&opened](const WorkspaceTab& tab) { opened << tab.title(); });
        // Balances are added as doubles and rounded once at the end. Rounding each account first
        // could differ from the expected total by a few units. The limit has to stay above the
        // number of accounts, or the sum would be too small.
        const auto sumOf = [&h](const QString& path) {
            double total = 0;
            for (const QJsonValue& v : await(h.net().client().get(path, {{QStringLiteral("limit"), QStringLiteral("1000")}}))
                                           .object().value(QLatin1String("data")).toArray())
                total += v.toObject().value(QLatin1String("final_balance")).toDouble();
            return std::llround(total);
        };
        auto* panel = new DashboardPanel(h.container());
        h.navigator()->push(panel);
        QTRY_VERIFY(panel->cards().size() == 5);
        const QList<DashboardCard*> cards = panel->cards();
        QCOMPARE(cards[0]->lines().value(0), formatToman(sumOf(QStringLiteral("/bank"))));
        QCOMPARE(cards[1]->lines().value(0), formatToman(sumOf(QStringLiteral("/cashregister"))));
        QVERIFY(h.saveShot(QStringLiteral("dashboard-1024x700")));
        // The clicks go in card order, so the list of opened titles checks both the target of each
        // card and the order of the five.
        for (DashboardCard* card : cards)
            clickOn(card);
        QCOMPARE(opened, (QStringList{QStringLiteral("بانک ها"), QStringLiteral("صندوق‌ها"), QStringLiteral("مشتریان"),
                                      QStringLiteral("فاکتورها"), QStringLiteral("گزارشات")}));
        // Card 3 is the invoices card. Its first line is kept as text while the panel is still on
        // the navigator, to be compared with a later panel.
        const QString openLine = cards[3]->lines().value(0);
        h.navigator()->pop();

        // A sale left open counts at the next opening.
        QString productId;
        for (const QJsonObject& p : h.standin().resources().collection(QStringLiteral("/product")).records())
            if (!p.value(QLatin1String("has_variants")).toBool() && p.value(QLatin1String("sell_price")).toDouble() > 0) {
                // The first product without variants and with a price is taken, so that a product
                // id and a quantity describe the sale and its total is above zero.
                productId = p.value(QLatin1String("_id")).toString();
                break;
            }
        await(h.net().client().post(QStringLiteral("/invoice"),
                                    QJsonObject{{QStringLiteral("items"),
                                                 QJsonArray{QJsonObject{{QStringLiteral("product_id"), productId},
                                                                        {QStringLiteral("quantity"), 1}}}}}));
        // One failure is queued before the panel is made, so the first panel gets the 503 and the
        // next one a normal answer.
        h.standin().failNext(QStringLiteral("/dashboard/menus"), 1, 503);
        auto* failed = new DashboardPanel(h.container());
        h.navigator()->push(failed);
        // The body may still be missing or be another widget while the fetch runs; a QLabel as the
        // body is the sign of the error view.
        QTRY_VERIFY(failed->body() && qobject_cast<QLabel*>(failed->body()));
        QCOMPARE(qobject_cast<QLabel*>(failed->body())->text(),
                 QStringLiteral("خطا در دریافت داشبورد:\nسرور موقتاً در دسترس نیست. کمی بعد دوباره امتحان کنید."));
        h.navigator()->pop();
        auto* again = new DashboardPanel(h.container());
        h.navigator()->push(again);
        QTRY_VERIFY(again->cards().size() == 5);
        // The new panel fetched again, so its open invoices line must differ from the one kept
        // before the sale. Only the difference is checked, not the new figure.
        QVERIFY(again->cards()[3]->lines().value(0) != openLine);
    }
};

// The moc output is included after this because a class with Q_OBJECT is defined in a .cpp;
// without it the meta-object would not link.
ZORVEL_TEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"

#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"
#include "widgets/nav/route_table.h"
#include "tests/support/test_app.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>

#include <memory>

// The registry takes pages only for the named slots of app_slots.h, and runs
// the container hooks in order when asked.
class FeatureRegistryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { FeatureRegistry::instance().clear(); }

    void slotListsAreComplete()
    {
        QCOMPARE(RouteName::all.size(), std::size_t(39));
        QCOMPARE(MenuId::all.size(), std::size_t(14));
        QSet<QString> routes;
        for (QLatin1String name : RouteName::all)
            routes.insert(QString(name));
        QCOMPARE(routes.size(), 39);
    }

    void unknownNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("route");   // false: a side-menu id
        QTest::newRow("misspelt route") << "/prodcts" << true;
        QTest::newRow("route without slash") << "products" << true;
        QTest::newRow("route of another case") << "/Products" << true;
        QTest::newRow("empty route") << "" << true;
        QTest::newRow("menu id as a route") << "/cash_boxes" << true;
        QTest::newRow("misspelt menu id") << "cash_box" << false;
        QTest::newRow("route as a menu id") << "/customers" << false;
    }
    void unknownNamesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, route);
        const QByteArray latin = name.toLatin1();
        FeatureRegistry& registry = FeatureRegistry::instance();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("FeatureRegistry: no .*")));
        if (route) {
            QVERIFY(!registry.setRoute(QLatin1String(latin), [](const QVariant&) { return new QLabel; }));
            RouteTable table;
            registry.applyRoutes(table);
            QVERIFY(table.names().isEmpty());
        } else {
            QVERIFY(!registry.setWorkspacePanel(QLatin1String(latin), [] { return new QLabel; }));
            QVERIFY(!registry.workspacePanel(name));
        }
    }

    void knownNamesAreTaken()
    {
        FeatureRegistry& registry = FeatureRegistry::instance();
        QVERIFY(registry.setRoute(RouteName::CashDepositToBank, [](const QVariant&) { return new QLabel; }));
        QVERIFY(registry.setRoute(QLatin1String("/checkbank"), [](const QVariant&) { return new QLabel; }));
        QVERIFY(registry.setWorkspacePanel(MenuId::PurchaseInvoices, [] { return new QLabel; }));
        RouteTable table;
        registry.applyRoutes(table);
        QCOMPARE(table.names(), (QStringList{QStringLiteral("/cash/deposit-to-bank"), QStringLiteral("/checkbank")}));
        QVERIFY(registry.workspacePanel(QStringLiteral("purchase_invoices")));
    }

    // The container hooks run in their order of registration, each once a call.
    void containerHooksRunInOrder()
    {
        FeatureRegistry& registry = FeatureRegistry::instance();
        TestApp app;
        QStringList ran;
        AppContainer* seen = nullptr;
        registry.addContainerHook([&](AppContainer& container) {
            ran << QStringLiteral("first");
            seen = &container;
        });
        registry.addContainerHook([&ran](AppContainer&) { ran << QStringLiteral("second"); });
        registry.runContainerHooks(*app.container);
        QCOMPARE(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(seen, app.container.get());
    }
};

ZORVEL_TEST_MAIN(FeatureRegistryTest)
#include "tst_feature_registry.moc"

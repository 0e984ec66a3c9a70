/*
 * Exercises the shared FeatureRegistry: routes and side-menu panels go in by name and are read
 * back through a RouteTable, the panel lookup or the route's door. A name outside the slot lists
 * makes the setter return false, logs a warning and leaves nothing behind. Doors are also tested
 * on their own against an owner and staff users. The registry is one instance for the whole
 * process, so it is emptied after every test.
 */
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"
#include "core/session/current_user.h"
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
    // QtTest calls this slot after each test function and each data row, failed ones included.
    // Checks such as the empty route table or the unregistered Brand route rely on starting from
    // an empty registry.
    void cleanup() { FeatureRegistry::instance().clear(); }

    void slotListsAreComplete()
    {
        // The counts are fixed on purpose: adding or removing a slot must be matched here, for the
        // routes in the set check below as well.
        QCOMPARE(RouteName::all.size(), std::size_t(39));
        QCOMPARE(MenuId::all.size(), std::size_t(14));
        // A set drops repeats, so one name listed twice would give 38 here although the list
        // itself still holds 39.
        QSet<QString> routes;
        for (QLatin1String name : RouteName::all)
            routes.insert(QString(name));
        QCOMPARE(routes.size(), 39);
    }

    void unknownNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        // Decides whether the name is tried as a route or as a panel. The rows show that matching
        // is exact, with case and the leading slash counting, and that menu ids and routes are not
        // interchangeable.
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
        // QLatin1String only points at these bytes, so they stay in a named variable for as long
        // as the registry calls need them.
        const QByteArray latin = name.toLatin1();
        FeatureRegistry& registry = FeatureRegistry::instance();
        // Must come before the refused call. QtTest swallows the matching warning and fails the
        // test if it never arrives, so the warning is itself part of what is checked.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("FeatureRegistry: no .*")));
        if (route) {
            QVERIFY(!registry.setRoute(QLatin1String(latin), [](const QVariant&) { return new QLabel; }));
            // A false return alone would not prove that nothing was stored, so the registry is
            // applied to a fresh table, which must stay empty.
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
        // A literal works as well as a RouteName constant, because the text of the name is what is
        // compared.
        QVERIFY(registry.setRoute(QLatin1String("/checkbank"), [](const QVariant&) { return new QLabel; }));
        QVERIFY(registry.setWorkspacePanel(MenuId::PurchaseInvoices, [] { return new QLabel; }));
        RouteTable table;
        registry.applyRoutes(table);
        // The expected order is both that of registration and the alphabetical one, so this check
        // does not tell which of them the table follows.
        QCOMPARE(table.names(), (QStringList{QStringLiteral("/cash/deposit-to-bank"), QStringLiteral("/checkbank")}));
        QVERIFY(registry.workspacePanel(QStringLiteral("purchase_invoices")));
    }

    // A route keeps the door it was registered with; the last registration
    // of a name is the one that counts, and a refused name keeps none.
    void routesKeepTheirDoors()
    {
        FeatureRegistry& registry = FeatureRegistry::instance();
        const auto page = [](const QVariant&) { return new QLabel; };
        QVERIFY(!registry.hasRoute(RouteName::Brand));
        QCOMPARE(registry.routeDoor(RouteName::Brand), std::nullopt);
        QVERIFY(registry.setRoute(RouteName::Brand, page, RouteDoor::forOwner(QStringLiteral("برندها"))));
        // Registering the same name again is accepted and replaces the owner door, which is why
        // the access read below is by permission.
        QVERIFY(registry.setRoute(RouteName::Brand, page,
                                  RouteDoor::forPermission(QStringLiteral("برندها"), QStringLiteral("brand.browse"))));
        QVERIFY(registry.hasRoute(RouteName::Brand));
        const std::optional<RouteDoor> door = registry.routeDoor(RouteName::Brand);
        QVERIFY(door);
        QCOMPARE(door->access, RouteDoor::Access::permission);
        QCOMPARE(door->permission, QStringLiteral("brand.browse"));
        QVERIFY(!door->takesRecord());

        QVERIFY(registry.setRoute(RouteName::Reports, page));
        QVERIFY(registry.hasRoute(RouteName::Reports));
        // A route registered without a door gives the same empty result as an unregistered one;
        // hasRoute tells the two apart.
        QCOMPARE(registry.routeDoor(RouteName::Reports), std::nullopt);

        // This door names the Customers route as the place its record comes from, and that is what
        // makes takesRecord true, unlike the permission door above.
        QVERIFY(registry.setRoute(RouteName::CustomerPay, page, RouteDoor::ofRecordFrom(RouteName::Customers)));
        QVERIFY(registry.routeDoor(RouteName::CustomerPay)->takesRecord());
        QCOMPARE(registry.routeDoor(RouteName::CustomerPay)->recordFrom, RouteName::Customers);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("FeatureRegistry: no .*")));
        QVERIFY(!registry.setRoute(QLatin1String("/brands"), page, RouteDoor::forAnyone(QStringLiteral("x"))));
        QVERIFY(!registry.hasRoute(QLatin1String("/brands")));
    }

    // The access of a door, for the owner and for staff.
    void doorsOpenByTheirAccess()
    {
        CurrentUser owner;
        owner.isStaff = false;
        CurrentUser staff;
        staff.isStaff = true;
        // One permission only, so that the brands door opens for this user while the cheques door,
        // which asks for "checkbank.browse", stays shut.
        staff.permissions = {QStringLiteral("brand.browse")};
        const RouteDoor anyone = RouteDoor::forAnyone(QStringLiteral("a"));
        const RouteDoor ownerOnly = RouteDoor::forOwner(QStringLiteral("b"));
        const RouteDoor brands = RouteDoor::forPermission(QStringLiteral("c"), QStringLiteral("brand.browse"));
        const RouteDoor cheques = RouteDoor::forPermission(QStringLiteral("d"), QStringLiteral("checkbank.browse"));
        // The owner was given no permissions above, yet all four doors must open, the two
        // permission doors included.
        for (const RouteDoor* door : {&anyone, &ownerOnly, &brands, &cheques})
            QVERIFY(door->opensFor(owner));
        QVERIFY(anyone.opensFor(staff));
        QVERIFY(!ownerOnly.opensFor(staff));
        QVERIFY(brands.opensFor(staff));
        QVERIFY(!cheques.opensFor(staff));
        QVERIFY(!brands.opensFor(denyAllUser()));
    }

    // The container hooks run in their order of registration, each once a call.
    void containerHooksRunInOrder()
    {
        FeatureRegistry& registry = FeatureRegistry::instance();
        TestApp app;
        // The hooks hold references to these locals, so they must not be run once this test has
        // returned.
        QStringList ran;
        AppContainer* seen = nullptr;
        registry.addContainerHook([&](AppContainer& container) {
            ran << QStringLiteral("first");
            seen = &container;
        });
        registry.addContainerHook([&ran](AppContainer&) { ran << QStringLiteral("second"); });
        registry.runContainerHooks(*app.container);
        // Comparing the whole list checks the order and also that neither hook ran twice or
        // already at registration.
        QCOMPARE(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        // Comparing addresses shows that the hook was handed the caller's own container and not
        // another one.
        QCOMPARE(seen, app.container.get());
    }
};

ZORVEL_TEST_MAIN(FeatureRegistryTest)
#include "tst_feature_registry.moc"

#include "tests/products/catalog_harness.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QUrl>

namespace catalogtest {

StandinHolder::StandinHolder() : server(std::make_unique<StandinServer>())
{
    if (!server->start())
        qFatal("the stand-in server did not start");
}

CatalogHarness::CatalogHarness(QSize windowSize)
    : ScreenHarness(server->origin(), QStringLiteral("fa"), windowSize)
{
    const auto session = server->auth().signIn(StandinAuth::ownerPhone);
    net().storeTokens(session.accessToken, session.refreshToken);
}

void CatalogHarness::useStaff(const QStringList& permissions)
{
    const QJsonObject user{{QStringLiteral("_id"), QStringLiteral("staff-1")},
                           {QStringLiteral("phone"), StandinAuth::staffPhone},
                           {QStringLiteral("is_staff"), true},
                           {QStringLiteral("permissions"), QJsonArray::fromStringList(permissions)}};
    server->scriptNext(QStringLiteral("/user/profile"), 1,
                       StandinReply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("user"), user}}));
}

QList<std::pair<QString, QString>> CatalogHarness::lastListQuery(const QString& apiPath)
{
    return lastGetQuery(*server, apiPath);
}

QJsonObject CatalogHarness::storedProduct(const QString& name)
{
    for (const QJsonObject& record : server->resources().collection(QStringLiteral("/product")).records()) {
        if (record.value(QLatin1String("name")).toString() == name)
            return record;
    }
    return {};
}

bool waitForArea(const ResourceListView* view, ResourceListView::Area area)
{
    for (int i = 0; i < 200 && view->area() != area; ++i)
        QTest::qWait(10);
    return view->area() == area;
}

} // namespace catalogtest

#include "tests/products/catalog_harness.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QUrl>

namespace CatalogTest {

CatalogHarness::CatalogHarness(QSize windowSize) : StandinScreenHarness(windowSize) {}

void CatalogHarness::useStaff(const QStringList& permissions)
{
    scriptStaffProfile(*server, permissions);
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
    // qWait runs the event loop between checks, so the view can change area meanwhile.
    for (int i = 0; i < 200 && view->area() != area; ++i)
        QTest::qWait(10);
    return view->area() == area;
}

} // namespace CatalogTest

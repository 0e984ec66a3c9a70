#pragma once

#include "resources/resource_list_view.h"
#include "tests/support/screen_harness.h"
#include "tools/standin/standin_server.h"

#include <QJsonObject>
#include <QStringList>

#include <memory>

namespace CatalogTest {

// The stand-in, started, before the window that talks to it.
// A window like the program's over a running stand-in (with its seeded
// catalogue), the owner signed in.
class CatalogHarness : public StandinScreenHarness {
public:
    explicit CatalogHarness(QSize windowSize = QSize(1280, 800));


    // The next profile load says: a staff member holding `permissions`.
    void useStaff(const QStringList& permissions);

    // Puts `page` on top of the page stack.
    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }

    // The stored product named `name`, or an empty object.
    QJsonObject storedProduct(const QString& name);
};

// Waits (up to two seconds) until the list shows `area`.
bool waitForArea(const ResourceListView* view, ResourceListView::Area area);

// The visible top-level widget of type T (a dialog), waiting up to two seconds.
template <typename T>
T* waitForTopLevel()
{
    for (int i = 0; i < 200; ++i) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* widget = qobject_cast<T*>(top); widget && widget->isVisible())
                return widget;
        }
        QTest::qWait(10);
    }
    return nullptr;
}

} // namespace CatalogTest

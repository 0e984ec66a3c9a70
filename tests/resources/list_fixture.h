#pragma once

#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"
#include "resources/resource_list_view.h"
#include "tests/support/screen_harness.h"
#include "tools/standin/standin_resources.h"

#include <QJsonObject>
#include <QPushButton>
#include <QStringList>

#include <memory>

class FakeConnectivity;
class FakeFileSaver;

namespace ListTest {

// A record of the test-only resource: a shop's gadget.
struct Gadget {
    QString id{};
    QString name{};
    double price = 0;
    QString status{};   // "active" or "inactive"
    QString note{};

    QJsonObject toJson() const;
    static Gadget fromJson(const QJsonObject& json);
};

// The test-only definition: name, price (currency) and status columns, a
// required name field and a grouped price field, a toggle and a select filter.
// `apiPath` decides the permission prefix ("/gadget" -> "gadget").
struct GadgetSetup {
    QString apiPath = QStringLiteral("/gadget");
    QString title = QStringLiteral("کالای آزمایشی");
    bool crudActions = true;
    bool exportable = true;
    bool filters = true;
    QList<RowAction<Gadget>> rowActions{};
};
ResourceDefinition<Gadget> gadgetDefinition(const GadgetSetup& setup = {});

// The list provider of a path (one per path, for the life of the process).
const ResourceListProvider<Gadget>& gadgetProvider(const QString& apiPath = QStringLiteral("/gadget"));

// A record as the stand-in stores it.
QJsonObject gadgetJson(const QString& name, double price, const QString& status = QStringLiteral("active"));

// The stand-in, started, before the window that talks to it.
// A window like the program's over a running stand-in, with the owner signed
// in. Seed the collection, choose the user, then show a page or panel.
class ListHarness : public StandinScreenHarness {
public:
    explicit ListHarness(QSize windowSize = QSize(1180, 780));

    StandinCollection& collection(const QString& path = QStringLiteral("/gadget"));
    // `count` gadgets "کالا 1".. with prices 1000, 2000, ...
    void seedGadgets(int count, const QString& path = QStringLiteral("/gadget"));

    // The next profile load says: a staff member holding `permissions`.
    void useStaff(const QStringList& permissions);
    // The next profile load is answered only after a while (the permissions load meanwhile).
    void delayProfile(std::chrono::milliseconds delay = std::chrono::milliseconds(700));

    FakeFileSaver& fileSaver();
    FakeConnectivity& connectivity();

    // Shows `page` on top of the page stack.
    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }

    // The requests the stand-in received for `apiPath`: their targets (path and query).
    QList<QByteArray> targets(const QString& apiPath);
    // Query values of the last list request of `apiPath`.
    QList<std::pair<QString, QString>> lastListQuery(const QString& apiPath = QStringLiteral("/gadget"));
};

// The value of `key` in a request's query, or "<none>".
QString queryValue(const QList<std::pair<QString, QString>>& query, const QString& key);

// Waits until the list shows `area` (a second at most).
bool waitForArea(const ResourceListView* view, ResourceListView::Area area);

// The top-level dialog now shown whose object name is `name` (or of type T).
QWidget* shownDialog(const QString& objectName);
template <typename T>
T* shownDialogOf()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<T*>(top); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}
// Waits for the confirmation dialog and presses its yes or no button.
bool answerConfirmation(bool yes);

// The buttons of a card of the card list, by label.
QPushButton* cardButton(QWidget* card, const QString& label);

} // namespace ListTest

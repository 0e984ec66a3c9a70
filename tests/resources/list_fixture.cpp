#include "tests/resources/list_fixture.h"

#include "widgets/theme/theme.h"
#include "platform/fakes/fake_connectivity.h"
#include "platform/fakes/fake_file_saver.h"
#include "resources/resource_operations.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <map>

namespace ListTest {

QJsonObject Gadget::toJson() const
{
    // The id travels as "_id", the key fromJson reads back; changing one side alone would leave
    // every gadget read with an empty id.
    return {{QStringLiteral("_id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("price"), price},
            {QStringLiteral("status"), status},
            {QStringLiteral("note"), note}};
}

Gadget Gadget::fromJson(const QJsonObject& json)
{
    Gadget gadget;
    gadget.id = json.value(QLatin1String("_id")).toString();
    gadget.name = json.value(QLatin1String("name")).toString();
    gadget.price = json.value(QLatin1String("price")).toDouble();
    gadget.status = json.value(QLatin1String("status")).toString();
    gadget.note = json.value(QLatin1String("note")).toString();
    return gadget;
}

namespace {
QWidget* statusBadge(QWidget* parent, const Gadget& gadget)
{
    // Any status but the exact text "active", an empty one included, gets the inactive label and
    // colours.
    const bool active = gadget.status == QLatin1String("active");
    auto* badge = new QLabel(active ? QStringLiteral("فعال") : QStringLiteral("غیرفعال"), parent);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 2px 10px;"
                                        " font-size: 9pt; font-weight: 600; }")
                             .arg(active ? QStringLiteral("#E3F4EC") : QStringLiteral("#FDECEA"),
                                  active ? QStringLiteral("#1B7F4B") : QStringLiteral("#B3261E")));
    return badge;
}
} // namespace

ResourceDefinition<Gadget> gadgetDefinition(const GadgetSetup& setup)
{
    ResourceDefinition<Gadget> definition;
    definition.title = setup.title;
    definition.apiPath = setup.apiPath;
    // Name and price carry sort keys, while status and note opt out of sorting. The status
    // column's value stays the raw word; only statusBadge turns it into a translated label.
    definition.columns = {
        {.title = QStringLiteral("نام"), .type = ColumnType::text,
         .value = [](const Gadget& g) { return QVariant(g.name); }, .sortKey = QStringLiteral("name")},
        {.title = QStringLiteral("قیمت"), .type = ColumnType::currency,
         .value = [](const Gadget& g) { return QVariant(g.price); }, .sortKey = QStringLiteral("price")},
        {.title = QStringLiteral("وضعیت"), .type = ColumnType::text,
         .value = [](const Gadget& g) { return QVariant(g.status); }, .badgeBuilder = statusBadge,
         .sortable = false},
        {.title = QStringLiteral("توضیحات"), .type = ColumnType::text,
         .value = [](const Gadget& g) { return QVariant(g.note); }, .sortable = false},
    };
    definition.formFields = {
        {.key = QStringLiteral("name"), .label = QStringLiteral("نام"), .type = FieldType::text, .required = true},
        {.key = QStringLiteral("price"), .label = QStringLiteral("قیمت"), .type = FieldType::number, .grouped = true},
        {.key = QStringLiteral("note"), .label = QStringLiteral("توضیحات"), .type = FieldType::text},
    };
    if (setup.filters) {
        // Both filters share the key "status" and differ in their value, the same two words the
        // records hold.
        definition.filters = {
            {.label = QStringLiteral("فعال"), .key = QStringLiteral("status"), .value = QStringLiteral("active")},
            {.label = QStringLiteral("غیرفعال"), .key = QStringLiteral("status"), .value = QStringLiteral("inactive")},
        };
    }
    definition.rowActions = setup.rowActions;
    definition.crudActions = setup.crudActions;
    definition.exportable = setup.exportable;
    return definition;
}

const ResourceListProvider<Gadget>& gadgetProvider(const QString& apiPath)
{
    // The map outlives every test of the process and holds pointers, so a returned reference stays
    // valid as paths are added. Rig compares provider addresses to count invalidations, which
    // needs the same object for a path on each call.
    static std::map<QString, std::unique_ptr<ResourceListProvider<Gadget>>> providers;
    auto& slot = providers[apiPath];
    if (!slot) {
        slot = std::make_unique<ResourceListProvider<Gadget>>(
            makeResourceListProvider<Gadget>(resourcePageLoader<Gadget>(apiPath)));
    }
    return *slot;
}

QJsonObject gadgetJson(const QString& name, double price, const QString& status)
{
    // Leaves out "_id", unlike Gadget::toJson(), since a seeded record does not choose its own id.
    return {{QStringLiteral("name"), name}, {QStringLiteral("price"), price}, {QStringLiteral("status"), status},
            {QStringLiteral("note"), QString()}};
}

ListHarness::ListHarness(QSize windowSize) : StandinScreenHarness(windowSize)
{
    // The stand-in answers 404 for a path nobody declared: the gadgets are
    // declared here, empty until a test seeds them.
    collection();
}

StandinCollection& ListHarness::collection(const QString& path)
{
    return server->resources().collection(path);
}

void ListHarness::seedGadgets(int count, const QString& path)
{
    QList<QJsonObject> records;
    // Counting starts at 1 so that the number in the name matches the price: a count of 3 gives
    // 1000, 2000 and 3000, all "active" by gadgetJson's default. A count of 0 seeds an empty list.
    for (int i = 1; i <= count; ++i)
        records.append(gadgetJson(QStringLiteral("کالا %1").arg(i), 1000.0 * i));
    collection(path).seed(records);
}

void ListHarness::useStaff(const QStringList& permissions)
{
    scriptStaffProfile(*server, permissions);
}

void ListHarness::delayProfile(std::chrono::milliseconds delay)
{
    server->delayNext(QStringLiteral("/user/profile"), 1, delay);
}

FakeFileSaver& ListHarness::fileSaver()
{
    return *net().app.fakes.fileSaver;
}

FakeConnectivity& ListHarness::connectivity()
{
    return *net().app.fakes.connectivity;
}

QList<QByteArray> ListHarness::targets(const QString& apiPath)
{
    QList<QByteArray> result;
    // Joins method and target with a space, as in "GET /gadget", so a test can compare whole
    // requests and their order.
    for (const StandinRecord& record : server->requests(apiPath))
        result.append(record.method + ' ' + record.target);
    return result;
}

QList<std::pair<QString, QString>> ListHarness::lastListQuery(const QString& apiPath)
{
    return StandinScreenHarness::lastListQuery(apiPath);
}

QString queryValue(const QList<std::pair<QString, QString>>& query, const QString& key)
{
    for (const auto& [name, text] : query) {
        if (name == key)
            return text;
    }
    // The marker keeps an absent key apart from one sent with an empty value. If a key occurs
    // twice, the first one wins.
    return QStringLiteral("<none>");
}

bool waitForArea(const ResourceListView* view, ResourceListView::Area area)
{
    // Looks before it waits, so an area already shown costs no time; otherwise it polls up to 200
    // times, 10 ms apart.
    for (int i = 0; i < 200 && view->area() != area; ++i)
        QTest::qWait(10);
    return view->area() == area;
}

QWidget* shownDialog(const QString& objectName)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Hidden dialogs that are not yet deleted can still be among the top-level widgets, so
        // visibility counts as well as the name.
        if (top->isVisible() && top->objectName() == objectName)
            return top;
    }
    return nullptr;
}

bool answerConfirmation(bool yes)
{
    QWidget* dialog = nullptr;
    // The dialog may open only after a coroutine has run, so this polls for it, about two seconds
    // at most.
    for (int i = 0; i < 200 && !dialog; ++i) {
        dialog = shownDialog(QStringLiteral("resourceConfirmDialog"));
        if (!dialog)
            QTest::qWait(10);
    }
    if (!dialog)
        return false;
    // The buttons are found by object name, not by label, so translated texts do not matter here.
    auto* button = dialog->findChild<QPushButton*>(yes ? QStringLiteral("confirmYes") : QStringLiteral("confirmNo"));
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QPushButton* cardButton(QWidget* card, const QString& label)
{
    // Accepts a null card, so a failed card lookup can be passed straight in and ends as a null
    // button.
    if (!card)
        return nullptr;
    for (QPushButton* button : card->findChildren<QPushButton*>()) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

} // namespace ListTest

// The requests and permissions of a resource list: permission keys, offered
// row actions, server error texts, export paths, the pager's rules, and the
// create, update, delete, row-action and export flows against the stand-in.

#include "widgets/feedback/feedback.h"
#include "widgets/feedback/snack_host.h"
#include "core/net/api_error.h"
#include "widgets/net/no_internet_dialog.h"
#include "widgets/theme/theme.h"
#include "platform/fakes/fake_connectivity.h"
#include "platform/fakes/fake_file_saver.h"
#include "resources/list_pager.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form_dialog.h"
#include "resources/resource_operations.h"
#include "resources/resource_panel_form_dialog.h"
#include "tests/resources/list_fixture.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QLabel>
#include <QToolButton>
#include <QJsonDocument>
#include <QLineEdit>

#include <limits>
#include <stdexcept>

using namespace listtest;

Q_DECLARE_METATYPE(ListPresentation)
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

using Ops = ResourceOperations<Gadget>;

QJsonValue json(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

std::exception_ptr answered(int status, const QByteArray& body, const QString& message = QStringLiteral("پیام"))
{
    return std::make_exception_ptr(ApiError(ClientErrorKind::BadResponse, message, status, json(body), true));
}

std::exception_ptr unanswered()
{
    return std::make_exception_ptr(ApiError::noAnswer(ClientErrorKind::ConnectionError, QStringLiteral("خطای اتصال")));
}

std::exception_ptr otherFailure(const char* what)
{
    return std::make_exception_ptr(std::runtime_error(what));
}

// "none" for no map, else the map as compact JSON.
QByteArray mapText(const std::optional<QJsonObject>& map)
{
    return map ? QJsonDocument(*map).toJson(QJsonDocument::Compact) : QByteArrayLiteral("none");
}

CurrentUser staffHolding(const QStringList& permissions)
{
    CurrentUser user;
    user.isStaff = true;
    for (const QString& key : permissions)
        user.permissions.insert(key);
    return user;
}

// One list's operations over a plain view in the harness window.
struct Rig {
    explicit Rig(ListPresentation presentation, GadgetSetup setup = {})
    {
        harness.seedGadgets(3, setup.apiPath);
        view = harness.show(new QWidget);
        ops = std::make_shared<Ops>(harness.container(), gadgetDefinition(setup), gadgetProvider(setup.apiPath),
                                    presentation, view);
        QObject::connect(&harness.container(), &AppContainer::invalidated, view, [this](const void* provider) {
            if (provider == &ops->provider())
                ++invalidations;
        });
    }
    Gadget first() { return Gadget::fromJson(harness.collection(ops->definition().apiPath).records().first()); }
    QList<StandinRecord> sent(const QByteArray& method)
    {
        QList<StandinRecord> out;
        for (const StandinRecord& record : harness.standin().requests()) {
            if (record.method == method)
                out.append(record);
        }
        return out;
    }

    ListHarness harness;
    QWidget* view = nullptr;
    std::shared_ptr<Ops> ops;
    int invalidations = 0;
};

FormValues gadgetValues()
{
    return {{QStringLiteral("name"), QStringLiteral("چای سبز")},
            {QStringLiteral("price"), QStringLiteral("12000")},
            {QStringLiteral("note"), std::nullopt}};
}

} // namespace

class ResourceOperationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    // ---------------------------------------------------------------- permission keys

    void permissionPrefix_data()
    {
        QTest::addColumn<QString>("apiPath");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("own");
        QTest::newRow("collection") << "/product" << "product" << "";
        QTest::newRow("first segment only") << "/customer/debtors" << "customer" << "";
        QTest::newRow("nested collection") << "/gadget/parts" << "gadget" << "";
        QTest::newRow("no leading slash") << "brand" << "brand" << "";
        QTest::newRow("only one slash removed") << "//gadget" << "" << "";
        QTest::newRow("the definition's own") << "/gadget/parts" << "part" << "part";
    }
    void permissionPrefix()
    {
        QFETCH(QString, apiPath);
        QFETCH(QString, prefix);
        QFETCH(QString, own);
        if (own.isEmpty())
            QCOMPARE(resourcePermissionPrefix(apiPath), prefix);
        auto definition = gadgetDefinition({.apiPath = apiPath});
        definition.permissionPrefix = own;
        QCOMPARE(resourcePermissionPrefix(definition), prefix);
        // The operations ask for the same keys.
        ListHarness harness;
        QWidget* view = harness.show(new QWidget);
        const auto ops = std::make_shared<Ops>(harness.container(), definition, gadgetProvider(apiPath),
                                               ListPresentation::page, view);
        QCOMPARE(ops->permissionPrefix(), prefix);
    }

    // An action with its own prefix: a staff member holding only that prefix's keys edits and deletes.
    void offeredActionsFollowTheOwnPrefix()
    {
        auto definition = gadgetDefinition({});
        definition.permissionPrefix = QStringLiteral("part");
        QStringList ids;
        for (const auto& action : ::offeredRowActions(definition, staffHolding({"part.update", "part.delete"}),
                                                      EngineActionHandlers<Gadget>{}))
            ids << action.id;
        QCOMPARE(ids, (QStringList{RowActionId::edit, RowActionId::remove}));
        QVERIFY(::offeredRowActions(definition, staffHolding({"gadget.update", "gadget.delete"}),
                                    EngineActionHandlers<Gadget>{})
                    .isEmpty());
    }

    void offeredRowActions_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("crud");
        QTest::addColumn<QStringList>("labels");
        // The definition's actions: "مشاهده" (no key) and "پرداخت" (key "gadget.pay").
        const QStringList all{"مشاهده", "پرداخت", "ویرایش", "حذف"};
        QTest::newRow("owner sees every action") << true << false << QStringList() << true << all;
        QTest::newRow("owner without crud") << true << false << QStringList() << false
                                            << QStringList{"مشاهده", "پرداخت"};
        QTest::newRow("staff without keys") << true << true << QStringList() << true << QStringList{"مشاهده"};
        QTest::newRow("staff may edit") << true << true << QStringList{"gadget.update"} << true
                                        << QStringList{"مشاهده", "ویرایش"};
        QTest::newRow("staff may delete and pay") << true << true << QStringList{"gadget.delete", "gadget.pay"} << true
                                                  << QStringList{"مشاهده", "پرداخت", "حذف"};
        QTest::newRow("keys of another entity") << true << true
                                                << QStringList{"product.update", "product.delete", "product.pay"}
                                                << true << QStringList{"مشاهده"};
        QTest::newRow("crud keys without crud") << true << true << QStringList{"gadget.update", "gadget.delete"}
                                                << false << QStringList{"مشاهده"};
        QTest::newRow("permissions still loading") << false << true << QStringList() << true << QStringList{"مشاهده"};
    }
    void offeredRowActions()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, staff);
        QFETCH(QStringList, permissions);
        QFETCH(bool, crud);
        QFETCH(QStringList, labels);

        QList<QString> ran;
        RowAction<Gadget> view{.label = QStringLiteral("مشاهده"), .visibleWhen = [](const Gadget& g) { return g.price > 5; }};
        RowAction<Gadget> pay{.label = QStringLiteral("پرداخت"),
                              .tone = ActionTone::pay,
                              .pathBuilder = [](const Gadget&) -> QString { return QStringLiteral("/x"); },
                              .permissionKey = QStringLiteral("gadget.pay")};
        const auto definition = gadgetDefinition({.crudActions = crud, .rowActions = {view, pay}});
        CurrentUser user = !loaded ? denyAllUser() : staff ? staffHolding(permissions) : CurrentUser{false, {}, {}};

        EngineActionHandlers<Gadget> handlers;
        handlers.definitionAction = [&ran](const RowAction<Gadget>& action, const Gadget&) {
            // The original action arrives, with its request fields.
            ran << action.label + (action.pathBuilder ? QStringLiteral("+request") : QString());
            return resourceTaskDone();
        };
        handlers.edit = [&ran](const Gadget&) {
            ran << QStringLiteral("edit");
            return resourceTaskDone();
        };
        handlers.remove = [&ran](const Gadget&) {
            ran << QStringLiteral("delete");
            return resourceTaskDone();
        };
        const auto offered = ::offeredRowActions(definition, user, handlers);
        QStringList shown;
        for (const auto& action : offered)
            shown << action.label;
        QCOMPARE(shown, labels);

        // Every offered action has a handler; a copy keeps visibleWhen and drops the request fields.
        for (const auto& action : offered) {
            QVERIFY(action.onTap);
            QVERIFY(!action.pathBuilder);
            QVERIFY(!action.permissionKey);
            QCOMPARE(action.method, QStringLiteral("POST"));
            testasync::await(action.onTap(Gadget{}));
        }
        // The colour goes by the tone: the definition's own, edit and danger for the engine's two.
        for (const auto& action : offered) {
            const ActionTone expected = action.id == RowActionId::edit       ? ActionTone::edit
                                        : action.id == RowActionId::remove   ? ActionTone::danger
                                        : action.label == QStringLiteral("پرداخت") ? ActionTone::pay
                                                                                   : ActionTone::neutral;
            QCOMPARE(action.tone, expected);
        }
        if (!offered.isEmpty() && offered.first().label == QStringLiteral("مشاهده")) {
            QVERIFY(offered.first().visibleWhen);
            QVERIFY(!offered.first().visibleWhen(Gadget{.price = 1}));
        }
        QStringList expectedRuns;
        for (const QString& label : labels) {
            expectedRuns << (label == QStringLiteral("ویرایش") ? QStringLiteral("edit")
                             : label == QStringLiteral("حذف")  ? QStringLiteral("delete")
                             : label == QStringLiteral("پرداخت") ? QStringLiteral("پرداخت+request")
                                                                 : label);
        }
        QCOMPARE(ran, expectedRuns);
    }

    // ---------------------------------------------------------------- server error texts

    void serverErrorMessage_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("expected");
        QTest::newRow("server message") << answered(400, R"({"message":"نام تکراری است"})") << "نام تکراری است";
        QTest::newRow("empty message") << answered(400, R"({"message":""})") << "خطا در ذخیره‌سازی";
        QTest::newRow("message not a text") << answered(500, R"({"message":12})") << "خطا در ذخیره‌سازی";
        QTest::newRow("body not a map") << answered(500, R"(["x"])") << "خطا در ذخیره‌سازی";
        QTest::newRow("no answer") << unanswered() << "خطا در ذخیره‌سازی";
        QTest::newRow("another failure") << otherFailure("boom") << "خطا در ذخیره‌سازی";
    }
    void serverErrorMessage()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, expected);
        QCOMPARE(::serverErrorMessage(error), expected);
        if (expected == ResourceListTexts::saveFailed)
            QCOMPARE(::serverErrorMessage(error, QStringLiteral("پیش‌فرض")), QStringLiteral("پیش‌فرض"));
    }

    void fieldErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("panel");
        QTest::newRow("422 map") << 422 << QByteArray(R"({"errors":{"name":["تکراری","دوم"]}})")
                                 << QByteArray(R"({"name":["تکراری","دوم"]})") << QByteArray(R"({"name":["تکراری","دوم"]})");
        QTest::newRow("400 map: page only") << 400 << QByteArray(R"({"errors":{"name":"تکراری"},"message":"m"})")
                                            << QByteArray(R"({"name":"تکراری"})") << QByteArray("none");
        QTest::newRow("empty map") << 422 << QByteArray(R"({"errors":{}})") << QByteArray("{}") << QByteArray("{}");
        QTest::newRow("list form, later wins") << 422
            << QByteArray(R"({"errors":[{"field":"phone","message":"اول"},{"field":"phone","message":"دوم"},)"
                          R"({"field":null,"message":"x"},{"message":"y"},"z",{"field":"code","message":7}]})")
            << QByteArray(R"({"code":"7","phone":"دوم"})") << QByteArray("none");
        QTest::newRow("list without usable entries") << 400 << QByteArray(R"({"errors":[{"field":"a"},{"message":"b"}]})")
                                                     << QByteArray("none") << QByteArray("none");
        QTest::newRow("errors is a text") << 422 << QByteArray(R"({"errors":"bad"})") << QByteArray("none")
                                          << QByteArray("none");
        QTest::newRow("no errors") << 422 << QByteArray(R"({"message":"m"})") << QByteArray("none") << QByteArray("none");
        QTest::newRow("body is a list") << 422 << QByteArray("[1]") << QByteArray("none") << QByteArray("none");
    }
    void fieldErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, panel);
        const auto error = answered(status, body);
        QCOMPARE(mapText(serverFieldErrors(error)), page);
        QCOMPARE(mapText(panelFieldErrors(error)), panel);
    }

    void fieldErrorsWithoutAnswer()
    {
        QCOMPARE(serverFieldErrors(unanswered()), std::nullopt);
        QCOMPARE(panelFieldErrors(unanswered()), std::nullopt);
        QCOMPARE(serverFieldErrors(otherFailure("x")), std::nullopt);
    }

    // Field errors reach the form only when it can show one of them.
    void saveFieldErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("page");
        QTest::addColumn<bool>("panel");
        QTest::newRow("a field's message") << 422 << QByteArray(R"({"errors":{"name":["تکراری"]}})") << true << true;
        QTest::newRow("400 goes to the page only") << 400 << QByteArray(R"({"errors":{"name":"تکراری"}})") << true << false;
        QTest::newRow("empty map") << 422 << QByteArray(R"({"errors":{}})") << false << false;
        QTest::newRow("no field of the form") << 422 << QByteArray(R"({"errors":{"sku":"تکراری"}})") << false << false;
        QTest::newRow("empty list") << 422 << QByteArray(R"({"errors":{"name":[]}})") << false << false;
        QTest::newRow("blank text") << 422 << QByteArray(R"({"errors":{"name":" "}})") << false << false;
        QTest::newRow("one of several") << 422 << QByteArray(R"({"errors":{"sku":"x","price":["منفی"]}})") << true << true;
        QTest::newRow("list form") << 400 << QByteArray(R"({"errors":[{"field":"note","message":"بلند"}]})") << true
                                   << false;
    }
    void saveFieldErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, page);
        QFETCH(bool, panel);
        const auto fields = gadgetDefinition().formFields;
        const auto error = answered(status, body);
        QCOMPARE(::saveFieldErrors(error, ListPresentation::page, fields).has_value(), page);
        QCOMPARE(::saveFieldErrors(error, ListPresentation::panel, fields).has_value(), panel);
    }

    void saveFailureMessage_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<ListPresentation>("presentation");
        QTest::addColumn<bool>("creating");
        QTest::addColumn<QString>("expected");
        const auto server = answered(400, R"({"message":"سقف کالاها پر است"})");
        const auto other = otherFailure("Exception: قیمت نامعتبر");
        QTest::newRow("server message, page") << server << ListPresentation::page << true << "سقف کالاها پر است";
        QTest::newRow("server message, panel") << server << ListPresentation::panel << false << "سقف کالاها پر است";
        QTest::newRow("no answer") << unanswered() << ListPresentation::page << true << "خطا در ذخیره‌سازی";
        QTest::newRow("other, create, page") << other << ListPresentation::page << true << "قیمت نامعتبر";
        QTest::newRow("other, create, panel") << other << ListPresentation::panel << true
                                              << "خطا در ذخیره‌سازی: Exception: قیمت نامعتبر";
        QTest::newRow("other, update, page") << other << ListPresentation::page << false << "خطا در ذخیره‌سازی";
        QTest::newRow("other, update, panel") << other << ListPresentation::panel << false << "خطا در ذخیره‌سازی";
    }
    void saveFailureMessage()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(ListPresentation, presentation);
        QFETCH(bool, creating);
        QFETCH(QString, expected);
        QCOMPARE(::saveFailureMessage(error, presentation, creating), expected);
    }

    // A failed delete or expense cancel always says something.
    void operationFailureMessage_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("server message") << answered(409, R"({"message":"کالا در فاکتور استفاده شده"})") << "خطا در حذف"
                                        << "کالا در فاکتور استفاده شده";
        QTest::newRow("server without message") << answered(500, "{}") << "خطا در حذف" << "خطا در حذف";
        QTest::newRow("no answer") << unanswered() << "خطا در لغو هزینه" << "خطا در لغو هزینه";
        QTest::newRow("another failure") << otherFailure("keyring locked") << "خطا در حذف" << "خطا در حذف: keyring locked";
        QTest::newRow("another failure, cancel") << otherFailure("Exception: x") << "خطا در لغو هزینه"
                                                 << "خطا در لغو هزینه: x";
    }
    void operationFailureMessage()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, defaultText);
        QFETCH(QString, expected);
        QCOMPARE(::operationFailureMessage(error, defaultText), expected);
    }

    void listLoadErrorText_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("panel");
        const auto withBody = [](const QByteArray& body) {
            return std::make_exception_ptr(ApiError(ClientErrorKind::BadResponse, QString(), 500, json(body), true));
        };
        QTest::newRow("client message") << answered(403, R"({"message":"دسترسی ندارید"})", QStringLiteral("دسترسی ندارید"))
                                        << "خطا: دسترسی ندارید" << "خطا: دسترسی ندارید";
        QTest::newRow("body message") << withBody(R"({"message":"از بدنه"})") << "خطا: از بدنه" << "خطا: از بدنه";
        QTest::newRow("empty body message") << withBody(R"({"message":""})") << "خطا: " << "خطا: خطای ناشناخته";
        QTest::newRow("message not a text") << withBody(R"({"message":3})") << "خطا: خطای ناشناخته"
                                            << "خطا: خطای ناشناخته";
        QTest::newRow("no body") << withBody("") << "خطا: خطای ناشناخته" << "خطا: خطای ناشناخته";
        QTest::newRow("other failure") << otherFailure("Exception: list answer: bad") << "خطا: list answer: bad"
                                       << "خطا: list answer: bad";
    }
    void listLoadErrorText()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, page);
        QFETCH(QString, panel);
        QCOMPARE(::listLoadErrorText(error, ListPresentation::page), page);
        QCOMPARE(::listLoadErrorText(error, ListPresentation::panel), panel);
    }

    // ---------------------------------------------------------------- export path and pager

    void exportPath_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("filters"); // key=value
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page 3, search and a filter") << 3 << "tea cup" << "" << true << QStringList{"status=active"}
                                                    << "excel"
                                                    << "/gadget/export?format=excel&search=tea%20cup&status=active";
        QTest::newRow("nothing set") << 1 << "" << "" << true << QStringList() << "csv" << "/gadget/export?format=csv";
        QTest::newRow("sort and direction") << 2 << "" << "price" << false << QStringList() << "csv"
                                            << "/gadget/export?format=csv&sort=price&order=desc";
        QTest::newRow("spaces are a search") << 1 << "  " << "" << true << QStringList() << "excel"
                                             << "/gadget/export?format=excel&search=%20%20";
        QTest::newRow("everything in the query's order") << 7 << "x" << "name" << true
            << QStringList{"from_date=2025-03-21", "to_date=2025-04-20"} << "excel"
            << "/gadget/export?format=excel&search=x&sort=name&order=asc&from_date=2025-03-21&to_date=2025-04-20";
        QTest::newRow("a filter that only ends in page") << 4 << "" << "" << true << QStringList{"per_page=5"} << "csv"
                                                         << "/gadget/export?format=csv&per_page=5";
        QTest::newRow("persian search") << 1 << "چای" << "" << true << QStringList() << "csv"
                                        << "/gadget/export?format=csv&search=%DA%86%D8%A7%DB%8C";
    }
    void exportPath()
    {
        QFETCH(int, page);
        QFETCH(QString, search);
        QFETCH(QString, sort);
        QFETCH(bool, ascending);
        QFETCH(QStringList, filters);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QueryParameters filterMap;
        for (const QString& entry : filters)
            filterMap.set(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        const ListQuery query(page, 10, search, sort.isEmpty() ? std::nullopt : std::optional<QString>(sort), ascending,
                              filterMap);
        QCOMPARE(exportRequestPath(QStringLiteral("/gadget"), format, query), expected);
    }

    void exportFileName_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("excel") << "excel" << "کالاها.xlsx";
        QTest::newRow("csv") << "csv" << "کالاها.csv";
        QTest::newRow("anything else") << "pdf" << "کالاها.csv";
    }
    void exportFileName()
    {
        QFETCH(QString, format);
        QFETCH(QString, name);
        QCOMPARE(::exportFileName(QStringLiteral("کالاها"), format), name);
    }

    void pagerRules_data()
    {
        QTest::addColumn<QByteArray>("meta"); // "" = no meta
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("no meta") << QByteArray() << 1 << false << 1 << false << false;
        QTest::newRow("empty meta") << QByteArray("{}") << 1 << false << 1 << false << false;
        QTest::newRow("page 1 of 0") << QByteArray(R"({"pages":0})") << 1 << true << 0 << false << false;
        QTest::newRow("no pages counts 1") << QByteArray(R"({"total":4})") << 1 << true << 1 << false << false;
        QTest::newRow("first of five") << QByteArray(R"({"pages":5})") << 1 << true << 5 << false << true;
        QTest::newRow("middle") << QByteArray(R"({"pages":5})") << 3 << true << 5 << true << true;
        QTest::newRow("last") << QByteArray(R"({"pages":5})") << 5 << true << 5 << true << false;
        QTest::newRow("beyond the last") << QByteArray(R"({"pages":2})") << 3 << true << 2 << true << false;
        QTest::newRow("pages as a text") << QByteArray(R"({"pages":"3"})") << 1 << true << 3 << false << true;
        QTest::newRow("pages unreadable") << QByteArray(R"({"pages":"many"})") << 1 << true << 1 << false << false;
        QTest::newRow("pages beyond int") << QByteArray(R"({"pages":1e300})") << 2 << true << std::numeric_limits<int>::max()
                                          << true << true;
        QTest::newRow("negative pages") << QByteArray(R"({"pages":-4})") << 1 << true << 0 << false << false;
        QTest::newRow("pages beyond int as a text") << QByteArray(R"({"pages":"99999999999"})") << 1 << true << 1
                                                    << false << false;
    }
    void pagerRules()
    {
        QFETCH(QByteArray, meta);
        QFETCH(int, page);
        QFETCH(bool, shown);
        QFETCH(int, count);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        const std::optional<QJsonObject> map = meta.isEmpty() ? std::nullopt
                                                              : std::optional<QJsonObject>(json(meta).toObject());
        const PagerModel model = pagerModel(map, page);
        QCOMPARE(model.shown, shown);
        QCOMPARE(model.canPrevious, previous);
        QCOMPARE(model.canNext, next);
        if (!shown)
            return;
        QCOMPARE(model.pageCount, count);
        // What the two pagers show.
        ListPager pagePager(ListPager::Style::page);
        pagePager.setModel(model);
        QCOMPARE(pagePager.text(), QStringLiteral("صفحه %1 از %2").arg(page).arg(count));
        QCOMPARE(pagePager.previousButton()->isEnabled(), previous);
        QCOMPARE(pagePager.nextButton()->isEnabled(), next);
        ListPager panelPager(ListPager::Style::panel);
        panelPager.setModel(model);
        QCOMPARE(panelPager.text(), QStringLiteral("صفحه %1 از %2").arg(page).arg(count));
    }

    // ---------------------------------------------------------------- create and update

    void createSendsTheValues_data()
    {
        QTest::addColumn<int>("transform"); // 0 none, 1 gives none, 2 gives a map
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no transform") << 0 << QByteArray(R"({"name":"چای سبز","note":null,"price":"12000"})");
        QTest::newRow("transform gives none") << 1 << QByteArray(R"({"name":"چای سبز","note":null,"price":"12000"})");
        QTest::newRow("transform gives a map") << 2 << QByteArray(R"({"name":"چای سبز","price":12000})");
    }
    void createSendsTheValues()
    {
        QFETCH(int, transform);
        QFETCH(QByteArray, body);
        Rig rig(ListPresentation::page);
        auto definition = rig.ops->definition();
        bool sawRow = true;
        if (transform > 0) {
            definition.requestTransform = [transform, &sawRow](const FormValues& values,
                                                               const Gadget* row) -> std::optional<QJsonObject> {
                sawRow = row != nullptr;
                if (transform == 1)
                    return std::nullopt;
                return QJsonObject{{QStringLiteral("name"), *values.value(QStringLiteral("name"))},
                                   {QStringLiteral("price"), values.value(QStringLiteral("price"))->toInt()}};
            };
        }
        rig.ops = std::make_shared<Ops>(rig.harness.container(), definition, gadgetProvider(), ListPresentation::page,
                                        rig.view);

        QPointer<QDialog> dialog = rig.ops->openCreateDialog();
        QVERIFY(qobject_cast<ResourceFormDialog*>(dialog));
        QCOMPARE(static_cast<ResourceFormDialog*>(dialog.data())->titleLabel()->text(),
                 QStringLiteral("افزودن کالای آزمایشی"));
        await(rig.ops->createResourceRecord(gadgetValues(), {}, dialog));

        const auto posts = rig.sent("POST");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].apiPath, QStringLiteral("/gadget"));
        QCOMPARE(QJsonDocument(posts[0].json()).toJson(QJsonDocument::Compact), body);
        if (transform > 0)
            QVERIFY(!sawRow);
        // Saved: the dialog closes, the list is fetched again, nothing is said.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(rig.invalidations, 1);
        QVERIFY(rig.harness.takeSnacks().isEmpty());
        QCOMPARE(rig.harness.collection().size(), 4);
    }

    void updateNeverSendsTheId_data()
    {
        QTest::addColumn<int>("transform"); // 0 none, 1 gives none, 2 puts the id back
        QTest::addColumn<bool>("idSent");
        QTest::newRow("no transform") << 0 << false;
        QTest::newRow("transform gives none") << 1 << false;
        QTest::newRow("transform puts it back") << 2 << true;
    }
    void updateNeverSendsTheId()
    {
        QFETCH(int, transform);
        QFETCH(bool, idSent);
        Rig rig(ListPresentation::panel);
        auto definition = rig.ops->definition();
        const Gadget* seen = nullptr;
        QString seenName;
        if (transform > 0) {
            definition.requestTransform = [transform, &seen, &seenName](const FormValues& values,
                                                                        const Gadget* row) -> std::optional<QJsonObject> {
                seen = row;
                seenName = row ? row->name : QString();
                if (transform == 1)
                    return std::nullopt;
                QJsonObject body = formValuesToJson(values);
                body.insert(QStringLiteral("id"), row->id);
                return body;
            };
        }
        rig.ops = std::make_shared<Ops>(rig.harness.container(), definition, gadgetProvider(), ListPresentation::panel,
                                        rig.view);
        const Gadget row = rig.first();
        FormValues values = gadgetValues();
        values.insert(QStringLiteral("id"), QStringLiteral("forged"));
        await(rig.ops->updateResourceRecord(row.id, row, values, {}));

        const auto puts = rig.sent("PUT");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].apiPath, QStringLiteral("/gadget/") + row.id);
        QCOMPARE(puts[0].json().contains(QStringLiteral("id")), idSent);
        if (idSent)
            QCOMPARE(puts[0].json().value(QStringLiteral("id")).toString(), row.id);
        if (transform > 0)
            QCOMPARE(seenName, row.name);
        QCOMPARE(rig.harness.collection().find(row.id)->value(QStringLiteral("name")).toString(), QStringLiteral("چای سبز"));
    }

    void editDialogStartsFromTheRecord_data()
    {
        QTest::addColumn<ListPresentation>("presentation");
        QTest::newRow("page") << ListPresentation::page;
        QTest::newRow("panel") << ListPresentation::panel;
    }
    void editDialogStartsFromTheRecord()
    {
        QFETCH(ListPresentation, presentation);
        Rig rig(presentation);
        Gadget row = rig.first();
        row.price = 1234567;
        QDialog* dialog = rig.ops->openEditDialog(row);
        QVERIFY(dialog && dialog->isVisible());
        ResourceForm* form = nullptr;
        if (presentation == ListPresentation::page) {
            auto* page = qobject_cast<ResourceFormDialog*>(dialog);
            QVERIFY(page);
            QCOMPARE(page->titleLabel()->text(), QStringLiteral("ویرایش کالای آزمایشی"));
            form = page->form();
        } else {
            auto* panel = qobject_cast<ResourcePanelFormDialog*>(dialog);
            QVERIFY(panel);
            QCOMPARE(panel->titleLabel()->text(), QStringLiteral("ویرایش کالای آزمایشی"));
            form = panel->form();
        }
        QCOMPARE(form->fieldText(QStringLiteral("name")), row.name);
        QCOMPARE(form->fieldText(QStringLiteral("price")), QStringLiteral("1,234,567"));
        QVERIFY(formRowAs<Gadget>(form->row()));
        QCOMPARE(formRowAs<Gadget>(form->row())->id, row.id);
        dialog->close();
    }

    // A refused or failed save: field messages under the fields, or a snack bar.
    void saveFailures_data()
    {
        QTest::addColumn<ListPresentation>("presentation");
        QTest::addColumn<int>("status"); // 0: the request transform throws
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("nameMessage");
        QTest::addColumn<QString>("snack");
        const QByteArray nameErrors = R"({"message":"اطلاعات نامعتبر","errors":{"name":["نام تکراری است","x"]}})";
        QTest::newRow("422, page") << ListPresentation::page << 422 << nameErrors << "نام تکراری است" << "";
        QTest::newRow("422, panel") << ListPresentation::panel << 422 << nameErrors << "نام تکراری است" << "";
        QTest::newRow("400, page") << ListPresentation::page << 400 << nameErrors << "نام تکراری است" << "";
        QTest::newRow("400, panel") << ListPresentation::panel << 400 << nameErrors << "" << "اطلاعات نامعتبر";
        const QByteArray listErrors = R"({"errors":[{"field":"name","message":"نام کوتاه است"}]})";
        QTest::newRow("list form, page") << ListPresentation::page << 422 << listErrors << "نام کوتاه است" << "";
        QTest::newRow("list form, panel") << ListPresentation::panel << 422 << listErrors << "" << "خطا در ذخیره‌سازی";
        const QByteArray emptyErrors = R"({"message":"ثبت انجام نشد","errors":{}})";
        QTest::newRow("empty errors, page") << ListPresentation::page << 422 << emptyErrors << "" << "ثبت انجام نشد";
        QTest::newRow("empty errors, panel") << ListPresentation::panel << 422 << emptyErrors << "" << "ثبت انجام نشد";
        const QByteArray unknownField = R"({"message":"کد تکراری است","errors":{"sku":"تکراری"}})";
        QTest::newRow("unknown field, page") << ListPresentation::page << 422 << unknownField << "" << "کد تکراری است";
        QTest::newRow("message only") << ListPresentation::page << 500 << QByteArray(R"({"message":"خطای سرور"})") << ""
                                      << "خطای سرور";
        QTest::newRow("transform throws, page") << ListPresentation::page << 0 << QByteArray() << ""
                                                << "قیمت خوانا نیست";
        QTest::newRow("transform throws, panel") << ListPresentation::panel << 0 << QByteArray() << ""
                                                 << "خطا در ذخیره‌سازی: Exception: قیمت خوانا نیست";
    }
    void saveFailures()
    {
        QFETCH(ListPresentation, presentation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, nameMessage);
        QFETCH(QString, snack);
        Rig rig(presentation);
        if (status == 0) {
            auto definition = rig.ops->definition();
            definition.requestTransform = [](const FormValues&, const Gadget*) -> std::optional<QJsonObject> {
                throw std::runtime_error("Exception: قیمت خوانا نیست");
            };
            rig.ops = std::make_shared<Ops>(rig.harness.container(), definition, gadgetProvider(), presentation,
                                            rig.view);
        } else {
            rig.harness.standin().scriptNext(QStringLiteral("/gadget"), 1,
                                             StandinReply::raw(status, body, "application/json"));
        }
        QPointer<QDialog> dialog = rig.ops->openCreateDialog();
        std::optional<QJsonObject> handed;
        const SetErrors setErrors = [&handed](const QJsonObject& errors) { handed = errors; };
        await(rig.ops->createResourceRecord(gadgetValues(), setErrors, dialog));

        QVERIFY(dialog && dialog->isVisible());
        QString handedName;
        if (handed) {
            const QJsonValue name = handed->value(QStringLiteral("name"));
            handedName = name.isArray() ? name.toArray().first().toString() : name.toString();
        }
        QCOMPARE(handedName, nameMessage);
        QStringList snacks = rig.harness.takeSnackTexts();
        QCOMPARE(snacks, snack.isEmpty() ? QStringList() : QStringList{snack});
        QCOMPARE(rig.invalidations, 0);
        dialog->close();
    }

    // The panel's form shows a field message of a refused save under its field.
    void panelFormShowsTheFieldMessage()
    {
        Rig rig(ListPresentation::panel);
        rig.harness.standin().scriptNext(
            QStringLiteral("/gadget"), 1,
            StandinReply::json(422, QJsonObject{{QStringLiteral("errors"),
                                                 QJsonObject{{QStringLiteral("name"), QJsonArray{QStringLiteral("نام تکراری است")}}}}}));
        auto* dialog = static_cast<ResourcePanelFormDialog*>(rig.ops->openCreateDialog());
        ResourceForm* form = dialog->form();
        form->slot(QStringLiteral("name"))->lineEdit()->setText(QStringLiteral("چای"));
        form->textEdited(QStringLiteral("name"), QStringLiteral("چای"));
        await(form->submitResourceForm());
        QVERIFY(dialog->isVisible());
        QCOMPARE(form->slot(QStringLiteral("name"))->message().value_or(QString()), QStringLiteral("نام تکراری است"));
        QVERIFY(rig.harness.takeSnacks().isEmpty());
        dialog->close();
    }

    void closedDialogStaysClosed()
    {
        Rig rig(ListPresentation::page);
        rig.harness.standin().delayNext(QStringLiteral("/gadget"), 1, std::chrono::milliseconds(200));
        QDialog* dialog = rig.ops->openCreateDialog();
        QPointer<QDialog> guard(dialog);
        QWidget other;
        other.show();
        auto saving = rig.ops->createResourceRecord(gadgetValues(), {}, dialog);
        dialog->close();
        await(std::move(saving));
        QVERIFY(!guard || !guard->isVisible());
        QVERIFY(other.isVisible());
        QCOMPARE(rig.invalidations, 1);
    }

    // ---------------------------------------------------------------- delete

    void deleteAsksThenSends_data()
    {
        QTest::addColumn<ListPresentation>("presentation");
        QTest::addColumn<bool>("yes");
        QTest::newRow("page, yes") << ListPresentation::page << true;
        QTest::newRow("page, no") << ListPresentation::page << false;
        QTest::newRow("panel, yes") << ListPresentation::panel << true;
        QTest::newRow("panel, no") << ListPresentation::panel << false;
    }
    void deleteAsksThenSends()
    {
        QFETCH(ListPresentation, presentation);
        QFETCH(bool, yes);
        Rig rig(presentation);
        const Gadget row = rig.first();
        auto running = rig.ops->deleteRow(row);
        QWidget* question = nullptr;
        QTRY_VERIFY((question = shownDialog(QStringLiteral("resourceConfirmDialog"))));
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("حذف"));
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), QStringLiteral("آیا مطمئن هستید؟"));
        QCOMPARE(question->findChild<QPushButton*>(QStringLiteral("confirmNo"))->text(), QStringLiteral("لغو"));
        QCOMPARE(question->findChild<QPushButton*>(QStringLiteral("confirmYes"))->text(), QStringLiteral("حذف"));
        QVERIFY(answerConfirmation(yes));
        await(std::move(running));

        const auto deletes = rig.sent("DELETE");
        QCOMPARE(deletes.size(), yes ? 1 : 0);
        if (yes) {
            QCOMPARE(deletes[0].apiPath, QStringLiteral("/gadget/") + row.id);
            QVERIFY(deletes[0].body.isEmpty());
        }
        QCOMPARE(rig.invalidations, yes ? 1 : 0);
        QCOMPARE(rig.harness.collection().size(), yes ? 2 : 3);
        QVERIFY(rig.harness.takeSnacks().isEmpty());
    }

    // Offline: nothing is sent; when the connection returns the page deletes
    // without asking again, the panel asks again.
    void deleteRetryAfterTheConnectionReturns_data()
    {
        QTest::addColumn<ListPresentation>("presentation");
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("page") << ListPresentation::page << false;
        QTest::newRow("panel") << ListPresentation::panel << true;
    }
    void deleteRetryAfterTheConnectionReturns()
    {
        QFETCH(ListPresentation, presentation);
        QFETCH(bool, asksAgain);
        Rig rig(presentation);
        rig.harness.connectivity().setOffline();
        auto running = rig.ops->deleteRow(rig.first());
        QVERIFY(answerConfirmation(true));
        await(std::move(running));
        QTRY_VERIFY(shownDialogOf<NoInternetDialog>());
        QCOMPARE(rig.sent("DELETE").size(), 0);

        rig.harness.connectivity().setOnline();
        if (asksAgain)
            QVERIFY(answerConfirmation(true));
        QTRY_COMPARE(rig.sent("DELETE").size(), 1);
        QTRY_COMPARE(rig.invalidations, 1);
        QVERIFY(!shownDialog(QStringLiteral("resourceConfirmDialog")));
    }

    void deleteRefusedSaysWhy()
    {
        Rig rig(ListPresentation::page);
        StandinCollectionOptions options;
        options.beforeDelete = [](const QJsonObject&) -> std::optional<StandinReply> {
            return StandinReply::failure(409, QStringLiteral("کالا در فاکتور استفاده شده است"));
        };
        rig.harness.collection().setOptions(options);
        auto running = rig.ops->deleteRow(rig.first());
        QVERIFY(answerConfirmation(true));
        await(std::move(running));
        const auto snacks = rig.harness.takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, QStringLiteral("کالا در فاکتور استفاده شده است"));
        QCOMPARE(snacks[0].color, errorSnackColor);
        QCOMPARE(rig.invalidations, 0);
    }

    // ---------------------------------------------------------------- row actions

    void rowActionRequest_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<bool>("sent");
        QTest::newRow("no question") << false << true << "PUT" << true << true;
        QTest::newRow("question answered yes") << true << true << "PATCH" << true << true;
        QTest::newRow("question answered no") << true << false << "PATCH" << true << false;
        QTest::newRow("default method, no body") << false << true << "POST" << false << true;
    }
    void rowActionRequest()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, yes);
        QFETCH(QString, method);
        QFETCH(bool, withBody);
        QFETCH(bool, sent);
        Rig rig(ListPresentation::page);
        int after = 0;
        rig.ops = std::make_shared<Ops>(
            rig.harness.container(), rig.ops->definition(), gadgetProvider(), ListPresentation::page, rig.view,
            ResourceOperationHooks<Gadget>{.afterAction = [&after](QWidget*, AppContainer&, const RowAction<Gadget>&,
                                                                   const Gadget&) { ++after; }});
        RowAction<Gadget> action{.label = QStringLiteral("غیرفعال کردن"),
                                 .pathBuilder = [](const Gadget& g) -> QString { return QStringLiteral("/gadget/") + g.id + QStringLiteral("/status"); },
                                 .method = method};
        if (withBody)
            action.body = QJsonObject{{QStringLiteral("status"), QStringLiteral("inactive")}};
        if (confirm)
            action.confirmText = QStringLiteral("کالا غیرفعال شود؟");
        const Gadget row = rig.first();
        auto running = rig.ops->handleRowAction(action, row);
        if (confirm) {
            QWidget* question = nullptr;
            QTRY_VERIFY((question = shownDialog(QStringLiteral("resourceConfirmDialog"))));
            QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), action.label);
            QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), *action.confirmText);
            QCOMPARE(question->findChild<QPushButton*>(QStringLiteral("confirmNo"))->text(), QStringLiteral("انصراف"));
            QCOMPARE(question->findChild<QPushButton*>(QStringLiteral("confirmYes"))->text(), action.label);
            QVERIFY(answerConfirmation(yes));
        }
        await(std::move(running));
        const auto requests = rig.sent(method.toLatin1());
        QCOMPARE(requests.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(requests[0].apiPath, QStringLiteral("/gadget/") + row.id + QStringLiteral("/status"));
            QCOMPARE(requests[0].json(), withBody ? *action.body : QJsonObject());
        }
        QCOMPARE(rig.invalidations, sent ? 1 : 0);
        QCOMPARE(after, 0);
    }

    void rowActionRequestFailure()
    {
        Rig rig(ListPresentation::panel);
        RowAction<Gadget> action{.label = QStringLiteral("ارسال"),
                                 .pathBuilder = [](const Gadget& g) -> QString { return QStringLiteral("/gadget/") + g.id + QStringLiteral("/send"); }};
        const Gadget row = rig.first();
        rig.harness.standin().failNext(QStringLiteral("/gadget/") + row.id + QStringLiteral("/send"), 1, 500, {});
        await(rig.ops->handleRowAction(action, row));
        QCOMPARE(rig.harness.takeSnackTexts(), QStringList{QStringLiteral("خطا در انجام عملیات")});
        QCOMPARE(rig.invalidations, 0);
    }

    // What a definition action does, by its fields: its label decides nothing.
    void rowActionDispatch_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("onTap");
        QTest::addColumn<bool>("pathBuilder");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("the edit id opens the edit form") << "edit" << "اصلاح" << true << true << "edit";
        QTest::newRow("labelled like the engine's edit: its own handler") << "own" << "ویرایش" << true << false << "tap";
        QTest::newRow("a cancel runs its handler") << "own" << "لغو" << true << false << "tap";
        QTest::newRow("a cancel sends its request") << "own" << "لغو" << false << true << "request";
        QTest::newRow("own handler, then afterAction") << "own" << "مشاهده" << true << false << "tap";
        QTest::newRow("neither handler nor request") << "own" << "مشاهده" << false << false << "nothing";
    }
    void rowActionDispatch()
    {
        QFETCH(QString, id);
        QFETCH(QString, label);
        QFETCH(bool, onTap);
        QFETCH(bool, pathBuilder);
        QFETCH(QString, outcome);
        Rig rig(ListPresentation::page);
        int taps = 0;
        QStringList after;
        rig.ops = std::make_shared<Ops>(
            rig.harness.container(), rig.ops->definition(), gadgetProvider(), ListPresentation::page, rig.view,
            ResourceOperationHooks<Gadget>{.afterAction = [&after](QWidget* context, AppContainer&,
                                                                   const RowAction<Gadget>& action, const Gadget& row) {
                QVERIFY(context);
                after << action.id + u':' + row.name;
            }});
        RowAction<Gadget> action{.id = id, .label = label};
        if (onTap) {
            action.onTap = [&taps](const Gadget&) -> QCoro::Task<void> {
                ++taps;
                co_return;
            };
        }
        if (pathBuilder)
            action.pathBuilder = [](const Gadget& g) -> QString { return QStringLiteral("/gadget/") + g.id + QStringLiteral("/do"); };
        const Gadget row = rig.first();
        await(rig.ops->handleRowAction(action, row));

        auto* editDialog = shownDialogOf<ResourceFormDialog>();
        QCOMPARE(editDialog != nullptr, outcome == QLatin1String("edit"));
        if (editDialog) {
            QCOMPARE(editDialog->titleLabel()->text(), QStringLiteral("ویرایش کالای آزمایشی"));
            editDialog->close();
        }
        QCOMPARE(taps, outcome == QLatin1String("tap") ? 1 : 0);
        QCOMPARE(after, outcome == QLatin1String("tap") ? QStringList{id + u':' + row.name} : QStringList());
        QCOMPARE(rig.sent("POST").size(), outcome == QLatin1String("request") ? 1 : 0);
        QCOMPARE(rig.invalidations, outcome == QLatin1String("request") ? 1 : 0);
    }

    // `run` is told where it runs: the list's view, the container and the presentation.
    void runKnowsItsList_data()
    {
        QTest::addColumn<ListPresentation>("presentation");
        QTest::newRow("page") << ListPresentation::page;
        QTest::newRow("panel") << ListPresentation::panel;
    }
    void runKnowsItsList()
    {
        QFETCH(ListPresentation, presentation);
        Rig rig(presentation);
        std::optional<RowActionContext> seen;
        QString name;
        RowAction<Gadget> action{.id = QStringLiteral("look"),
                                 .label = QStringLiteral("مشاهده"),
                                 .run = [&seen, &name](const RowActionContext& context, const Gadget& row) -> QCoro::Task<void> {
                                     seen = context;
                                     name = row.name;
                                     co_return;
                                 }};
        const Gadget row = rig.first();
        // Through the offered copy, as a list's button runs it.
        auto definition = rig.ops->definition();
        definition.rowActions = {action};
        auto ops = std::make_shared<Ops>(rig.harness.container(), definition, gadgetProvider(), presentation, rig.view);
        const auto offered = ops->offeredRowActions();
        QCOMPARE(offered.first().id, QStringLiteral("look"));
        await(offered.first().onTap(row));
        QVERIFY(seen);
        QCOMPARE(seen->view, rig.view);
        QCOMPARE(seen->container, &rig.harness.container());
        QCOMPARE(seen->presentation, presentation);
        QCOMPARE(name, row.name);
    }

    // A declarative action with its own question, failure text and no connection check
    // (how a cancel that must reach the server at once is declared).
    void declarativeActionWithItsOwnTexts()
    {
        Rig rig(ListPresentation::page);
        RowAction<Gadget> cancel{.id = QStringLiteral("cancel"),
                                 .label = QStringLiteral("لغو"),
                                 .pathBuilder = [](const Gadget& g) -> QString {
                                     return QStringLiteral("/gadget/") + recordPathSegment(g.id) + QStringLiteral("/cancel");
                                 },
                                 .method = QStringLiteral("PUT"),
                                 .confirmText = QStringLiteral("آیا مطمئن هستید؟ این عملیات قابل بازگشت نیست."),
                                 .confirmTitle = QStringLiteral("لغو کالا"),
                                 .confirmYes = QStringLiteral("بله، لغو شود"),
                                 .confirmNo = QStringLiteral("خیر"),
                                 .destructive = true,
                                 .failureText = QStringLiteral("خطا در لغو کالا"),
                                 .checksConnectivity = false};
        const Gadget row = rig.first();
        rig.harness.connectivity().setOffline();
        auto running = rig.ops->handleRowAction(cancel, row);
        QWidget* question = nullptr;
        QTRY_VERIFY((question = shownDialog(QStringLiteral("resourceConfirmDialog"))));
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("لغو کالا"));
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), *cancel.confirmText);
        // The question may hold a record's name: never read as markup.
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogTitle"))->textFormat(), Qt::PlainText);
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogMessage"))->textFormat(), Qt::PlainText);
        QCOMPARE(question->findChild<QPushButton*>(QStringLiteral("confirmNo"))->text(), QStringLiteral("خیر"));
        QCOMPARE(question->findChild<QPushButton*>(QStringLiteral("confirmYes"))->text(), QStringLiteral("بله، لغو شود"));
        QVERIFY(answerConfirmation(true));
        await(std::move(running));
        const auto puts = rig.sent("PUT");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].apiPath, QStringLiteral("/gadget/") + row.id + QStringLiteral("/cancel"));
        QCOMPARE(rig.invalidations, 1);
    }

    // A failed declarative action with a failure text of its own says why, on the page and on the panel.
    void declarativeActionFailureText_data()
    {
        QTest::addColumn<ListPresentation>("presentation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        QTest::newRow("page, server message") << ListPresentation::page
                                              << QByteArray(R"({"message":"این کالا قبلاً لغو شده"})")
                                              << "این کالا قبلاً لغو شده";
        QTest::newRow("page, no message") << ListPresentation::page << QByteArray("{}") << "خطا در لغو کالا";
        QTest::newRow("panel, no message") << ListPresentation::panel << QByteArray("{}") << "خطا در لغو کالا";
    }
    void declarativeActionFailureText()
    {
        QFETCH(ListPresentation, presentation);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        Rig rig(presentation);
        const Gadget row = rig.first();
        rig.harness.standin().failNext(QStringLiteral("/gadget/") + row.id + QStringLiteral("/cancel"), 1, 400,
                                       json(body).toObject());
        RowAction<Gadget> cancel{.label = QStringLiteral("لغو"),
                                 .pathBuilder = [](const Gadget& g) -> QString { return QStringLiteral("/gadget/") + g.id + QStringLiteral("/cancel"); },
                                 .method = QStringLiteral("PUT"),
                                 .failureText = QStringLiteral("خطا در لغو کالا")};
        await(rig.ops->handleRowAction(cancel, row));
        QCOMPARE(rig.harness.takeSnackTexts(), QStringList{snack});
        QCOMPARE(rig.invalidations, 0);
    }

    void failingHandlerEndsQuietly()
    {
        Rig rig(ListPresentation::page);
        int after = 0;
        rig.ops = std::make_shared<Ops>(
            rig.harness.container(), rig.ops->definition(), gadgetProvider(), ListPresentation::page, rig.view,
            ResourceOperationHooks<Gadget>{
                .afterAction = [&after](QWidget*, AppContainer&, const RowAction<Gadget>&, const Gadget&) { ++after; }});
        RowAction<Gadget> action{.label = QStringLiteral("چاپ"), .onTap = [](const Gadget&) -> QCoro::Task<void> {
                                     throw std::runtime_error("printer offline");
                                     co_return;
                                 }};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(rig.ops->handleRowAction(action, rig.first())));
        QCOMPARE(after, 0);
        QVERIFY(rig.harness.takeSnacks().isEmpty());
    }

    void afterActionNeedsTheListShown()
    {
        Rig rig(ListPresentation::page);
        int after = 0;
        QWidget* view = new QWidget;
        rig.ops = std::make_shared<Ops>(
            rig.harness.container(), rig.ops->definition(), gadgetProvider(), ListPresentation::page, view,
            ResourceOperationHooks<Gadget>{
                .afterAction = [&after](QWidget*, AppContainer&, const RowAction<Gadget>&, const Gadget&) { ++after; }});
        RowAction<Gadget> action{.label = QStringLiteral("مشاهده"), .onTap = [view](const Gadget&) -> QCoro::Task<void> {
                                     // The list closes while the handler runs.
                                     delete view;
                                     co_return;
                                 }};
        await(rig.ops->handleRowAction(action, rig.first()));
        QVERIFY(!rig.ops->isMounted());
        QCOMPARE(after, 0);
    }

    // ---------------------------------------------------------------- export

    void exportSavesTheFile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("saver"); // 0 saves, 1 cancelled, 2 fails
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("red");
        QTest::newRow("excel saved") << "excel" << 0 << "فایل با موفقیت ذخیره شد" << false;
        QTest::newRow("csv saved") << "csv" << 0 << "فایل با موفقیت ذخیره شد" << false;
        QTest::newRow("place not chosen") << "csv" << 1 << "ذخیره‌سازی لغو شد" << true;
        QTest::newRow("file not written") << "excel" << 2 << "خطا در دریافت خروجی: disk full" << true;
    }
    void exportSavesTheFile()
    {
        QFETCH(QString, format);
        QFETCH(int, saver);
        QFETCH(QString, snack);
        QFETCH(bool, red);
        Rig rig(ListPresentation::panel);
        rig.ops->state().page = 2;
        rig.ops->state().search = QStringLiteral("کالا");
        rig.ops->state().filters.set(QStringLiteral("status"), QStringLiteral("active"));
        FakeFileSaver& files = rig.harness.fileSaver();
        files.answer = saver == 1 ? std::nullopt : std::optional<QString>(QStringLiteral("/tmp/gadgets"));
        files.fail = saver == 2;

        await(rig.ops->exportResourceList(format));

        const auto gets = rig.sent("GET");
        QCOMPARE(gets.size(), 1);
        QCOMPARE(gets[0].target, QByteArray("/api/v1/gadget/export?format=") + format.toLatin1()
                                     + "&search=%DA%A9%D8%A7%D9%84%D8%A7&status=active");
        QCOMPARE(files.calls, 1);
        QCOMPARE(files.lastName, format == QLatin1String("excel") ? QStringLiteral("کالای آزمایشی.xlsx")
                                                                  : QStringLiteral("کالای آزمایشی.csv"));
        QCOMPARE(files.lastTitle, QStringLiteral("ذخیره فایل خروجی"));
        QVERIFY(!files.lastBytes.isEmpty());
        const auto snacks = rig.harness.takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, snack);
        QCOMPARE(snacks[0].color, red ? errorSnackColor : Theme::colors().success);
        QCOMPARE(rig.invalidations, 0);
    }

    void exportRequestFailure()
    {
        Rig rig(ListPresentation::page);
        rig.harness.standin().failNext(QStringLiteral("/gadget/export"), 1, 500,
                                       {{QStringLiteral("message"), QStringLiteral("خروجی ساخته نشد")}});
        await(rig.ops->exportResourceList(QStringLiteral("csv")));
        QCOMPARE(rig.harness.fileSaver().calls, 0);
        QCOMPARE(rig.harness.takeSnackTexts(), QStringList{QStringLiteral("خطا در دریافت خروجی: خروجی ساخته نشد")});
    }

    // ---------------------------------------------------------------- refresh

    // A change drops every cached page of the list: other pages, searches and sorts too.
    void refreshDropsEveryPage()
    {
        Rig rig(ListPresentation::panel);
        rig.ops->state().page = 2;
        const ListQuery query = rig.ops->currentListQuery();
        QCOMPARE(query.limit(), 20);
        const ListQuery searched(1, 20, QStringLiteral("چای"), {}, true, {});
        auto before = rig.harness.container().get(gadgetProvider(), query);
        auto other = rig.harness.container().get(gadgetProvider(), searched);
        rig.ops->refreshResourceList();
        QVERIFY(rig.harness.container().get(gadgetProvider(), query) != before);
        QVERIFY(rig.harness.container().get(gadgetProvider(), searched) != other);
        QCOMPARE(rig.invalidations, 1);
    }

    // afterRefresh runs after every refresh; its failure stays its own.
    void afterRefreshRunsAfterEachRefresh_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("quiet") << false;
        QTest::newRow("failing") << true;
    }
    void afterRefreshRunsAfterEachRefresh()
    {
        QFETCH(bool, throws);
        Rig rig(ListPresentation::page);
        int runs = 0;
        auto definition = rig.ops->definition();
        definition.afterRefresh = [&runs, throws](AppContainer&) {
            ++runs;
            if (throws)
                throw std::runtime_error("reminders unavailable");
        };
        rig.ops = std::make_shared<Ops>(rig.harness.container(), definition, gadgetProvider(), ListPresentation::page,
                                        rig.view);
        rig.ops->refreshResourceList();
        QCOMPARE(runs, 1);
        await(rig.ops->deleteResourceRecord(rig.first().id));
        QCOMPARE(runs, 2);
        QCOMPARE(rig.invalidations, 2);
    }

    void refreshWithoutAfterRefresh()
    {
        Rig rig(ListPresentation::page);
        rig.ops->refreshResourceList(); // nothing set: nothing else happens
        QCOMPARE(rig.invalidations, 1);
    }

    // A record id is one path segment, whatever it holds.
    void recordIdStaysOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        QTest::newRow("server id") << "665f1c2a9b1e4a0012ab0002" << "665f1c2a9b1e4a0012ab0002";
        QTest::newRow("slash and dots") << "../user/1" << "..%2Fuser%2F1";
        QTest::newRow("query") << "7?all=1" << "7%3Fall%3D1";
    }
    void recordIdStaysOneSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        QCOMPARE(recordPathSegment(id), segment);
    }
};

ZORVEL_TEST_MAIN(ResourceOperationsTest)
#include "tst_resource_operations.moc"

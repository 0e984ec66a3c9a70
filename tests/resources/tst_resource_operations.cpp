// The rules of a resource list's operations, without a server: permission
// keys and the row actions offered, server error texts, export paths, the
// pager's rules and record ids in paths.

#include "tests/resources/operations_rig.h"
#include "core/util/number_format.h"
#include "tests/support/test_main.h"

#include "widgets/theme/theme.h"

#include <QDialog>
#include <QLabel>

#include <memory>

using namespace ListTest;

namespace {

// A failure for which no HTTP response came. It carries a text of its own, and the save and delete
// messages are expected to show their default text instead of that one.
std::exception_ptr unanswered()
{
    return std::make_exception_ptr(ApiError::noAnswer(ClientErrorKind::ConnectionError, QStringLiteral("خطای اتصال")));
}

// A failure from outside the API client. Several tests give it a text starting with "Exception: ",
// a prefix that some of the messages drop and others keep.
std::exception_ptr otherFailure(const char* what)
{
    return std::make_exception_ptr(std::runtime_error(what));
}

// "none" for no map, else the map as compact JSON.
QByteArray mapText(const std::optional<QJsonObject>& map)
{
    // The objects hold their keys sorted, so the expected texts have to list them alphabetically
    // whatever order the server sent: "code" comes before "phone".
    return map ? QJsonDocument(*map).toJson(QJsonDocument::Compact) : QByteArrayLiteral("none");
}

// The staff flag is what makes the keys count. A user without it is treated as the owner and is
// offered actions with no keys at all.
CurrentUser staffHolding(const QStringList& permissions)
{
    CurrentUser user;
    user.isStaff = true;
    for (const QString& key : permissions)
        user.permissions.insert(key);
    return user;
}

} // namespace

class ResourceOperationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The pager and the dialog below are built as widgets, so the direction is set once before
        // any of them exists.
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    // ---------------------------------------------------------------- permission keys

    void permissionPrefix_data()
    {
        QTest::addColumn<QString>("apiPath");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("own");
        QTest::newRow("collection") << "/product" << "product" << "";
        // Sub-collections share the keys of their parent: "/customer/debtors" asks for "customer"
        // keys.
        QTest::newRow("first segment only") << "/customer/debtors" << "customer" << "";
        QTest::newRow("nested collection") << "/gadget/parts" << "gadget" << "";
        QTest::newRow("no leading slash") << "brand" << "brand" << "";
        // Removing one slash from "//gadget" leaves "/gadget", whose first segment is empty, so
        // the prefix is empty too.
        QTest::newRow("only one slash removed") << "//gadget" << "" << "";
        // A prefix set in the definition wins over the path, which alone would give "gadget".
        QTest::newRow("the definition's own") << "/gadget/parts" << "part" << "part";
    }
    void permissionPrefix()
    {
        QFETCH(QString, apiPath);
        QFETCH(QString, prefix);
        QFETCH(QString, own);
        // The overload that takes a path cannot know of a definition's own prefix, so it is
        // compared only where there is none.
        if (own.isEmpty())
            QCOMPARE(resourcePermissionPrefix(apiPath), prefix);
        auto definition = gadgetDefinition({.apiPath = apiPath});
        definition.permissionPrefix = own;
        QCOMPARE(resourcePermissionPrefix(definition), prefix);
        // The operations ask for the same keys (no server needed to know them).
        NetApp app(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        QWidget view;
        // The application and the view are declared first, so this handle is released before
        // either of them is destroyed.
        const auto ops = std::make_shared<Ops>(app.container(), definition, gadgetProvider(apiPath),
                                               ListPresentation::page, &view);
        QCOMPARE(ops->permissionPrefix(), prefix);
    }

    // An action with its own prefix: a staff member holding only that prefix's keys edits and deletes.
    void offeredActionsFollowTheOwnPrefix()
    {
        // The path still leads to "gadget". Only the overriding prefix makes the "part" keys the
        // ones that count.
        auto definition = gadgetDefinition({});
        definition.permissionPrefix = QStringLiteral("part");
        QStringList ids;
        // The leading colons are needed: this class has a slot of the same name, which would hide
        // the free function. The handlers are left empty, since what is offered depends on the
        // definition and the user alone.
        for (const auto& action : ::offeredRowActions(definition, staffHolding({"part.update", "part.delete"}),
                                                      EngineActionHandlers<Gadget>{}))
            ids << action.id;
        QCOMPARE(ids, (QStringList{RowActionId::edit, RowActionId::remove}));
        // Once the definition has its own prefix, the keys made from the path stop working; they
        // are not accepted as well.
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
        // Switching crud off removes the engine's two actions and leaves the definition's own in
        // place.
        QTest::newRow("owner without crud") << true << false << QStringList() << false
                                            << QStringList{"مشاهده", "پرداخت"};
        QTest::newRow("staff without keys") << true << true << QStringList() << true << QStringList{"مشاهده"};
        QTest::newRow("staff may edit") << true << true << QStringList{"gadget.update"} << true
                                        << QStringList{"مشاهده", "ویرایش"};
        // The result keeps the order of the actions, not that of the keys: pay comes before delete
        // although its key is listed second.
        QTest::newRow("staff may delete and pay") << true << true << QStringList{"gadget.delete", "gadget.pay"} << true
                                                  << QStringList{"مشاهده", "پرداخت", "حذف"};
        QTest::newRow("keys of another entity") << true << true
                                                << QStringList{"product.update", "product.delete", "product.pay"}
                                                << true << QStringList{"مشاهده"};
        // Holding the keys cannot bring back actions that the definition has switched off.
        QTest::newRow("crud keys without crud") << true << true << QStringList{"gadget.update", "gadget.delete"}
                                                << false << QStringList{"مشاهده"};
        // While loading, keyed actions are withheld and an action without a key stays, as for
        // staff without keys.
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
        // The condition looks at a single record, so it plays no part in which actions are offered
        // for the list. It only has to survive in the copy, to be asked later for each row.
        RowAction<Gadget> view{.label = QStringLiteral("مشاهده"), .visibleWhen = [](const Gadget& g) { return g.price > 5; }};
        RowAction<Gadget> pay{.label = QStringLiteral("پرداخت"),
                              .tone = ActionTone::pay,
                              .pathBuilder = [](const Gadget&) -> QString { return QStringLiteral("/x"); },
                              .permissionKey = QStringLiteral("gadget.pay")};
        const auto definition = gadgetDefinition({.crudActions = crud, .rowActions = {view, pay}});
        // The loading state is tested first and overrides the staff column. The last form has the
        // staff flag off and no keys, which makes an owner.
        CurrentUser user = !loaded ? denyAllUser() : staff ? staffHolding(permissions) : CurrentUser{false, {}, {}, {}};

        EngineActionHandlers<Gadget> handlers;
        // The suffix records whether the action handed over still has its path builder. The
        // offered copy has lost it, so the handler can only be looking at the definition's
        // original.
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
        // The handlers are bound into the offered actions here, but none of them runs before its
        // action is tapped.
        const auto offered = ::offeredRowActions(definition, user, handlers);
        QStringList shown;
        for (const auto& action : offered)
            shown << action.label;
        QCOMPARE(shown, labels);

        // Every offered action has a handler; a copy keeps visibleWhen and drops the request fields.
        for (const auto& action : offered) {
            QVERIFY(action.onTap);
            // The request fields are gone from the copy because its tap goes to the handler, which
            // reads them from the original. The permission key has been checked by now, and the
            // method is back at its default.
            QVERIFY(!action.pathBuilder);
            QVERIFY(!action.permissionKey);
            QCOMPARE(action.method, QStringLiteral("POST"));
            // Taps run one after the other and each is awaited, so the record below has the same
            // order as the offered actions.
            TestAsync::await(action.onTap(Gadget{}));
        }
        // The colour goes by the tone: the definition's own, edit and danger for the engine's two.
        for (const auto& action : offered) {
            // The engine's two actions are recognised by id and the definition's by caption. The
            // view action was given no tone and has to come out neutral.
            const ActionTone expected = action.id == RowActionId::edit       ? ActionTone::edit
                                        : action.id == RowActionId::remove   ? ActionTone::danger
                                        : action.label == QStringLiteral("پرداخت") ? ActionTone::pay
                                                                                   : ActionTone::neutral;
            QCOMPARE(action.tone, expected);
        }
        // The emptiness check comes first because taking the first element of an empty list is not
        // allowed.
        if (!offered.isEmpty() && offered.first().label == QStringLiteral("مشاهده")) {
            QVERIFY(offered.first().visibleWhen);
            // A price of 1 is not above 5, so the copied condition has to say no.
            QVERIFY(!offered.first().visibleWhen(Gadget{.price = 1}));
        }
        // Derives the expected runs from the captions: view, pay and delete become the view
        // caption, the pay caption with "+request", and "delete". View gets no suffix because it
        // was defined without a path builder.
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
        // An empty message counts as none, so the user never faces a blank error.
        QTest::newRow("empty message") << answered(400, R"({"message":""})") << "خطا در ذخیره‌سازی";
        // A number is not turned into text here, unlike the messages in the list form of field
        // errors.
        QTest::newRow("message not a text") << answered(500, R"({"message":12})") << "خطا در ذخیره‌سازی";
        QTest::newRow("body not a map") << answered(500, R"(["x"])") << "خطا در ذخیره‌سازی";
        // The failure's own text about the connection is passed over in favour of the default.
        QTest::newRow("no answer") << unanswered() << "خطا در ذخیره‌سازی";
        QTest::newRow("another failure") << otherFailure("boom") << "خطا در ذخیره‌سازی";
    }
    void serverErrorMessage()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, expected);
        QCOMPARE(::serverErrorMessage(error), expected);
        // The rows that fall back are asked again with another default, which shows that the text
        // comes from the argument and is not fixed. A server message would ignore it, so those
        // rows are skipped.
        if (expected == ResourceListTexts::saveFailed)
            QCOMPARE(::serverErrorMessage(error, QStringLiteral("پیش‌فرض")), QStringLiteral("پیش‌فرض"));
    }

    void fieldErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("panel");
        // Values pass through unchanged: a list of two messages stays a list, and nothing is
        // joined or cut at this stage.
        QTest::newRow("422 map") << 422 << QByteArray(R"({"errors":{"name":["تکراری","دوم"]}})")
                                 << QByteArray(R"({"name":["تکراری","دوم"]})") << QByteArray(R"({"name":["تکراری","دوم"]})");
        // The page reads field errors from a 400 as well as a 422, the panel from a 422 alone.
        QTest::newRow("400 map: page only") << 400 << QByteArray(R"({"errors":{"name":"تکراری"},"message":"m"})")
                                            << QByteArray(R"({"name":"تکراری"})") << QByteArray("none");
        // An empty map is still a map here, which differs from "none". Whether it is worth showing
        // is decided later, by the save rules.
        QTest::newRow("empty map") << 422 << QByteArray(R"({"errors":{}})") << QByteArray("{}") << QByteArray("{}");
        // Each usable entry becomes a key, and a repeated field overwrites the earlier text, so
        // "phone" ends with its second message. The entries with a null or absent field and the
        // bare text are skipped, and the number 7 becomes "7". The panel refuses the list form
        // even at 422.
        QTest::newRow("list form, later wins") << 422
            << QByteArray(R"({"errors":[{"field":"phone","message":"اول"},{"field":"phone","message":"دوم"},)"
                          R"({"field":null,"message":"x"},{"message":"y"},"z",{"field":"code","message":7}]})")
            << QByteArray(R"({"code":"7","phone":"دوم"})") << QByteArray("none");
        // An entry needs both a field and a message. When none qualifies the result is "none", not
        // an empty map.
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
        // One error goes to both readers, so a difference between the columns comes from the
        // readers themselves.
        const auto error = answered(status, body);
        QCOMPARE(mapText(serverFieldErrors(error)), page);
        QCOMPARE(mapText(panelFieldErrors(error)), panel);
    }

    void fieldErrorsWithoutAnswer()
    {
        // Without a response there is no body to read, so both readers report no map at all.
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
        // The readers above accept this map, but it has nothing to show beside a field, so it does
        // not reach the form.
        QTest::newRow("empty map") << 422 << QByteArray(R"({"errors":{}})") << false << false;
        // The gadget form has no "sku" field, so the text would have no place to appear.
        QTest::newRow("no field of the form") << 422 << QByteArray(R"({"errors":{"sku":"تکراری"}})") << false << false;
        QTest::newRow("empty list") << 422 << QByteArray(R"({"errors":{"name":[]}})") << false << false;
        // A text of spaces alone counts as no message.
        QTest::newRow("blank text") << 422 << QByteArray(R"({"errors":{"name":" "}})") << false << false;
        // One field that can be shown is enough: "price" carries the map through although "sku"
        // has no place in the form.
        QTest::newRow("one of several") << 422 << QByteArray(R"({"errors":{"sku":"x","price":["منفی"]}})") << true << true;
        // The page accepts this on two counts that the panel refuses: the status is 400 and the
        // errors come as a list.
        QTest::newRow("list form") << 400 << QByteArray(R"({"errors":[{"field":"note","message":"بلند"}]})") << true
                                   << false;
    }
    void saveFieldErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, page);
        QFETCH(bool, panel);
        // The form fields come from the default definition, so the rows depend on its having
        // "name", "price" and "note" and no "sku".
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
        // A server message wins in both presentations and for both creating and updating, so the
        // rows share this one failure.
        const auto server = answered(400, R"({"message":"سقف کالاها پر است"})");
        const auto other = otherFailure("Exception: قیمت نامعتبر");
        QTest::newRow("server message, page") << server << ListPresentation::page << true << "سقف کالاها پر است";
        QTest::newRow("server message, panel") << server << ListPresentation::panel << false << "سقف کالاها پر است";
        QTest::newRow("no answer") << unanswered() << ListPresentation::page << true << "خطا در ذخیره‌سازی";
        // For a failed create the page shows the failure's own text without the "Exception: "
        // prefix.
        QTest::newRow("other, create, page") << other << ListPresentation::page << true << "قیمت نامعتبر";
        // The panel keeps the whole text, prefix included, and puts the default text and a colon
        // before it.
        QTest::newRow("other, create, panel") << other << ListPresentation::panel << true
                                              << "خطا در ذخیره‌سازی: Exception: قیمت نامعتبر";
        // A failed update hides the details in both presentations and shows the default text
        // alone.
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
        // The server answered, but with an empty object, so the caller's default text stands in
        // for the message.
        QTest::newRow("server without message") << answered(500, "{}") << "خطا در حذف" << "خطا در حذف";
        QTest::newRow("no answer") << unanswered() << "خطا در لغو هزینه" << "خطا در لغو هزینه";
        // A failure from outside the client is added to the default text after a colon, so the
        // cause is not lost.
        QTest::newRow("another failure") << otherFailure("keyring locked") << "خطا در حذف" << "خطا در حذف: keyring locked";
        // The "Exception: " prefix is dropped first: "Exception: x" leaves "x" behind the default
        // text.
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
        // Builds an error whose own message is empty, so any text in the result has to come from
        // the body or from the unknown-error default.
        const auto withBody = [](const QByteArray& body) {
            return std::make_exception_ptr(ApiError(ClientErrorKind::BadResponse, QString(), 500, json(body), true));
        };
        // Here the error itself carries the message as well as the body.
        QTest::newRow("client message") << answered(403, R"({"message":"دسترسی ندارید"})", QStringLiteral("دسترسی ندارید"))
                                        << "خطا: دسترسی ندارید" << "خطا: دسترسی ندارید";
        QTest::newRow("body message") << withBody(R"({"message":"از بدنه"})") << "خطا: از بدنه" << "خطا: از بدنه";
        // The one case where the presentations part: the page takes the empty text as it is and
        // ends after the colon, while the panel replaces it with the unknown-error text.
        QTest::newRow("empty body message") << withBody(R"({"message":""})") << "خطا: " << "خطا: خطای ناشناخته";
        // A number is no message for either presentation, so both use the unknown-error text.
        QTest::newRow("message not a text") << withBody(R"({"message":3})") << "خطا: خطای ناشناخته"
                                            << "خطا: خطای ناشناخته";
        QTest::newRow("no body") << withBody("") << "خطا: خطای ناشناخته" << "خطا: خطای ناشناخته";
        // The prefix is removed for the panel too, unlike in its message for a failed create.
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
        // An export covers the whole result, so neither page 3 nor the page size appears in the
        // path. The space becomes %20, and no order is written because no sort is set.
        QTest::newRow("page 3, search and a filter") << 3 << "tea cup" << "" << true << QStringList{"status=active"}
                                                    << "excel"
                                                    << "/gadget/export?format=excel&search=tea%20cup&status=active";
        QTest::newRow("nothing set") << 1 << "" << "" << true << QStringList() << "csv" << "/gadget/export?format=csv";
        // The direction goes along only with a sort field: descending on "price" gives sort=price
        // and order=desc.
        QTest::newRow("sort and direction") << 2 << "" << "price" << false << QStringList() << "csv"
                                            << "/gadget/export?format=csv&sort=price&order=desc";
        // The search text is not trimmed. Two spaces are a search of their own and are sent as
        // %20%20.
        QTest::newRow("spaces are a search") << 1 << "  " << "" << true << QStringList() << "excel"
                                             << "/gadget/export?format=excel&search=%20%20";
        // The order is fixed: format, search, sort, order, then the filters as they were added.
        QTest::newRow("everything in the query's order") << 7 << "x" << "name" << true
            << QStringList{"from_date=2025-03-21", "to_date=2025-04-20"} << "excel"
            << "/gadget/export?format=excel&search=x&sort=name&order=asc&from_date=2025-03-21&to_date=2025-04-20";
        // Paging parameters are left out by their full name, so "per_page" stays although it ends
        // in "page".
        QTest::newRow("a filter that only ends in page") << 4 << "" << "" << true << QStringList{"per_page=5"} << "csv"
                                                         << "/gadget/export?format=csv&per_page=5";
        // Persian letters are sent as percent-encoded UTF-8, two bytes each: the first letter
        // becomes %DA%86.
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
        // Splits at the first equals sign and keeps the rest as the value, so a filter value may
        // itself contain one.
        for (const QString& entry : filters)
            filterMap.set(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        // An empty sort column stands for no sort at all, which the query keeps apart from a sort
        // by an empty name.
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
        // Only "excel" gives the xlsx ending; any other format falls back to csv rather than
        // failing.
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
        // An empty meta object hides the pager just as missing meta does. The count given in these
        // two rows is not compared.
        QTest::newRow("empty meta") << QByteArray("{}") << 1 << false << 1 << false << false;
        // Zero pages is shown as it is, not raised to 1. Next stays off because page 1 is not
        // below 0.
        QTest::newRow("page 1 of 0") << QByteArray(R"({"pages":0})") << 1 << true << 0 << false << false;
        // Meta that has something in it but no "pages" is taken as a single page.
        QTest::newRow("no pages counts 1") << QByteArray(R"({"total":4})") << 1 << true << 1 << false << false;
        QTest::newRow("first of five") << QByteArray(R"({"pages":5})") << 1 << true << 5 << false << true;
        QTest::newRow("middle") << QByteArray(R"({"pages":5})") << 3 << true << 5 << true << true;
        QTest::newRow("last") << QByteArray(R"({"pages":5})") << 5 << true << 5 << true << false;
        // A page past the end, such as 3 of 2, can still go back, since 3 is above 1, but not
        // forward, since 3 is not below 2.
        QTest::newRow("beyond the last") << QByteArray(R"({"pages":2})") << 3 << true << 2 << true << false;
        // A count sent as text is read as a number, so "3" on page 1 allows next.
        QTest::newRow("pages as a text") << QByteArray(R"({"pages":"3"})") << 1 << true << 3 << false << true;
        QTest::newRow("pages unreadable") << QByteArray(R"({"pages":"many"})") << 1 << true << 1 << false << false;
        // A number too large for an int is held at the largest int instead of overflowing, so next
        // stays available.
        QTest::newRow("pages beyond int") << QByteArray(R"({"pages":1e300})") << 2 << true << std::numeric_limits<int>::max()
                                          << true << true;
        // A negative count is raised to 0 and then behaves like a list with no pages.
        QTest::newRow("negative pages") << QByteArray(R"({"pages":-4})") << 1 << true << 0 << false << false;
        // As a text the oversized count is not held at the limit: it does not fit an int, counts
        // as unreadable and gives one page.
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
        // A hidden pager has no meaningful page count, so the rest is checked only for one that is
        // shown.
        if (!shown)
            return;
        QCOMPARE(model.pageCount, count);
        // What the two pagers show.
        ListPager pagePager(ListPager::Style::page);
        pagePager.setModel(model);
        // Both numbers are written in Persian digits, so the expected text is built with the same
        // formatter as the rest of the interface.
        QCOMPARE(pagePager.text(), QString(QStringLiteral("صفحه ") + formatFaNumber(page) + QStringLiteral(" از ") + formatFaNumber(count)));
        QCOMPARE(pagePager.previousButton()->isEnabled(), previous);
        QCOMPARE(pagePager.nextButton()->isEnabled(), next);
        ListPager panelPager(ListPager::Style::panel);
        panelPager.setModel(model);
        // The panel style may look different but has to say the same as the page style.
        QCOMPARE(panelPager.text(), QString(QStringLiteral("صفحه ") + formatFaNumber(page) + QStringLiteral(" از ") + formatFaNumber(count)));
    }

    // A long question wraps inside the dialog: every line of it is drawn
    // within the message's width (none is cut at the dialog's edge).
    void confirmationMessageWrapsWithinTheDialog()
    {
        const QString text = QStringLiteral("موجودی این بار از انبار کم می‌شود و فاکتور دوباره «در راه» می‌شود.\n"
                                            "اگر بخشی از این بار فروخته شده باشد، این کار ممکن نیست.");
        // The theme comes before the dialog is built, since fonts and spacing decide where the
        // lines wrap.
        Theme::apply(*qApp);
        std::unique_ptr<QDialog> dialog(makeConfirmDialog(nullptr, QStringLiteral("لغو دریافت"), text,
                                                          QStringLiteral("انصراف"), QStringLiteral("لغو دریافت"), true));
        // The smart pointer owns the dialog. If closing deleted it as well, it would be deleted
        // twice.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        // The sizes are read below, so the dialog has to be on the screen and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"));
        QVERIFY(message);
        // Both rectangles have to be in the dialog's coordinates, as the message's own position is
        // relative to its parent.
        const QRect area(message->mapTo(dialog.get(), QPoint(0, 0)), message->size());
        QVERIFY(dialog->rect().contains(area));
        // No line reaches the edges of the message (a line cut there would):
        // its outer two columns on either side stay the dialog's background.
        const QImage shot = dialog->grab().toImage();
        // Takes the background colour from a point near the dialog's left edge, level with the
        // middle of the message.
        const QRgb background = shot.pixel(2, area.center().y());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // Checks two columns at each side on every row of the message. A single pixel of
            // another colour fails the test, and its position is given in the failure text.
            for (int x : {area.left(), area.left() + 1, area.right() - 1, area.right()})
                QVERIFY2(shot.pixel(x, y) == background, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }

    // A record id is one path segment, whatever it holds.
    void recordIdStaysOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        QTest::newRow("server id") << "665f1c2a9b1e4a0012ab0002" << "665f1c2a9b1e4a0012ab0002";
        // The slash becomes %2F, so the dots cannot climb to another path: "../user/1" stays one
        // odd-looking segment. The dots themselves are left alone.
        QTest::newRow("slash and dots") << "../user/1" << "..%2Fuser%2F1";
        // A question mark would otherwise end the path and start a query, so it is encoded as %3F
        // and the equals sign as %3D.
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

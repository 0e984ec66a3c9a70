// A resource list's row actions, export and refresh against the stand-in:
// requests with their questions and failures, handlers and what runs after
// them, the saved export file and what each refresh drops and runs.

#include "tests/resources/operations_rig.h"
#include "tests/support/test_main.h"

using namespace ListTest;

class ResourceRowActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The direction is application-wide and new widgets take it over, so it is set once,
        // before the first Rig builds a view.
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    // ---------------------------------------------------------------- row actions

    void rowActionRequest_data()
    {
        // `yes` matters only in rows where `confirm` is true; without a question no answer is ever
        // given. `sent` is false in the one row that answers no.
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<bool>("sent");
        QTest::newRow("no question") << false << true << "PUT" << true << true;
        QTest::newRow("question answered yes") << true << true << "PATCH" << true << true;
        QTest::newRow("question answered no") << true << false << "PATCH" << true << false;
        // With no body set, the recorded request has to read as an empty JSON object.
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
        // Hooks go in through the constructor, so the Ops is replaced rather than changed. The
        // arguments are evaluated before the assignment, which means the old Ops is still there
        // while its definition is read.
        rig.ops = std::make_shared<Ops>(
            rig.harness.container(), rig.ops->definition(), gadgetProvider(), ListPresentation::page, rig.view,
            ResourceOperationHooks<Gadget>{.afterAction = [&after](QWidget*, AppContainer&, const RowAction<Gadget>&,
                                                                   const Gadget&) { ++after; }});
        RowAction<Gadget> action{.label = QStringLiteral("غیرفعال کردن"),
                                 .pathBuilder = [](const Gadget& g) -> QString { return QStringLiteral("/gadget/") + g.id + QStringLiteral("/status"); },
                                 .method = method};
        // An unset body and an unset confirmText are cases of their own: the first sends no
        // fields, the second skips the question.
        if (withBody)
            action.body = QJsonObject{{QStringLiteral("status"), QStringLiteral("inactive")}};
        if (confirm)
            action.confirmText = QStringLiteral("کالا غیرفعال شود؟");
        const Gadget row = rig.first();
        // A QCoro task starts running at once and suspends at the question. It is kept in a
        // variable because awaiting it here would wait for an answer that is only given further
        // down.
        auto running = rig.ops->handleRowAction(action, row);
        if (confirm) {
            QWidget* question = nullptr;
            // QTRY_VERIFY evaluates its expression again and again while events are processed, so
            // the assignment inside it leaves `question` pointing at the dialog once that is
            // shown.
            QTRY_VERIFY((question = shownDialog(QStringLiteral("resourceConfirmDialog"))));
            // This action sets no confirmTitle, confirmYes or confirmNo. The label therefore
            // serves as both title and yes button, and the no button gets the standard text.
            QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), action.label);
            QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), *action.confirmText);
            QCOMPARE(question->findChild<QPushButton*>(QStringLiteral("confirmNo"))->text(), QStringLiteral("انصراف"));
            QCOMPARE(question->findChild<QPushButton*>(QStringLiteral("confirmYes"))->text(), action.label);
            QVERIFY(answerConfirmation(yes));
        }
        // Tasks can be moved but not copied, hence the move. By now the question, if there was
        // one, has its answer and the action can run to its end.
        await(std::move(running));
        const auto requests = rig.sent(method.toLatin1());
        // A failing QCOMPARE leaves the function, so `requests[0]` below is reached only when
        // exactly one request was recorded.
        QCOMPARE(requests.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(requests[0].apiPath, QStringLiteral("/gadget/") + row.id + QStringLiteral("/status"));
            QCOMPARE(requests[0].json(), withBody ? *action.body : QJsonObject());
        }
        // A request that went through makes the list stale once; an action declined at the
        // question leaves it alone.
        QCOMPARE(rig.invalidations, sent ? 1 : 0);
        // afterAction belongs to actions with a handler of their own. A request action does not
        // run it, even when the request succeeds.
        QCOMPARE(after, 0);
    }

    // An action without a failureText whose request fails with an empty answer: there is neither a
    // server message nor a text of its own to show, so the general failure text appears.
    void rowActionRequestFailure()
    {
        Rig rig(ListPresentation::panel);
        RowAction<Gadget> action{.label = QStringLiteral("ارسال"),
                                 .pathBuilder = [](const Gadget& g) -> QString { return QStringLiteral("/gadget/") + g.id + QStringLiteral("/send"); }};
        const Gadget row = rig.first();
        // The failure has to be set up before the action starts, and under the very path that
        // pathBuilder gives for this row.
        rig.harness.standin().failNext(QStringLiteral("/gadget/") + row.id + QStringLiteral("/send"), 1, 500, {});
        await(rig.ops->handleRowAction(action, row));
        QCOMPARE(rig.harness.takeSnackTexts(), QStringList{QStringLiteral("خطا در انجام عملیات")});
        // Nothing changed on the server, so the list is not invalidated.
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
        // Both a handler and a path are set here, yet the outcome is "edit": the id is looked at
        // first, and neither the handler nor the request runs.
        QTest::newRow("the edit id opens the edit form") << "edit" << "اصلاح" << true << true << "edit";
        QTest::newRow("labelled like the engine's edit: its own handler") << "own" << "ویرایش" << true << false << "tap";
        // This row and the next share id and label and differ only in which field is set, which
        // alone turns the outcome from "tap" into "request".
        QTest::newRow("a cancel runs its handler") << "own" << "لغو" << true << false << "tap";
        QTest::newRow("a cancel sends its request") << "own" << "لغو" << false << true << "request";
        QTest::newRow("own handler, then afterAction") << "own" << "مشاهده" << true << false << "tap";
        // With neither field set the action finishes without a dialog, a call, a request or an
        // invalidation.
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
        // The hook notes which action and which row it was given, not just that it ran, so a
        // mix-up of rows would show too.
        rig.ops = std::make_shared<Ops>(
            rig.harness.container(), rig.ops->definition(), gadgetProvider(), ListPresentation::page, rig.view,
            ResourceOperationHooks<Gadget>{.afterAction = [&after](QWidget* context, AppContainer&,
                                                                   const RowAction<Gadget>& action, const Gadget& row) {
                // QVERIFY returns from the hook only, not from the test. With a null context
                // nothing is appended, and the comparison of `after` below would differ as well.
                QVERIFY(context);
                after << action.id + u':' + row.name;
            }});
        RowAction<Gadget> action{.id = id, .label = label};
        if (onTap) {
            // The co_return makes the lambda a coroutine, so it yields a task that can be awaited
            // although it does nothing that waits.
            action.onTap = [&taps](const Gadget&) -> QCoro::Task<void> {
                ++taps;
                co_return;
            };
        }
        if (pathBuilder)
            action.pathBuilder = [](const Gadget& g) -> QString { return QStringLiteral("/gadget/") + g.id + QStringLiteral("/do"); };
        const Gadget row = rig.first();
        // For the edit id this ends as soon as the dialog is open, not when it is closed, which is
        // why the dialog can still be found afterwards.
        await(rig.ops->handleRowAction(action, row));

        auto* editDialog = shownDialogOf<ResourceFormDialog>();
        QCOMPARE(editDialog != nullptr, outcome == QLatin1String("edit"));
        if (editDialog) {
            QCOMPARE(editDialog->titleLabel()->text(), QStringLiteral("ویرایش کالای آزمایشی"));
            editDialog->close();
        }
        // The four checks from here on exclude one another. For "request", say, taps is 0, `after`
        // is empty, one POST was sent and the list was invalidated once; for "edit" and "nothing"
        // all four stay at zero or empty.
        QCOMPARE(taps, outcome == QLatin1String("tap") ? 1 : 0);
        QCOMPARE(after, outcome == QLatin1String("tap") ? QStringList{id + u':' + row.name} : QStringList());
        // The action names no method, so its request is looked for among the POSTs.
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
        // An optional tells a `run` that was never called from one that was given a context with
        // default values.
        std::optional<RowActionContext> seen;
        QString name;
        RowAction<Gadget> action{.id = QStringLiteral("look"),
                                 .label = QStringLiteral("مشاهده"),
                                 .run = [&seen, &name](const RowActionContext& context, const Gadget& row) -> QCoro::Task<void> {
                                     // The context arrives by reference, so it is copied out to be
                                     // examined after the handler has ended.
                                     seen = context;
                                     name = row.name;
                                     co_return;
                                 }};
        const Gadget row = rig.first();
        // Through the offered copy, as a list's button runs it.
        auto definition = rig.ops->definition();
        // The definition's own row actions are replaced, leaving this one as the first that is
        // offered.
        definition.rowActions = {action};
        auto ops = std::make_shared<Ops>(rig.harness.container(), definition, gadgetProvider(), presentation, rig.view);
        // The action sets `run` and leaves onTap empty. The offered copy is what joins them: its
        // onTap takes just the row and supplies the context to `run`.
        const auto offered = ops->offeredRowActions();
        QCOMPARE(offered.first().id, QStringLiteral("look"));
        await(offered.first().onTap(row));
        // Checked before the lines below read through the optional.
        QVERIFY(seen);
        QCOMPARE(seen->view, rig.view);
        // Addresses are compared: the handler must get the rig's container itself, not another
        // one.
        QCOMPARE(seen->container, &rig.harness.container());
        QCOMPARE(seen->presentation, presentation);
        QCOMPARE(name, row.name);
    }

    // A declarative action with its own question, failure text and no connection check
    // (how a cancel that must reach the server at once is declared).
    void declarativeActionWithItsOwnTexts()
    {
        Rig rig(ListPresentation::page);
        // confirmTitle and confirmYes replace the label that the question would otherwise show in
        // both places, and confirmNo replaces the standard refusal text.
        RowAction<Gadget> cancel{.id = QStringLiteral("cancel"),
                                 .label = QStringLiteral("لغو"),
                                 .pathBuilder = [](const Gadget& g) -> QString {
                                     // The id passes through recordPathSegment before it enters
                                     // the path; for the rig's first row the result equals the
                                     // plain id, as the comparison of apiPath shows.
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
        // Connectivity is reported as offline before the action starts. An action that checked it
        // would send nothing, so the PUT found below shows that `checksConnectivity = false` is
        // respected.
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
        // The action's failureText is the same in all rows. It gives way when the answer carries a
        // message, and is shown when the answer is an empty object.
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
        // The list must hold exactly one text: the server's message and the action's own text are
        // alternatives and never appear together.
        QCOMPARE(rig.harness.takeSnackTexts(), QStringList{snack});
        QCOMPARE(rig.invalidations, 0);
    }

    // An exception from a handler is not turned into a message. It travels through the task of
    // handleRowAction to whoever awaits it, and afterAction is skipped.
    void failingHandlerEndsQuietly()
    {
        Rig rig(ListPresentation::page);
        int after = 0;
        rig.ops = std::make_shared<Ops>(
            rig.harness.container(), rig.ops->definition(), gadgetProvider(), ListPresentation::page, rig.view,
            ResourceOperationHooks<Gadget>{
                .afterAction = [&after](QWidget*, AppContainer&, const RowAction<Gadget>&, const Gadget&) { ++after; }});
        RowAction<Gadget> action{.label = QStringLiteral("چاپ"), .onTap = [](const Gadget&) -> QCoro::Task<void> {
                                     // The co_return after the throw is never reached but is
                                     // needed: it makes the lambda a coroutine, so the exception
                                     // is stored in the task and raised when the task is awaited.
                                     throw std::runtime_error("printer offline");
                                     co_return;
                                 }};
        // The exception surfaces in await, so the call and the await both have to stand inside the
        // macro.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(rig.ops->handleRowAction(action, rig.first())));
        QCOMPARE(after, 0);
        QVERIFY(rig.harness.takeSnacks().isEmpty());
    }

    // afterAction is given the list's view, so it must not run once that view is gone, even if the
    // handler itself ended normally.
    void afterActionNeedsTheListShown()
    {
        Rig rig(ListPresentation::page);
        int after = 0;
        // The Ops gets a widget of its own instead of rig.view, because the handler deletes it. It
        // has no parent, so that delete is the only one.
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
        // isMounted turns false when the view is destroyed; the Ops itself lives on and can still
        // be asked.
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
        // Giving up the choice of a place counts as a failure in colour: the snack is red although
        // nothing went wrong.
        QTest::newRow("place not chosen") << "csv" << 1 << "ذخیره‌سازی لغو شد" << true;
        // The saver's own error text is appended to a fixed beginning, here "disk full".
        QTest::newRow("file not written") << "excel" << 2 << "خطا در دریافت خروجی: disk full" << true;
    }
    void exportSavesTheFile()
    {
        QFETCH(QString, format);
        QFETCH(int, saver);
        QFETCH(QString, snack);
        QFETCH(bool, red);
        Rig rig(ListPresentation::panel);
        // Page, search and filter are all set so that the request can show which of them an export
        // takes along.
        rig.ops->state().page = 2;
        rig.ops->state().search = QStringLiteral("کالا");
        rig.ops->state().filters.set(QStringLiteral("status"), QStringLiteral("active"));
        FakeFileSaver& files = rig.harness.fileSaver();
        // No answer means that the user chose no place. In the failing case a place is still
        // chosen, and the error comes from the writing.
        files.answer = saver == 1 ? std::nullopt : std::optional<QString>(QStringLiteral("/tmp/gadgets"));
        files.fail = saver == 2;

        await(rig.ops->exportResourceList(format));

        const auto gets = rig.sent("GET");
        QCOMPARE(gets.size(), 1);
        // Search and filter are sent but the page is not, so the export covers the whole filtered
        // list. The search text travels as percent-encoded UTF-8: its four letters become eight
        // bytes, starting with %DA%A9.
        QCOMPARE(gets[0].target, QByteArray("/api/v1/gadget/export?format=") + format.toLatin1()
                                     + "&search=%DA%A9%D8%A7%D9%84%D8%A7&status=active");
        // The saver is called once in every row, cancelled and failing ones included, since it is
        // the saver that reports these outcomes.
        QCOMPARE(files.calls, 1);
        // The name is built from the resource's title, and the format picks the ending: "excel"
        // gives .xlsx, "csv" gives .csv.
        QCOMPARE(files.lastName, format == QLatin1String("excel") ? QStringLiteral("کالای آزمایشی.xlsx")
                                                                  : QStringLiteral("کالای آزمایشی.csv"));
        QCOMPARE(files.lastTitle, QStringLiteral("ذخیره فایل خروجی"));
        QVERIFY(!files.lastBytes.isEmpty());
        const auto snacks = rig.harness.takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, snack);
        QCOMPARE(snacks[0].color, red ? errorSnackColor : Theme::colors().success);
        // An export only reads, so even a successful one leaves the cached list as it is.
        QCOMPARE(rig.invalidations, 0);
    }

    // When the request itself fails there is nothing to save, so the user is not asked for a
    // place. The server's message follows the same beginning that a failed write uses.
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
        // The state moves to page 2 before the query is taken, so this key differs from `searched`
        // in more than the search text.
        const ListQuery query = rig.ops->currentListQuery();
        QCOMPARE(query.limit(), 20);
        const ListQuery searched(1, 20, QStringLiteral("چای"), {}, true, {});
        // Both queries are read before the refresh so that each has a cached result that can be
        // dropped. Without these reads the comparisons below would have nothing to compare with.
        auto before = rig.harness.container().get(gadgetProvider(), query);
        auto other = rig.harness.container().get(gadgetProvider(), searched);
        rig.ops->refreshResourceList();
        // A different result for the same query means it was built anew and did not come from the
        // cache.
        QVERIFY(rig.harness.container().get(gadgetProvider(), query) != before);
        QVERIFY(rig.harness.container().get(gadgetProvider(), searched) != other);
        // The refresh counts once, however many cached queries it drops.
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
        // A copy of the definition is changed, and it takes effect only through the new Ops built
        // from it.
        auto definition = rig.ops->definition();
        definition.afterRefresh = [&runs, throws](AppContainer&) {
            // Counted before the throw, so a failing run is counted like a quiet one.
            ++runs;
            if (throws)
                throw std::runtime_error("reminders unavailable");
        };
        rig.ops = std::make_shared<Ops>(rig.harness.container(), definition, gadgetProvider(), ListPresentation::page,
                                        rig.view);
        // In the failing row the exception must be held back inside this call; if it came out, the
        // test would end here.
        rig.ops->refreshResourceList();
        QCOMPARE(runs, 1);
        // deleteResourceRecord sends without a question, so no dialog has to be answered. Its
        // success refreshes the list, which is the second run of afterRefresh.
        await(rig.ops->deleteResourceRecord(rig.first().id));
        QCOMPARE(runs, 2);
        // Both refreshes invalidate the list even when afterRefresh throws each time.
        QCOMPARE(rig.invalidations, 2);
    }

    // An unset afterRefresh has to be passed over, not called, and the refresh still invalidates
    // the list.
    void refreshWithoutAfterRefresh()
    {
        Rig rig(ListPresentation::page);
        rig.ops->refreshResourceList(); // nothing set: nothing else happens
        QCOMPARE(rig.invalidations, 1);
    }
};

ZORVEL_TEST_MAIN(ResourceRowActionsTest)
#include "tst_resource_row_actions.moc"

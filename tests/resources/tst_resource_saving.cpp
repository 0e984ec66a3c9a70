// Saving through a resource list against the stand-in: the create and edit
// forms and what they send, save failures, and deleting with its question,
// its retry and its refusal.

#include "resources/resource_list_view_texts.h"
#include "tests/resources/operations_rig.h"
#include "tests/support/test_main.h"

using namespace ListTest;

class ResourceSavingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Set before any dialog exists, since widgets take the direction over from the
        // application.
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    // ---------------------------------------------------------------- create and update

    void createSendsTheValues_data()
    {
        QTest::addColumn<int>("transform"); // 0 none, 1 gives none, 2 gives a map
        QTest::addColumn<QByteArray>("body");
        // Without a transform the form's values go out as they are: the price stays text and the
        // empty note is sent as null. A transform that gives none has the same result.
        QTest::newRow("no transform") << 0 << QByteArray(R"({"name":"چای سبز","note":null,"price":"12000"})");
        QTest::newRow("transform gives none") << 1 << QByteArray(R"({"name":"چای سبز","note":null,"price":"12000"})");
        // A map from the transform replaces the whole body instead of being merged into it, so the
        // note is missing and the price is a number.
        QTest::newRow("transform gives a map") << 2 << QByteArray(R"({"name":"چای سبز","price":12000})");
    }
    void createSendsTheValues()
    {
        QFETCH(int, transform);
        QFETCH(QByteArray, body);
        Rig rig(ListPresentation::page);
        auto definition = rig.ops->definition();
        // Starts as true so that finding it false later proves two things: the transform was
        // called, and it was given no row, as there is none when creating.
        bool sawRow = true;
        if (transform > 0) {
            definition.requestTransform = [transform, &sawRow](const FormValues& values,
                                                               const Gadget* row) -> std::optional<QJsonObject> {
                sawRow = row != nullptr;
                if (transform == 1)
                    return std::nullopt;
                // The form holds the price as text; toInt turns "12000" into the number 12000 of
                // the expected body.
                return QJsonObject{{QStringLiteral("name"), *values.value(QStringLiteral("name"))},
                                   {QStringLiteral("price"), values.value(QStringLiteral("price"))->toInt()}};
            };
        }
        rig.ops = std::make_shared<Ops>(rig.harness.container(), definition, gadgetProvider(), ListPresentation::page,
                                        rig.view);

        // Held in a QPointer because a successful save may destroy the dialog, and the pointer is
        // read again after that.
        QPointer<QDialog> dialog = rig.ops->openCreateDialog();
        QVERIFY(qobject_cast<ResourceFormDialog*>(dialog));
        // The static_cast relies on the qobject_cast just above, which ends the test if the dialog
        // is of another type.
        QCOMPARE(static_cast<ResourceFormDialog*>(dialog.data())->titleLabel()->text(),
                 QStringLiteral("افزودن کالای آزمایشی"));
        // The empty second argument means that nobody receives field errors; this save is expected
        // to succeed.
        await(rig.ops->createResourceRecord(gadgetValues(), {}, dialog));

        const auto posts = rig.sent("POST");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].apiPath, QStringLiteral("/gadget"));
        // Comparing text works because QJsonObject keeps its keys sorted: name, note, price, in
        // whatever order they were inserted.
        QCOMPARE(QJsonDocument(posts[0].json()).toJson(QJsonDocument::Compact), body);
        if (transform > 0)
            QVERIFY(!sawRow);
        // Saved: the dialog closes, the list is fetched again, and the owner is told.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(rig.invalidations, 1);
        const auto snacks = rig.harness.takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().text, ResourceListTexts::created);
        // The collection starts with three records, so the new one makes four.
        QCOMPARE(rig.harness.collection().size(), 4);
    }

    void updateNeverSendsTheId_data()
    {
        // The id is left out of the standard body only. A transform has the last word on its own
        // body and may put the id in.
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
        // The name is copied while the transform runs, so the later check does not depend on how
        // long the row it was given lives.
        QString seenName;
        if (transform > 0) {
            definition.requestTransform = [transform, &seen, &seenName](const FormValues& values,
                                                                        const Gadget* row) -> std::optional<QJsonObject> {
                seen = row;
                seenName = row ? row->name : QString();
                if (transform == 1)
                    return std::nullopt;
                QJsonObject body = formValuesToJson(values);
                // insert replaces a value already stored under the key, so the record's real id
                // wins over the one in the form values.
                body.insert(QStringLiteral("id"), row->id);
                return body;
            };
        }
        rig.ops = std::make_shared<Ops>(rig.harness.container(), definition, gadgetProvider(), ListPresentation::panel,
                                        rig.view);
        const Gadget row = rig.first();
        FormValues values = gadgetValues();
        // A false id among the values shows that the address comes from the first argument and
        // that the standard body drops this entry.
        values.insert(QStringLiteral("id"), QStringLiteral("forged"));
        await(rig.ops->updateResourceRecord(row.id, row, values, {}));

        const auto puts = rig.sent("PUT");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].apiPath, QStringLiteral("/gadget/") + row.id);
        QCOMPARE(puts[0].json().contains(QStringLiteral("id")), idSent);
        // The id that is sent must be the record's own and not "forged".
        if (idSent)
            QCOMPARE(puts[0].json().value(QStringLiteral("id")).toString(), row.id);
        if (transform > 0)
            QCOMPARE(seenName, row.name);
        // The record is still found under its old id and carries the new name, so the save changed
        // it in place.
        QCOMPARE(rig.harness.collection().find(row.id)->value(QStringLiteral("name")).toString(), QStringLiteral("چای سبز"));
    }

    // Both presentations have to fill the form alike, although each opens a dialog class of its
    // own.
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
        // The two dialog classes are reached by separate casts, and from here on only the form
        // they both offer is used.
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
        // The price field shows its number in groups of three: 1234567 becomes 1,234,567.
        QCOMPARE(form->fieldText(QStringLiteral("price")), QStringLiteral("1,234,567"));
        // The row kept by the form is checked for null before the next line reads its id.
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
        // A field may have several messages; the first one is used, so the "x" must not turn up
        // anywhere.
        const QByteArray nameErrors = R"({"message":"اطلاعات نامعتبر","errors":{"name":["نام تکراری است","x"]}})";
        QTest::newRow("422, page") << ListPresentation::page << 422 << nameErrors << "نام تکراری است" << "";
        QTest::newRow("422, panel") << ListPresentation::panel << 422 << nameErrors << "نام تکراری است" << "";
        // Page and panel part ways at status 400. The page hands over field errors as it does for
        // 422, while the panel ignores them and shows the general message.
        QTest::newRow("400, page") << ListPresentation::page << 400 << nameErrors << "نام تکراری است" << "";
        QTest::newRow("400, panel") << ListPresentation::panel << 400 << nameErrors << "" << "اطلاعات نامعتبر";
        // Errors given as a list of field and message pairs are understood by the page only. The
        // panel finds no message at the top level either and falls back to its fixed text.
        const QByteArray listErrors = R"({"errors":[{"field":"name","message":"نام کوتاه است"}]})";
        QTest::newRow("list form, page") << ListPresentation::page << 422 << listErrors << "نام کوتاه است" << "";
        QTest::newRow("list form, panel") << ListPresentation::panel << 422 << listErrors << "" << "خطا در ذخیره‌سازی";
        // An empty errors object marks no field, so the message has to appear as a snack;
        // otherwise the user would see nothing at all.
        const QByteArray emptyErrors = R"({"message":"ثبت انجام نشد","errors":{}})";
        QTest::newRow("empty errors, page") << ListPresentation::page << 422 << emptyErrors << "" << "ثبت انجام نشد";
        QTest::newRow("empty errors, panel") << ListPresentation::panel << 422 << emptyErrors << "" << "ثبت انجام نشد";
        // The error names a field other than `name`, and the page shows the answer's message as a
        // snack. Its value is a plain string, not an array.
        const QByteArray unknownField = R"({"message":"کد تکراری است","errors":{"sku":"تکراری"}})";
        QTest::newRow("unknown field, page") << ListPresentation::page << 422 << unknownField << "" << "کد تکراری است";
        QTest::newRow("message only") << ListPresentation::page << 500 << QByteArray(R"({"message":"خطای سرور"})") << ""
                                      << "خطای سرور";
        // The page shows the exception's text without its leading "Exception: ". The panel keeps
        // it and puts its own beginning in front.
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
        // Stays empty when setErrors is not called, which the snack-only rows allow.
        std::optional<QJsonObject> handed;
        // Takes the place of the form's own receiver, so the errors can be examined as they are
        // handed over.
        const SetErrors setErrors = [&handed](const QJsonObject& errors) { handed = errors; };
        await(rig.ops->createResourceRecord(gadgetValues(), setErrors, dialog));

        // After a failure the dialog must remain open, or the entered values would be lost.
        QVERIFY(dialog && dialog->isVisible());
        QString handedName;
        if (handed) {
            const QJsonValue name = handed->value(QStringLiteral("name"));
            // Both shapes are accepted: from an array the first message is taken, from anything
            // else its string.
            handedName = name.isArray() ? name.toArray().first().toString() : name.toString();
        }
        // Without handed errors handedName is a null QString, which compares equal to the empty
        // text of the row.
        QCOMPARE(handedName, nameMessage);
        QStringList snacks = rig.harness.takeSnackTexts();
        // An empty `snack` column stands for no snack at all, not for a snack with an empty text.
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
        // The dialog is opened from a rig in panel presentation, which is what the static_cast to
        // the panel's class depends on.
        auto* dialog = static_cast<ResourcePanelFormDialog*>(rig.ops->openCreateDialog());
        ResourceForm* form = dialog->form();
        form->slot(QStringLiteral("name"))->lineEdit()->setText(QStringLiteral("چای"));
        // QLineEdit::setText does not emit textEdited, so the form is told of the change by hand,
        // as if the user had typed it.
        form->textEdited(QStringLiteral("name"), QStringLiteral("چای"));
        // Submitting through the form brings its own error receiver into play, the part that
        // saveFailures replaces with a lambda.
        await(form->submitResourceForm());
        QVERIFY(dialog->isVisible());
        QCOMPARE(form->slot(QStringLiteral("name"))->message().value_or(QString()), QStringLiteral("نام تکراری است"));
        // The message under the field is the whole report; a snack on top would say it twice.
        QVERIFY(rig.harness.takeSnacks().isEmpty());
        dialog->close();
    }

    // Closing the dialog does not cancel a save that is under way. The save finishes, and must
    // neither bring the dialog back nor close another window in its place.
    void closedDialogStaysClosed()
    {
        Rig rig(ListPresentation::page);
        // The answer is held back for 200 ms so that the dialog is closed while the request is
        // still open.
        rig.harness.standin().delayNext(QStringLiteral("/gadget"), 1, std::chrono::milliseconds(200));
        QDialog* dialog = rig.ops->openCreateDialog();
        QPointer<QDialog> guard(dialog);
        // An unrelated window that is open when the save ends; it would reveal a close that hits
        // whatever window is there.
        QWidget other;
        other.show();
        auto saving = rig.ops->createResourceRecord(gadgetValues(), {}, dialog);
        dialog->close();
        await(std::move(saving));
        // The dialog may have been deleted or just hidden; both count as closed.
        QVERIFY(!guard || !guard->isVisible());
        QVERIFY(other.isVisible());
        // The record was saved all the same, so the list still has to be fetched again.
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
        // Started but not awaited, since the task stops at the question until the answer is given
        // below.
        auto running = rig.ops->deleteRow(row);
        QWidget* question = nullptr;
        QTRY_VERIFY((question = shownDialog(QStringLiteral("resourceConfirmDialog"))));
        // The question's texts are the same on the page and on the panel, and neither names the
        // record.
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
            // The record is identified by the path alone; the DELETE carries no body.
            QVERIFY(deletes[0].body.isEmpty());
        }
        QCOMPARE(rig.invalidations, yes ? 1 : 0);
        // Of the three records the rig starts with, two are left after yes and all three after no.
        QCOMPARE(rig.harness.collection().size(), yes ? 2 : 3);
        // Unlike a create, a successful delete shows no message.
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
        // The question comes before the connection check, so it has to be answered even while
        // offline.
        QVERIFY(answerConfirmation(true));
        // The task ends without waiting for the connection to return. The retry is a separate run
        // that starts later.
        await(std::move(running));
        QTRY_VERIFY(shownDialogOf<NoInternetDialog>());
        QCOMPARE(rig.sent("DELETE").size(), 0);

        // This change alone sets off the retry; deleteRow is not called a second time here.
        rig.harness.connectivity().setOnline();
        if (asksAgain)
            QVERIFY(answerConfirmation(true));
        // Nobody holds the retry's task, so it cannot be awaited. Its effects are polled for while
        // events are processed.
        QTRY_COMPARE(rig.sent("DELETE").size(), 1);
        QTRY_COMPARE(rig.invalidations, 1);
        // On the page this shows that no second question was opened, on the panel that the
        // answered one is gone.
        QVERIFY(!shownDialog(QStringLiteral("resourceConfirmDialog")));
    }

    // A refusal by the server is shown in its own words and in the error colour, and the list is
    // not fetched again.
    void deleteRefusedSaysWhy()
    {
        Rig rig(ListPresentation::page);
        StandinCollectionOptions options;
        // A reply returned from beforeDelete is sent in place of carrying out the delete, so the
        // hook decides the outcome of this request.
        options.beforeDelete = [](const QJsonObject&) -> std::optional<StandinReply> {
            return StandinReply::failure(409, QStringLiteral("کالا در فاکتور استفاده شده است"));
        };
        // The options have to be in place before the delete starts, since the hook is consulted
        // when the request arrives.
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
};

ZORVEL_TEST_MAIN(ResourceSavingTest)
#include "tst_resource_saving.moc"

#include "widgets/feedback/snack_host.h"
#include "resources/engine_texts.h"
#include "resources/field_box.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/jalali_date_time_field.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
#include "resources/save_button.h"
#include "resources/time_picker_dialog.h"
#include "resources/toggle_switch.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_app.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

using namespace EngineTest;

namespace {

// What the submit callback saw, and how it answers.
struct Server : QObject {
    // One entry per submit call, in order, so its size also tells how many saves got past
    // validation.
    QList<FormValues> received;
    // The callback from the latest submit, kept so a test can call it after the form is gone.
    SetErrors setErrors;
    std::optional<QJsonObject> fieldErrors; // given to setErrors, then completes normally
    std::optional<std::string> failure;     // thrown
    // A plain pointer: the gate is owned by the test and must outlive a submit that is waiting on
    // it.
    OptionGate* gate = nullptr;             // held until released
};

// Arguments are taken by value because they must live in the coroutine frame across the wait; a
// reference could dangle once the caller has returned.
QCoro::Task<void> serve(QPointer<Server> server, FormValues values, SetErrors setErrors)
{
    // Recorded before any wait, so a test can see that the submit has started while it is still
    // held at the gate.
    server->received.append(values);
    server->setErrors = setErrors;
    if (server->gate)
        co_await qCoro(server->gate, &OptionGate::released);
    // The server may have been destroyed during the wait. The QPointer is null then, and the
    // coroutine ends without reading it.
    if (!server)
        co_return;
    // The exception is stored in the task and reaches whoever awaits it. It comes before the field
    // messages, so with both set the messages are not delivered.
    if (server->failure)
        throw std::runtime_error(*server->failure);
    if (server->fieldErrors)
        setErrors(*server->fieldErrors);
}

// Wraps the server as a form's submit callback. The lambda is not a coroutine itself: it passes
// the guard on as an argument, so the running task holds its own copy and does not depend on the
// lambda staying alive.
FormSubmit submitTo(Server* server)
{
    QPointer<Server> guard(server);
    return [guard](FormValues values, SetErrors setErrors) { return serve(guard, std::move(values), std::move(setErrors)); };
}

// A shown window with a form and a snack host in it. The form is a child of the window and is
// deleted with it, so destroying the host also closes the form, even in the middle of a save.
struct FormHost {
    FormHost(FormPresentation presentation, QList<FieldSpec> fields, FormSubmit submit, QJsonObject initial = {})
        : snacks(&window)
    {
        window.setLayoutDirection(Qt::RightToLeft);
        // The page form gets a narrow window, 520 wide, and the panel a wider one, 740; both are
        // 900 high.
        window.resize(presentation == FormPresentation::page ? 520 : 740, 900);
        form = new ResourceForm(presentation, std::move(fields), initial, {}, std::move(submit), &window);
        // The window has no layout, so the form has to be given its size by hand.
        form->resize(window.size());
        // Qt reports a child as visible only when its ancestors are shown, so the isVisible checks
        // in the tests depend on this.
        window.show();
    }
    ResourceFieldSlot* slot(const QString& key) const { return form->slot(key); }
    // Goes through the real button, so a disabled button blocks this as it would block a user.
    // Validation has run when it returns, but an accepted submit may still be going on.
    void save() const { click(form->saveButton()); }
    // Must stay declared before the snack host, which is constructed with its address and has to
    // be destroyed before it.
    QWidget window;
    SnackHost snacks;
    ResourceForm* form = nullptr;
};

// The smallest text field: whatever is not named here keeps its default, so it has no validators
// and no visibility condition.
FieldSpec textField(const QString& key, const QString& label, bool required = false)
{
    return {.key = key, .label = label, .type = FieldType::text, .required = required};
}

} // namespace

class ResourceFormSubmitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows for the order in which one field is checked: server message, then required, then the
    // cross validator, then the plain one. The early rows switch on several checks at once, so the
    // expected text shows which one answered first. An empty server text means no server message
    // is set.
    void validationOrder_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("required");
        QTest::addColumn<bool>("cross");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // cross answers "cross:" + the untrimmed value unless it is "ok"; plain
        // answers "plain:" + the text it is given unless it is "ok".
        QTest::newRow("server message before required") << "نام تکراری است" << true << true << true << "" << "نام تکراری است";
        QTest::newRow("server message before validators") << "تکراری" << false << true << true << "x" << "تکراری";
        // Spaces count as empty for the required check. If that check came later, the cross
        // validator would answer with "cross:" and the three spaces.
        QTest::newRow("required on spaces") << "" << true << true << true << "   " << "فیلد نام الزامی است";
        // The cross validator sees the spaces around the letter. Had the plain one answered, the
        // text would be "plain:a".
        QTest::newRow("cross before plain") << "" << true << true << true << " a " << "cross: a ";
        QTest::newRow("cross answers none: final") << "" << false << true << true << "ok" << "";
        // The spaces are trimmed first, so the validator is given "ok" and accepts it; untrimmed,
        // it would have answered "plain:" and the padded text.
        QTest::newRow("plain gets trimmed text") << "" << false << false << true << "  ok  " << "";
        QTest::newRow("plain message") << "" << false << false << true << " b " << "plain:b";
        QTest::newRow("nothing to check") << "" << false << false << false << "  " << "";
    }
    void validationOrder()
    {
        QFETCH(QString, server);
        QFETCH(bool, required);
        QFETCH(bool, cross);
        QFETCH(bool, plain);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        FieldSpec name = textField(QStringLiteral("name"), QStringLiteral("نام"), required);
        if (cross) {
            name.crossValidator = [](const QString& v, const FormValues& values, const FormRow&) -> std::optional<QString> {
                // The values handed to a cross validator include the field being checked, not just
                // the others.
                Q_ASSERT(values.contains(QStringLiteral("name")));
                return v == QLatin1String("ok") ? std::nullopt : std::optional<QString>(QStringLiteral("cross:") + v);
            };
        }
        if (plain) {
            name.validator = [](const QString& v) -> std::optional<QString> {
                return v == QLatin1String("ok") ? std::nullopt : std::optional<QString>(QStringLiteral("plain:") + v);
            };
        }
        // The form has no window and is never shown. The value is passed straight to the check
        // below instead of being typed.
        ResourceForm form(FormPresentation::panel, {name}, {}, {}, {});
        if (!server.isEmpty())
            form.setErrors({{QStringLiteral("name"), server}});
        const auto message = form.validateResourceField(name, value);
        // No message and an empty message compare equal here, so an empty expected text stands for
        // a field that passes.
        QCOMPARE(message.value_or(QString()), expected);
    }

    // Five required fields are left empty, each for a reason that must not block saving: hidden, a
    // toggle, two lists still loading and a list with no options. After the lists load, the same
    // save has to be refused.
    void hiddenTogglesAndUnloadedListsDoNotBlockSaving()
    {
        TestApp app;
        OptionGate gate;
        Server server;
        FieldSpec hidden = textField(QStringLiteral("hidden"), QStringLiteral("پنهان"), true);
        // Hidden whatever the values are, so the user could never fill it in. It is still sent, as
        // an empty text.
        hidden.visibleWhen = [](const FormValues&, const FormRow&) { return false; };
        FieldSpec toggle{.key = QStringLiteral("on"), .label = QStringLiteral("روشن"), .type = FieldType::toggle,
                         .required = true};
        // This list and the next wait on the same gate, so both are still loading at the first
        // save.
        FieldSpec loading{.key = QStringLiteral("unit"), .label = QStringLiteral("واحد"), .type = FieldType::select,
                          .required = true, .optionsLoader = gatedLoader(&gate, {{QStringLiteral("kg"), QStringLiteral("کیلو")}})};
        FieldSpec search{.key = QStringLiteral("brand"), .label = QStringLiteral("برند"), .type = FieldType::searchSelect,
                         .required = true, .optionsLoader = gatedLoader(&gate, kBrands)};
        // Loads at once but offers nothing, so a required choice could not be made.
        FieldSpec empty{.key = QStringLiteral("box"), .label = QStringLiteral("صندوق"), .type = FieldType::select,
                        .required = true, .optionsLoader = immediateLoader({})};
        FormHost host(FormPresentation::page, {hidden, toggle, loading, search, empty}, submitTo(&server));
        host.save();
        QTRY_COMPARE(server.received.size(), 1);
        const FormValues sent = server.received.first();
        QCOMPARE(sent.value(QStringLiteral("hidden")), FormValue(QString()));
        QCOMPARE(sent.value(QStringLiteral("on")), FormValue(QString()));
        // An untouched select is sent as no value, while an untouched search select is sent as an
        // empty text.
        QCOMPARE(sent.value(QStringLiteral("unit")), std::nullopt);
        QCOMPARE(sent.value(QStringLiteral("brand")), FormValue(QString()));
        QCOMPARE(sent.value(QStringLiteral("box")), std::nullopt);
        // Looking up a missing key also gives no value, so the count is what proves that the empty
        // selects were sent and not dropped.
        QCOMPARE(sent.size(), 5);

        // Once loaded, the required lists are checked.
        gate.release();
        // One release lets both loaders go on. Only this list is waited for; the other has to be
        // ready by then too.
        QTRY_COMPARE(host.slot(QStringLiteral("brand"))->options(), ResourceFieldSlot::Options::ready);
        QCOMPARE(host.slot(QStringLiteral("unit"))->options(), ResourceFieldSlot::Options::ready);
        host.save();
        // Still the one submit from before: the second save was stopped by validation, which has
        // finished by the time the click returns.
        QCOMPARE(server.received.size(), 1);
        QCOMPARE(host.slot(QStringLiteral("unit"))->message(), std::optional<QString>(QStringLiteral("فیلد واحد الزامی است")));
        QCOMPARE(host.slot(QStringLiteral("brand"))->message(), std::optional<QString>(QStringLiteral("فیلد برند الزامی است")));
    }

    void invalidFieldsStopTheSave()
    {
        TestApp app;
        Server server;
        FormHost host(FormPresentation::panel, sampleDefinition(immediateLoader(kBrands)).formFields, submitTo(&server));
        // Spaces alone must fail the required check just as the untouched price does.
        TestInput::typeText(host.slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("   "));
        // The panel does not validate while the user edits.
        QVERIFY(host.slot(QStringLiteral("price"))->errorLabel()->isHidden());
        host.save();
        // Gives a wrongly started submit time to arrive, so the empty list below means blocked and
        // not merely late.
        QTest::qWait(20);
        QVERIFY(server.received.isEmpty());
        QVERIFY(!host.form->isSaving());
        QVERIFY(host.form->saveButton()->isEnabled());
        QCOMPARE(host.slot(QStringLiteral("name"))->errorLabel()->text(), QStringLiteral("فیلد نام کالا الزامی است"));
        QCOMPARE(host.slot(QStringLiteral("price"))->errorLabel()->text(), QStringLiteral("فیلد قیمت فروش الزامی است"));
        QVERIFY(host.slot(QStringLiteral("price"))->box()->hasError());
        // The code field was left empty too but passes, so a refused save marks just the fields
        // that failed.
        QVERIFY(host.slot(QStringLiteral("code"))->errorLabel()->isHidden());
    }

    // On a page, the first edit of one field starts checking the whole form. Typing a name makes
    // the untouched price show its required message, and typing a price removes it, with no save
    // in between.
    void thePageValidatesFromTheFirstChange()
    {
        TestApp app;
        FormHost host(FormPresentation::page, sampleDefinition(immediateLoader(kBrands)).formFields, {});
        // Nothing is shown before the first edit, although both required fields are empty at this
        // point.
        QVERIFY(host.slot(QStringLiteral("price"))->errorLabel()->isHidden());
        TestInput::typeText(host.slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("چ"));
        QVERIFY(host.slot(QStringLiteral("name"))->errorLabel()->isHidden());
        QCOMPARE(host.slot(QStringLiteral("price"))->errorLabel()->text(), QStringLiteral("فیلد قیمت فروش الزامی است"));
        QVERIFY(host.slot(QStringLiteral("price"))->errorLabel()->isVisible());
        TestInput::typeText(host.slot(QStringLiteral("price"))->lineEdit(), QStringLiteral("5"));
        QVERIFY(host.slot(QStringLiteral("price"))->errorLabel()->isHidden());
    }

    // The shapes a server message can take. A list gives its first entry, a plain text is used as
    // it is, and other shapes are skipped.
    void setErrorsShapes()
    {
        TestApp app;
        FieldSpec name = textField(QStringLiteral("name"), QStringLiteral("نام"));
        FieldSpec phone = textField(QStringLiteral("phone"), QStringLiteral("تلفن"));
        FormHost host(FormPresentation::panel, {name, phone}, {});
        host.form->setErrors({{QStringLiteral("name"), QJsonArray{QStringLiteral("اول"), QStringLiteral("دوم")}},
                              {QStringLiteral("phone"), QStringLiteral("شماره تکراری است")},
                              {QStringLiteral("unknown"), QStringLiteral("x")}});
        QCOMPARE(host.slot(QStringLiteral("name"))->errorLabel()->text(), QStringLiteral("اول"));
        QCOMPARE(host.slot(QStringLiteral("phone"))->errorLabel()->text(), QStringLiteral("شماره تکراری است"));
        // A key with no field in the form has nowhere to show, but its message is still stored.
        QCOMPARE(host.form->serverErrors().value(QStringLiteral("unknown")), QStringLiteral("x"));

        // A number, a map or an empty list is skipped; the earlier messages are gone.
        host.form->setErrors({{QStringLiteral("name"), 5},
                              {QStringLiteral("phone"), QJsonArray{}},
                              {QStringLiteral("other"), QJsonObject{{QStringLiteral("a"), 1}}}});
        // Each call replaces the whole set. Nothing in the second call was usable, so the result
        // is empty and the earlier messages are hidden.
        QVERIFY(host.form->serverErrors().isEmpty());
        QVERIFY(host.slot(QStringLiteral("name"))->errorLabel()->isHidden());
        QVERIFY(host.slot(QStringLiteral("phone"))->errorLabel()->isHidden());
        // A number inside a list is turned into text, unlike the bare 5 above, which was skipped.
        host.form->setErrors({{QStringLiteral("name"), QJsonArray{42}}});
        QCOMPARE(host.slot(QStringLiteral("name"))->errorLabel()->text(), QStringLiteral("42"));
    }

    // Fills in the fields through their own widgets and compares the whole map that reaches the
    // server, so a missing or extra key fails as well as a wrong value.
    void theSubmittedValues()
    {
        TestApp app;
        Server server;
        FormHost host(FormPresentation::page, sampleDefinition(immediateLoader(kBrands)).formFields, submitTo(&server));
        // Holds both a Persian and a Latin comma; neither may be split on or removed.
        TestInput::typeText(host.slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("چای، سبز, ممتاز"));
        TestInput::typeText(host.slot(QStringLiteral("price"))->lineEdit(), QStringLiteral("12500"));
        // Grouping is for display: the field shows "12,500" but "12500" is sent. Commas are
        // dropped for the price alone, since the code "A,1" and the barcode "123,456" keep theirs.
        QCOMPARE(host.slot(QStringLiteral("price"))->lineEdit()->text(), QStringLiteral("12,500"));
        QVERIFY(chooseOption(host.slot(QStringLiteral("category"))->comboBox(), QStringLiteral("خوراکی")));
        TestInput::typeText(host.slot(QStringLiteral("code"))->lineEdit(), QStringLiteral("A,1"));

        click(host.slot(QStringLiteral("expires"))->box());
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        // The first day of 1403 is 20 March 2024. This date field sends it as midnight without a
        // zone, "2024-03-20T00:00:00.000".
        QVERIFY(tapDay(picker, 1403, 1, 1));
        click(picker->confirmButton());
        QTRY_VERIFY(!host.form->fieldText(QStringLiteral("expires")).isEmpty());

        JalaliDateTimeField* visit = host.slot(QStringLiteral("visit"))->dateTimeField();
        click(visit->box());
        // Has to be looked up again, because the earlier pointer belongs to the dialog that was
        // already confirmed.
        picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QVERIFY(tapDay(picker, 1403, 1, 1));
        click(picker->confirmButton());
        // Confirming the date of a date-time field opens the time dialog, and the field stays
        // empty until that is confirmed too.
        auto* time = findDialog<TimePickerDialog>();
        QVERIFY(time);
        // Ten o'clock local time is sent in UTC as 06:30, so the expected value rests on a zone
        // offset of +03:30.
        dialTime(time, 10, 0);
        click(time->confirmButton());
        QTRY_VERIFY(!host.form->fieldText(QStringLiteral("visit")).isEmpty());

        auto* notes = host.slot(QStringLiteral("notes"))->textArea();
        notes->setFocus();
        TestInput::typeText(notes, QStringLiteral("تحویل: شنبه, یکشنبه"));
        click(host.slot(QStringLiteral("active"))->toggleSwitch());
        QLineEdit* brand = host.slot(QStringLiteral("brand"))->lineEdit();
        // Typing the label is enough: no option is clicked, yet "b3" is sent and not the typed
        // text.
        TestInput::typeText(brand, QStringLiteral("ایران"));
        TestInput::typeText(host.slot(QStringLiteral("barcode"))->lineEdit(), QStringLiteral("123,456"));
        // Typing in the search field can leave its popup open, and an open popup takes input ahead
        // of the form.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();

        host.save();
        QTRY_COMPARE(server.received.size(), 1);
        const FormValues expected{
            {QStringLiteral("name"), QStringLiteral("چای، سبز, ممتاز")},
            {QStringLiteral("price"), QStringLiteral("12500")},
            {QStringLiteral("category"), QStringLiteral("food")},
            {QStringLiteral("code"), QStringLiteral("A,1")},
            {QStringLiteral("expires"), QStringLiteral("2024-03-20T00:00:00.000")},
            {QStringLiteral("visit"), QStringLiteral("2024-03-20T06:30:00.000Z")},
            {QStringLiteral("notes"), QStringLiteral("تحویل: شنبه, یکشنبه")},
            {QStringLiteral("active"), QStringLiteral("true")},
            {QStringLiteral("brand"), QStringLiteral("b3")},
            {QStringLiteral("barcode"), QStringLiteral("123,456")},
        };
        QCOMPARE(server.received.first(), expected);
    }

    // Values the user did not touch go back as they came and are not rewritten in the form the
    // pickers produce.
    void untouchedValuesAreSentAsTheyStarted()
    {
        TestApp app;
        Server server;
        const QJsonObject initial{{QStringLiteral("name"), QStringLiteral("قند")},
                                  {QStringLiteral("price"), 2500000.0},
                                  {QStringLiteral("category"), QStringLiteral("retired")},
                                  {QStringLiteral("expires"), QStringLiteral("2025-03-20T20:30:00.000Z")},
                                  {QStringLiteral("visit"), QStringLiteral("2024-03-20T06:30:00.000Z")},
                                  {QStringLiteral("active"), false}};
        FormHost host(FormPresentation::panel, sampleDefinition(immediateLoader(kBrands)).formFields, submitTo(&server),
                      initial);
        host.save();
        QTRY_COMPARE(server.received.size(), 1);
        const FormValues sent = server.received.first();
        QCOMPARE(sent.value(QStringLiteral("price")), FormValue(QStringLiteral("2500000")));
        QCOMPARE(sent.value(QStringLiteral("category")), FormValue(QStringLiteral("retired")));
        // At +03:30 this moment is midnight of 21 March. It keeps its UTC form, whereas a picked
        // date would be sent without a zone.
        QCOMPARE(sent.value(QStringLiteral("expires")), FormValue(QStringLiteral("2025-03-20T20:30:00.000Z")));
        QCOMPARE(sent.value(QStringLiteral("visit")), FormValue(QStringLiteral("2024-03-20T06:30:00.000Z")));
        // An initial false is sent as "false"; a toggle with no initial value is sent as an empty
        // text.
        QCOMPARE(sent.value(QStringLiteral("active")), FormValue(QStringLiteral("false")));
        QCOMPARE(sent.value(QStringLiteral("brand")), FormValue(QString()));
    }

    // The server's field messages stay shown after the submit ends, on a page
    // form the user has already edited too (its closing rebuild re-validates),
    // until the field is edited again.
    void serverFieldMessagesOutliveTheSubmit_data()
    {
        QTest::addColumn<bool>("page");
        QTest::newRow("page") << true;
        QTest::newRow("panel") << false;
    }
    void serverFieldMessagesOutliveTheSubmit()
    {
        QFETCH(bool, page);
        const FormPresentation presentation = page ? FormPresentation::page : FormPresentation::panel;
        TestApp app;
        Server server;
        server.fieldErrors = QJsonObject{{QStringLiteral("name"), QJsonArray{QStringLiteral("این نام قبلاً ثبت شده است")}}};
        FormHost host(presentation, {textField(QStringLiteral("name"), QStringLiteral("نام"))}, submitTo(&server));
        QLineEdit* name = host.slot(QStringLiteral("name"))->lineEdit();
        // The edit comes before the save so that the page form is already validating on change
        // when the submit ends.
        TestInput::typeText(name, QStringLiteral("چای"));
        host.save();
        QTRY_COMPARE(server.received.size(), 1);
        // The message has to be checked after the save has ended, since the end of the submit is
        // what could wipe it.
        QTRY_VERIFY(!host.form->isSaving());
        QLabel* error = host.slot(QStringLiteral("name"))->errorLabel();
        QCOMPARE(error->text(), QStringLiteral("این نام قبلاً ثبت شده است"));
        QVERIFY(error->isVisible());
        // Only the page continues here; the panel's case, where an edit removes a server message,
        // is in the next test.
        if (page) {
            TestInput::typeText(name, QStringLiteral("ی"));
            QVERIFY(error->isHidden());
        }
    }

    // The panel checks only on save; an error shown then goes as soon as its
    // own field is edited (the others keep theirs), and so does the server's.
    void aFieldsErrorGoesWhenItIsEdited()
    {
        TestApp app;
        Server server;
        FormHost host(FormPresentation::panel, sampleDefinition(immediateLoader(kBrands)).formFields, submitTo(&server));
        // Name and price are both empty, so this save is refused and both errors are up when it
        // returns.
        host.save();
        QLabel* name = host.slot(QStringLiteral("name"))->errorLabel();
        QLabel* price = host.slot(QStringLiteral("price"))->errorLabel();
        QVERIFY(name->isVisible());
        QVERIFY(price->isVisible());
        TestInput::typeText(host.slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("چ"));
        QVERIFY(name->isHidden());
        // The slot's own message is cleared along with the label.
        QVERIFY(!host.slot(QStringLiteral("name"))->message());
        QVERIFY(price->isVisible());
        // A Persian digit counts as a price just as a Latin one does.
        TestInput::typeText(host.slot(QStringLiteral("price"))->lineEdit(), QStringLiteral("۵"));
        QVERIFY(price->isHidden());
        QVERIFY(!host.slot(QStringLiteral("price"))->box()->hasError());

        host.form->setErrors({{QStringLiteral("name"), QStringLiteral("این نام قبلاً ثبت شده است")}});
        QVERIFY(name->isVisible());
        TestInput::typeText(host.slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("ا"));
        QVERIFY(name->isHidden());
        // The stored message must go as well. A server message is checked before anything else, so
        // one left behind would come back at the next validation.
        QVERIFY(!host.form->serverErrors().contains(QStringLiteral("name")));
    }

    // An exception from the submit becomes a red snack with a fixed prefix and the exception's
    // text, and the form can be saved again.
    void aThrownErrorIsReportedAndSavingResumes()
    {
        TestApp app;
        Server server;
        server.failure = "Exception: شماره تکراری است";
        FormHost host(FormPresentation::page, {textField(QStringLiteral("name"), QStringLiteral("نام"))}, submitTo(&server));
        // Belongs to no field, so it does not block the save. It is there to show that a failed
        // submit leaves the stored messages alone.
        host.form->setErrors({{QStringLiteral("other"), QStringLiteral("x")}});
        host.save();
        QTRY_VERIFY(host.snacks.isShowing());
        QCOMPARE(host.snacks.currentText(), QStringLiteral("خطا در ذخیره‌سازی: Exception: شماره تکراری است"));
        QCOMPARE(host.snacks.currentBackground(), std::optional<QColor>(QColor(0xF4, 0x43, 0x36)));
        QVERIFY(!host.form->isSaving());
        QVERIFY(host.form->saveButton()->isEnabled());
        QVERIFY(!host.form->saveButton()->showsSpinner());
        QCOMPARE(host.form->serverErrors().value(QStringLiteral("other")), QStringLiteral("x"));
        // The values stay; another save sends them again.
        server.failure.reset();
        host.save();
        QTRY_COMPARE(server.received.size(), 2);
    }

    void whileSavingTheButtonSpinsAndIsDisabled()
    {
        TestApp app;
        OptionGate gate;
        Server server;
        // Holds the submit open, so the state during a save can be checked without racing its end.
        server.gate = &gate;
        server.fieldErrors = QJsonObject{{QStringLiteral("name"), QJsonArray{QStringLiteral("نام تکراری است")}}};
        FormHost host(FormPresentation::panel, {textField(QStringLiteral("name"), QStringLiteral("نام"))},
                      submitTo(&server));
        host.save();
        QTRY_COMPARE(server.received.size(), 1);
        QVERIFY(host.form->isSaving());
        QVERIFY(!host.form->saveButton()->isEnabled());
        QVERIFY(host.form->saveButton()->showsSpinner());
        // The button is disabled, so this click must not start a second submit.
        click(host.form->saveButton());
        QCOMPARE(server.received.size(), 1);
        gate.release();
        QTRY_VERIFY(!host.form->isSaving());
        QVERIFY(host.form->saveButton()->isEnabled());
        // The server's message shows; after the callback completed the stored
        // messages are emptied but the shown one stays until the next check.
        QCOMPARE(host.slot(QStringLiteral("name"))->errorLabel()->text(), QStringLiteral("نام تکراری است"));
        // Emptying the store is what lets the next save through, because a stored message would
        // fail the field again.
        QVERIFY(host.form->serverErrors().isEmpty());
        QVERIFY(!host.snacks.isShowing());
        host.save();
        QTRY_COMPARE(server.received.size(), 2);
        // The second submit is waiting at the gate and has not answered yet, so the old message
        // was removed by the new check.
        QVERIFY(host.slot(QStringLiteral("name"))->errorLabel()->isHidden());
        // The second save ends too, so nothing is left waiting on the gate.
        gate.release();
        QTRY_VERIFY(!host.form->isSaving());
    }

    // Destroys the form while its submit is held, then lets the submit fail and calls the old
    // callback. Nothing is compared at the end: the test passes if none of this touches the
    // deleted form.
    void aFormClosedWhileSavingStaysQuiet()
    {
        TestApp app;
        OptionGate gate;
        Server server;
        server.gate = &gate;
        server.failure = "late";
        // Held by pointer so it can be destroyed mid-test. The gate and the server are declared
        // earlier and outlive it.
        auto host = std::make_unique<FormHost>(FormPresentation::page,
                                               QList<FieldSpec>{textField(QStringLiteral("name"), QStringLiteral("نام"))},
                                               submitTo(&server));
        host->save();
        QTRY_COMPARE(server.received.size(), 1);
        // Copied out while the form still exists; the call below then reaches it after the form is
        // gone.
        const SetErrors setErrors = server.setErrors;
        host.reset();
        gate.release();
        setErrors({{QStringLiteral("name"), QStringLiteral("x")}});
        // Lets work that was queued by the release run before the test returns.
        QTest::qWait(20);
    }
};

ZORVEL_TEST_MAIN(ResourceFormSubmitTest)
#include "tst_resource_form_submit.moc"

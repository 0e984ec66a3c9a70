/*
 * Drives a resource form through real widgets and checks both what the user sees and what the form
 * would send. A test takes a list of field specs, often alters one entry, and builds a host that
 * shows the form in a window in either the page or the panel presentation. It then types, clicks
 * or picks options in a field's slot and compares the slot's widgets with the form's held text,
 * its select value and its collected values. The application object is created before the form in
 * the widget tests, so the form is destroyed first. Gates and recording lists that loaders or
 * callbacks point to are likewise declared ahead of the host.
 */
#include "core/state/app_container.h"
#include "resources/barcode_scan_button_factory.h"
#include "resources/engine_texts.h"
#include "resources/field_box.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
#include "resources/resource_form_dialog.h"
#include "resources/resource_panel_form_dialog.h"
#include "resources/thin_progress_bar.h"
#include "resources/toggle_switch.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_app.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGraphicsEffect>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace EngineTest;

namespace {

// The co_return is what makes this a coroutine, so an otherwise empty body yields a finished task.
// It never calls the error setter, so a submit through it reports no field errors.
QCoro::Task<void> acceptAll(FormValues, SetErrors)
{
    co_return;
}

// A form inside a shown window, as a dialog would hold it.
struct FormHost {
    // Fields, row and submit are taken by value and moved on, so a test can pass a list it has
    // edited and reuse that list for a second host.
    FormHost(FormPresentation presentation, QList<FieldSpec> fields, QJsonObject initial = {}, FormRow row = {},
             FormSubmit submit = acceptAll)
    {
        // Set before the form is created, because child widgets inherit the layout direction. The
        // panel test relies on it when it expects the first box on the right.
        window.setLayoutDirection(Qt::RightToLeft);
        // The panel needs the greater width so that two boxes fit in one row; the page has a
        // single column.
        window.resize(presentation == FormPresentation::page ? 520 : 740, 900);
        // The window is the form's parent and deletes it, so the pointer kept here must not be
        // deleted separately.
        form = new ResourceForm(presentation, std::move(fields), initial, std::move(row), std::move(submit), &window);
        // The window is given no layout here, so nothing else would stretch the form to the
        // window's size.
        form->resize(window.size());
        // Many tests ask isVisible(), which is true only when the ancestors are shown as well.
        window.show();
    }
    ResourceFieldSlot* slot(const QString& key) const { return form->slot(key); }
    QWidget window;
    ResourceForm* form = nullptr;
};

// A spec with only key, label and type: no default, condition or callback. Tests add what they
// need to the returned copy.
FieldSpec textField(const QString& key, const QString& label)
{
    return {.key = key, .label = label, .type = FieldType::text};
}

// The options are fixed in the spec, so such a select has no loading state, unlike one with an
// optionsLoader.
FieldSpec selectField(const QString& key, const QString& label, FieldOptions options)
{
    return {.key = key, .label = label, .type = FieldType::select, .options = std::move(options)};
}

// Returns a separate list, so a test may change specs without affecting another. The default
// loader delivers at once; a gated one keeps the brand field waiting until the test releases it.
QList<FieldSpec> sampleFields(OptionsLoader brands = immediateLoader(kBrands))
{
    return sampleDefinition(std::move(brands)).formFields;
}

// The reference points into the caller's list, so it must be used before the list is resized or
// copied elsewhere. The tests call this before the list goes to the host; a later change would not
// reach the form.
FieldSpec& fieldOf(QList<FieldSpec>& fields, const QString& key)
{
    for (FieldSpec& fieldSpec : fields) {
        if (fieldSpec.key == key)
            return fieldSpec;
    }
    // qFatal ends the program, so a misspelled key stops the run here and no return value is
    // needed after it.
    qFatal("no field %s", qPrintable(key));
}

} // namespace

class ResourceFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a field type, the grouping flag, a JSON value and a default, followed by the
    // text the input should start with. No widget is involved, so these rows need no application
    // object.
    void initialTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("expected");
        // The enum travels through the data table as an int and is cast back in initialTexts().
        const int number = static_cast<int>(FieldType::number);
        const int text = static_cast<int>(FieldType::text);
        const int toggle = static_cast<int>(FieldType::toggle);
        QTest::newRow("grouped number") << number << true << QJsonValue(1234567.0) << "" << "1,234,567";
        // Grouping applies to whole numbers, so the fraction is rounded first: 1234.5 becomes 1235
        // and then 1,235. Without grouping, as two rows below, the fraction survives as 12.5.
        QTest::newRow("grouped fraction rounds") << number << true << QJsonValue(1234.5) << "" << "1,235";
        QTest::newRow("whole number") << number << false << QJsonValue(12.0) << "" << "12";
        QTest::newRow("fraction") << number << false << QJsonValue(12.5) << "" << "12.5";
        // A JSON string is shown as it came, even in a grouped field: only JSON numbers get
        // separators at this stage.
        QTest::newRow("number given as text") << number << true << QJsonValue("12345") << "" << "12345";
        // A default-constructed QJsonValue is null, so the text comes from the default.
        QTest::newRow("absent with default") << text << false << QJsonValue() << "پیش‌فرض" << "پیش‌فرض";
        QTest::newRow("null with default") << text << false << QJsonValue(QJsonValue::Null) << "x" << "x";
        QTest::newRow("absent") << text << false << QJsonValue() << QString() << "";
        QTest::newRow("boolean") << toggle << false << QJsonValue(true) << "" << "true";
        // A JSON number in a text field is written without a decimal part, so an id of 42 stays
        // 42.
        QTest::newRow("numeric id") << text << false << QJsonValue(42) << "" << "42";
    }
    void initialTexts()
    {
        QFETCH(int, type);
        QFETCH(bool, grouped);
        QFETCH(QJsonValue, value);
        QFETCH(QString, defaultValue);
        QFETCH(QString, expected);
        FieldSpec fieldSpec{.key = QStringLiteral("k"), .label = QStringLiteral("l"), .type = static_cast<FieldType>(type),
                       .grouped = grouped};
        // An empty default in the table stands for no default, so the spec's member is left
        // untouched for those rows.
        if (!defaultValue.isEmpty())
            fieldSpec.defaultValue = defaultValue;
        QCOMPARE(formatInitialFieldValue(fieldSpec, value), expected);
    }

    // In the page presentation the label sits in its own row above the input, so the box itself
    // carries no floating label.
    void pageShowsLabelRowsAndEveryInput()
    {
        TestApp app;
        FormHost host(FormPresentation::page, sampleFields());
        ResourceFieldSlot* name = host.slot(QStringLiteral("name"));
        QCOMPARE(name->label()->text(), QStringLiteral("نام کالا *"));
        QCOMPARE(name->lineEdit()->placeholderText(), QStringLiteral("مثلاً چای سبز"));
        QVERIFY(name->box()->floatingLabel().isEmpty());
        // The help button depends on the field: price has one and name does not.
        QVERIFY(host.slot(QStringLiteral("price"))->helpButton());
        QVERIFY(!name->helpButton());
        QVERIFY(host.slot(QStringLiteral("code"))->lineEdit());
        QCOMPARE(host.slot(QStringLiteral("code"))->label()->text(), QStringLiteral("کد داخلی"));
        QCOMPARE(host.slot(QStringLiteral("expires"))->dateText()->text(), QStringLiteral("انتخاب کنید"));
        QVERIFY(host.slot(QStringLiteral("visit"))->dateTimeField());
        QVERIFY(host.slot(QStringLiteral("barcode"))->lineEdit());
        // With the factory left as the test application provides it, the barcode field is a plain
        // input. aScannedCodeFillsTheBarcodeField() installs a factory that returns a button.
        QVERIFY(!host.slot(QStringLiteral("barcode"))->scanButton());
        // A toggle has no label row: its switch row carries the label.
        ResourceFieldSlot* active = host.slot(QStringLiteral("active"));
        QCOMPARE(active->toggleTitle()->text(), QStringLiteral("فعال باشد"));
        QVERIFY(active->toggleSwitch());
        // The height is measured in the widget's own line spacing, so the check holds for any
        // font. With a spacing of 20, the area must be at least 100 and below 120 pixels: five
        // lines plus less than one line of padding.
        const int line = host.slot(QStringLiteral("notes"))->textArea()->fontMetrics().lineSpacing();
        const int pageArea = host.slot(QStringLiteral("notes"))->textArea()->height();
        QVERIFY(pageArea >= 5 * line && pageArea < 6 * line);
        // One column: every field as wide as the form.
        QCOMPARE(name->width(), host.slot(QStringLiteral("notes"))->width());
    }

    // The panel reverses the page's arrangement: there is no label widget, and the same text
    // floats inside a box of fixed width.
    void panelShowsFloatingLabelsInBoxes()
    {
        TestApp app;
        FormHost host(FormPresentation::panel, sampleFields());
        ResourceFieldSlot* name = host.slot(QStringLiteral("name"));
        QVERIFY(!name->label());
        QCOMPARE(name->box()->floatingLabel(), QStringLiteral("نام کالا *"));
        QCOMPARE(name->width(), ResourceFieldSlot::kPanelBoxWidth);
        ResourceFieldSlot* price = host.slot(QStringLiteral("price"));
        // Both accessors must return the same object, since in a panel the button lives inside the
        // box.
        QCOMPARE(price->helpButton(), price->box()->helpButton());
        // isVisibleTo() asks whether the button would show if the slot did, so the result does not
        // depend on the window.
        QVERIFY(price->helpButton()->isVisibleTo(price));
        QCOMPARE(host.slot(QStringLiteral("active"))->toggleTitle()->text(), QStringLiteral("فعال باشد"));
        // One line shorter than on the page: with a spacing of 20, at least 80 and below 100
        // pixels.
        const int line = host.slot(QStringLiteral("notes"))->textArea()->fontMetrics().lineSpacing();
        const int area = host.slot(QStringLiteral("notes"))->textArea()->height();
        QVERIFY(area >= 4 * line && area < 5 * line);
        // Boxes flow two to a row, starting on the right.
        QTRY_VERIFY(name->geometry().x() > price->geometry().x());
        // Equal y positions prove that the two boxes share a row; the x comparison alone would
        // also pass for boxes in different rows.
        QCOMPARE(name->geometry().y(), price->geometry().y());
    }

    // The default has to be held by the form and not merely displayed, so it is sent even if the
    // user never opens the list.
    void aSelectStartsWithItsDefaultAndSendsIt()
    {
        TestApp app;
        FormHost host(FormPresentation::page, sampleFields());
        QComboBox* combo = host.slot(QStringLiteral("category"))->comboBox();
        QCOMPARE(combo->currentText(), QStringLiteral("ابزار"));
        QCOMPARE(host.form->selectValue(QStringLiteral("category")), FormValue(QStringLiteral("tools")));
        QCOMPARE(host.form->collectValues().value(QStringLiteral("category")), FormValue(QStringLiteral("tools")));
        // Options are chosen by their visible label while the form holds their value: picking
        // خوراکی stores food.
        QVERIFY(chooseOption(combo, QStringLiteral("خوراکی")));
        QCOMPARE(host.form->selectValue(QStringLiteral("category")), FormValue(QStringLiteral("food")));
        QCOMPARE(host.form->fieldText(QStringLiteral("category")), QStringLiteral("food"));
    }

    // The stored value gone matches no option, so the combo box shows nothing, yet the form keeps
    // the value until the user picks another.
    void aStoredChoiceNoOptionHasShowsNoChoiceButIsKept()
    {
        TestApp app;
        FieldSpec category = selectField(QStringLiteral("category"), QStringLiteral("دسته"), kCategories);
        category.required = true;
        FormHost host(FormPresentation::page, {category}, {{QStringLiteral("category"), QStringLiteral("gone")}});
        ResourceFieldSlot* slot = host.slot(QStringLiteral("category"));
        QCOMPARE(slot->comboBox()->currentIndex(), -1);
        QCOMPARE(host.form->selectValue(QStringLiteral("category")), FormValue(QStringLiteral("gone")));
        // Validation goes by the choice on display: the field counts as empty although the form
        // still holds gone. validate() both returns the message and puts it in the error label; a
        // later passing call hides the label again.
        QCOMPARE(slot->validate(), std::optional<QString>(EngineTexts::requiredMessage(QStringLiteral("دسته"))));
        QCOMPARE(slot->errorLabel()->text(), QStringLiteral("فیلد دسته الزامی است"));
        QVERIFY(chooseOption(slot->comboBox(), QStringLiteral("ابزار")));
        QCOMPARE(slot->validate(), std::nullopt);
        QVERIFY(slot->errorLabel()->isHidden());
    }

    // Typing is followed by a rewrite of the input's text, so the display, the cursor and the
    // value given to onChanged are checked separately.
    void groupedNumbersRegroupAsTheUserTypes()
    {
        TestApp app;
        QList<FieldSpec> fields = sampleFields();
        QStringList heard;
        // A grouped field that takes fractions (a whole-toman one refuses them).
        fieldOf(fields, QStringLiteral("price")).allowDecimal = true;
        // The list is captured by reference, so it must outlive the form that holds this callback.
        fieldOf(fields, QStringLiteral("price")).onChanged = [&heard](const QString& value, FormValues&) {
            heard.append(value);
        };
        FormHost host(FormPresentation::panel, fields, {{QStringLiteral("price"), 1234567.0}});
        QLineEdit* price = host.slot(QStringLiteral("price"))->lineEdit();
        QCOMPARE(price->text(), QStringLiteral("1,234,567"));
        price->clear();
        TestInput::typeText(price, QStringLiteral("12345"));
        QCOMPARE(price->text(), QStringLiteral("12,345"));
        // The cursor has to stay behind the last digit after regrouping: 12,345 has six
        // characters. Were it left at 5, the next typed character would land before the final
        // digit.
        QCOMPARE(price->cursorPosition(), 6);
        // onChanged receives the plain digits, while fieldText() returns the grouped text on
        // display.
        QCOMPARE(heard.last(), QStringLiteral("12345"));
        QCOMPARE(host.form->fieldText(QStringLiteral("price")), QStringLiteral("12,345"));
        // Not a whole number: left ungrouped.
        TestInput::typeText(price, QStringLiteral(".5"));
        // Typing .5 after 12,345 makes the number fractional, so the separator already there is
        // removed too, giving 12345.5.
        QCOMPARE(price->text(), QStringLiteral("12345.5"));
        QCOMPARE(host.form->collectValues().value(QStringLiteral("price")), FormValue(QStringLiteral("12345.5")));
    }

    // A comma is treated as a group separator and never as a decimal point: 12 followed by ,5
    // becomes 125, and .25 then makes it 125.25.
    void plainNumbersLoseTypedCommasAndKeepFractions()
    {
        TestApp app;
        FieldSpec count{.key = QStringLiteral("count"), .label = QStringLiteral("تعداد"), .type = FieldType::number,
                        .allowDecimal = true};
        FormHost host(FormPresentation::page, {count}, {{QStringLiteral("count"), 12.0}});
        QLineEdit* input = host.slot(QStringLiteral("count"))->lineEdit();
        QCOMPARE(input->text(), QStringLiteral("12"));
        TestInput::typeText(input, QStringLiteral(",5"));
        QCOMPARE(input->text(), QStringLiteral("125"));
        TestInput::typeText(input, QStringLiteral(".25"));
        QCOMPARE(input->text(), QStringLiteral("125.25"));
    }

    void dependentListsHideAndDropStaleChoices()
    {
        TestApp app;
        FieldSpec kind = selectField(QStringLiteral("kind"), QStringLiteral("نوع"),
                                     {{QStringLiteral("a"), QStringLiteral("الف")}, {QStringLiteral("b"), QStringLiteral("ب")}});
        // The list is computed from the values held at that moment. The value x occurs in both
        // lists but at different positions, which lets the test tell matching by value from
        // matching by index.
        FieldSpec sub{.key = QStringLiteral("sub"), .label = QStringLiteral("زیرنوع"), .type = FieldType::select,
                      .dependentOptions = [](const FormValues& values, const FormRow&) -> FieldOptions {
                          const FormValue k = values.value(QStringLiteral("kind"));
                          if (k == QStringLiteral("a"))
                              return {{QStringLiteral("a1"), QStringLiteral("الف۱")}, {QStringLiteral("x"), QStringLiteral("مشترک")}};
                          if (k == QStringLiteral("b"))
                              return {{QStringLiteral("x"), QStringLiteral("مشترک")}, {QStringLiteral("b1"), QStringLiteral("ب۱")}};
                          // No kind chosen yet means no options, and a dependent select with an
                          // empty list is hidden.
                          return {};
                      }};
        FormHost host(FormPresentation::page, {kind, sub});
        ResourceFieldSlot* subSlot = host.slot(QStringLiteral("sub"));
        // isShown() is the slot's own state and isHidden() is the widget's; both must agree.
        QVERIFY(!subSlot->isShown());
        QVERIFY(subSlot->isHidden());
        QVERIFY(chooseOption(host.slot(QStringLiteral("kind"))->comboBox(), QStringLiteral("الف")));
        QVERIFY(subSlot->isShown());
        QCOMPARE(subSlot->comboBox()->count(), 2);
        QVERIFY(chooseOption(subSlot->comboBox(), QStringLiteral("الف۱")));
        // Switching the kind drops a choice the new list lacks...
        QVERIFY(chooseOption(host.slot(QStringLiteral("kind"))->comboBox(), QStringLiteral("ب")));
        // The stale value a1 has to leave the form as well as the combo box, or it would still be
        // sent with kind b.
        QCOMPARE(host.form->selectValue(QStringLiteral("sub")), std::nullopt);
        QCOMPARE(host.form->fieldText(QStringLiteral("sub")), QString());
        QCOMPARE(subSlot->comboBox()->currentIndex(), -1);
        // ...and keeps one it still holds.
        QVERIFY(chooseOption(subSlot->comboBox(), QStringLiteral("مشترک")));
        QVERIFY(chooseOption(host.slot(QStringLiteral("kind"))->comboBox(), QStringLiteral("الف")));
        // x moves from the first place in one list to the second in the other, and stays selected
        // because it is looked up by value.
        QCOMPARE(host.form->selectValue(QStringLiteral("sub")), FormValue(QStringLiteral("x")));
        QCOMPARE(subSlot->comboBox()->currentText(), QStringLiteral("مشترک"));
    }

    // The gate holds the load back until release() and counts how often the loader ran, so the
    // loading state can be examined at leisure.
    void loadedListsLoadOnceAndShowTheirState()
    {
        TestApp app;
        OptionGate gate;
        FieldSpec unit{.key = QStringLiteral("unit"), .label = QStringLiteral("واحد"), .type = FieldType::select,
                       .required = true, .optionsLoader = gatedLoader(&gate, {{QStringLiteral("kg"), QStringLiteral("کیلو")}})};
        FieldSpec other = selectField(QStringLiteral("other"), QStringLiteral("دیگر"), kCategories);
        FormHost host(FormPresentation::page, {unit, other});
        ResourceFieldSlot* slot = host.slot(QStringLiteral("unit"));
        QCOMPARE(slot->options(), ResourceFieldSlot::Options::loading);
        QVERIFY(slot->box()->isBusy());
        QVERIFY(slot->box()->findChild<ThinProgressBar*>()->isVisible());
        // The field is required but cannot be answered while its list is loading, so validation
        // leaves it out.
        QVERIFY(!slot->takesPartInValidation());
        // Rebuilds while loading start no second load.
        QVERIFY(chooseOption(host.slot(QStringLiteral("other"))->comboBox(), QStringLiteral("ابزار")));
        QCOMPARE(gate.calls, 1);
        // Created after the choice above, so that it counts only rebuilds caused by the arriving
        // list.
        QSignalSpy rebuilt(host.form, &ResourceForm::rebuilt);
        gate.release();
        // Waits with the event loop running, since the released load need not arrive within this
        // call.
        QTRY_COMPARE(slot->options(), ResourceFieldSlot::Options::ready);
        QVERIFY(!slot->box()->isBusy());
        QCOMPARE(slot->comboBox()->itemText(0), QStringLiteral("کیلو"));
        QVERIFY(slot->comboBox()->isVisible());
        QCOMPARE(rebuilt.size(), 0); // only its own field was redrawn
        // A further choice, now that the list is there, must not start a second load either.
        QVERIFY(chooseOption(host.slot(QStringLiteral("other"))->comboBox(), QStringLiteral("خوراکی")));
        QCOMPARE(gate.calls, 1);
    }

    // Three outcomes are compared: an empty list in a required field shows a message, an empty
    // list in an optional field hides the field, and a failed load keeps the field on display
    // without its combo box or a message.
    void emptyAndFailedLoads()
    {
        TestApp app;
        OptionGate gate;
        FieldSpec required{.key = QStringLiteral("box"), .label = QStringLiteral("صندوق"), .type = FieldType::select,
                           .required = true, .optionsLoader = immediateLoader({})};
        FieldSpec optional{.key = QStringLiteral("bank"), .label = QStringLiteral("بانک"), .type = FieldType::select,
                           .optionsLoader = immediateLoader({})};
        FieldSpec failing{.key = QStringLiteral("card"), .label = QStringLiteral("کارت"), .type = FieldType::select,
                          .required = true, .optionsLoader = failingLoader(&gate)};
        FormHost host(FormPresentation::page, {required, optional, failing});
        ResourceFieldSlot* box = host.slot(QStringLiteral("box"));
        // Checked without waiting, because the immediate loader has already delivered when the
        // host is built.
        QCOMPARE(box->options(), ResourceFieldSlot::Options::emptyMessage);
        QVERIFY(box->isShown());
        QCOMPARE(box->errorLabel()->text(), QStringLiteral("موردی برای انتخاب وجود ندارد؛ ابتدا از بخش مربوطه ثبت کنید"));
        QVERIFY(box->errorLabel()->isVisible());
        QVERIFY(!box->comboBox()->isVisible());
        // There is nothing to choose, so the required check is skipped; the label explains the
        // situation instead.
        QVERIFY(!box->takesPartInValidation());
        QVERIFY(!host.slot(QStringLiteral("bank"))->isShown());
        // Only the failing loader depends on the gate, so the empty lists above could be checked
        // first.
        gate.release();
        ResourceFieldSlot* card = host.slot(QStringLiteral("card"));
        QTRY_COMPARE(card->options(), ResourceFieldSlot::Options::failed);
        QVERIFY(card->isShown());
        QVERIFY(!card->comboBox()->isVisible());
        QVERIFY(card->errorLabel()->isHidden());
        QVERIFY(!card->takesPartInValidation());
    }

    void searchSelectShowsLabelsAndHoldsValues()
    {
        TestApp app;
        QList<FieldSpec> fields = sampleFields();
        QStringList heard;
        fieldOf(fields, QStringLiteral("brand")).onChanged = [&heard](const QString& value, FormValues&) {
            heard.append(value);
        };
        FormHost host(FormPresentation::page, fields, {{QStringLiteral("brand"), QStringLiteral("b2")}});
        ResourceFieldSlot* slot = host.slot(QStringLiteral("brand"));
        QLineEdit* input = slot->lineEdit();
        QCOMPARE(input->text(), QStringLiteral("پارس‌خزر"));
        input->setFocus();
        input->clear();
        TestInput::typeText(input, QStringLiteral("ایرا"));
        // ایرا is only the beginning of a label, so no value is held. The next letter completes
        // ایران, and from then on the form holds b3.
        QCOMPARE(host.form->fieldText(QStringLiteral("brand")), QString());
        TestInput::typeText(input, QStringLiteral("ن"));
        QCOMPARE(host.form->fieldText(QStringLiteral("brand")), QStringLiteral("b3"));
        QVERIFY(heard.isEmpty()); // typing does not call onChanged

        // Suggestions: the options whose label contains the typed text.
        input->clear();
        TestInput::typeText(input, QStringLiteral("پارس"));
        QAbstractItemView* popup = slot->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(slot->completer()->completionCount(), 2);
        QVERIFY(popup->maximumHeight() <= 200);
        QSignalSpy rebuilt(host.form, &ResourceForm::rebuilt);
        QCOMPARE(popup->model()->index(1, 0).data().toString(), QStringLiteral("پارس‌خزر"));
        // The first Down selects row 0 and the second row 1, the one whose label was just checked;
        // Return then accepts it.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(host.form->fieldText(QStringLiteral("brand")), QStringLiteral("b2"));
        QCOMPARE(input->text(), QStringLiteral("پارس‌خزر"));
        // Exactly one entry: unlike typing, accepting a suggestion calls onChanged, and it does so
        // once and without rebuilding the form.
        QCOMPARE(heard, QStringList{QStringLiteral("b2")});
        QCOMPARE(rebuilt.size(), 0);
        QCOMPARE(host.form->collectValues().value(QStringLiteral("brand")), FormValue(QStringLiteral("b2")));
    }

    // The stored b3 cannot be turned into a label before the options arrive, so the input stays
    // hidden until then and appears with the label filled in.
    void searchSelectWaitsForItsOptions()
    {
        TestApp app;
        OptionGate gate;
        FormHost host(FormPresentation::panel, sampleFields(gatedLoader(&gate, kBrands)),
                      {{QStringLiteral("brand"), QStringLiteral("b3")}});
        ResourceFieldSlot* slot = host.slot(QStringLiteral("brand"));
        QCOMPARE(slot->options(), ResourceFieldSlot::Options::loading);
        QVERIFY(!slot->lineEdit()->isVisible());
        QVERIFY(!slot->takesPartInValidation());
        gate.release();
        QTRY_VERIFY(slot->lineEdit()->isVisible());
        QCOMPARE(slot->lineEdit()->text(), QStringLiteral("ایران"));
    }

    void aDateFieldPicksLocalMidnight()
    {
        TestApp app;
        QList<FieldSpec> fields = sampleFields();
        QStringList heard;
        fieldOf(fields, QStringLiteral("expires")).onChanged = [&heard](const QString& value, FormValues&) {
            heard.append(value);
        };
        FormHost host(FormPresentation::page, fields);
        ResourceFieldSlot* slot = host.slot(QStringLiteral("expires"));
        QCOMPARE(slot->dateText()->text(), QStringLiteral("انتخاب کنید"));
        click(slot->box());
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->selected().date, JalaliDateTime::now().date); // an empty text starts today
        // The first day of 1403 is 20 March 2024. The field stores it as midnight with no zone
        // suffix, that is, as local time, and displays it as 1403/01/01.
        QVERIFY(tapDay(picker, 1403, 1, 1));
        click(picker->confirmButton());
        // The picked value is awaited because it need not reach the form within the click itself.
        QTRY_COMPARE(host.form->fieldText(QStringLiteral("expires")), QStringLiteral("2024-03-20T00:00:00.000"));
        QCOMPARE(slot->dateText()->text(), QStringLiteral("1403/01/01"));
        QCOMPARE(heard, QStringList{QStringLiteral("2024-03-20T00:00:00.000")});
    }

    // 20:30 UTC on 20 March 2025 is midnight of 21 March at +03:30, which is 1404/01/01. Reading
    // the date part without converting to local time would give 1403/12/30, a day early.
    void aDateFieldOpensOnItsStoredDay()
    {
        TestApp app;
        FormHost host(FormPresentation::panel, sampleFields(),
                      {{QStringLiteral("expires"), QStringLiteral("2025-03-20T20:30:00.000Z")}});
        ResourceFieldSlot* slot = host.slot(QStringLiteral("expires"));
        QCOMPARE(slot->dateText()->text(), QStringLiteral("1404/01/01"));
        click(slot->box());
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->selected().date, (JalaliDate{1404, 1, 1}));
        click(picker->cancelButton());
        // Gives the event loop time to deliver the picker's result, so that an unwanted write
        // after cancelling would show up in the next check.
        QTest::qWait(20);
        // The text must be the original, UTC suffix included: opening and cancelling does not
        // rewrite it in the local form.
        QCOMPARE(host.form->fieldText(QStringLiteral("expires")), QStringLiteral("2025-03-20T20:30:00.000Z"));
    }

    void togglesSwitchBetweenTrueAndFalse()
    {
        TestApp app;
        QList<FieldSpec> fields = sampleFields();
        QStringList heard;
        fieldOf(fields, QStringLiteral("active")).onChanged = [&heard](const QString& value, FormValues&) {
            heard.append(value);
        };
        FormHost host(FormPresentation::page, fields, {{QStringLiteral("active"), true}});
        ToggleSwitch* toggle = host.slot(QStringLiteral("active"))->toggleSwitch();
        QVERIFY(toggle->isChecked());
        click(toggle);
        QVERIFY(!toggle->isChecked());
        QCOMPARE(host.form->fieldText(QStringLiteral("active")), QStringLiteral("false"));
        // The title is part of the click area, so clicking it flips the switch just as the switch
        // itself does.
        click(host.slot(QStringLiteral("active"))->toggleTitle());
        QCOMPARE(host.form->fieldText(QStringLiteral("active")), QStringLiteral("true"));
        QCOMPARE(heard, (QStringList{QStringLiteral("false"), QStringLiteral("true")}));

        FormHost fresh(FormPresentation::page, sampleFields());
        QVERIFY(!fresh.slot(QStringLiteral("active"))->toggleSwitch()->isChecked());
        // An untouched toggle looks off but sends an empty text, not false; false is stored only
        // once the user switches it off.
        QCOMPARE(fresh.form->collectValues().value(QStringLiteral("active")), FormValue(QString()));
    }

    // On a page, a field whose disabledWhen holds is dimmed and takes no input, whether it is a
    // text field or a select with fixed options.
    void pageDimsEveryDisabledField()
    {
        TestApp app;
        QList<FieldSpec> fields = sampleFields();
        fieldOf(fields, QStringLiteral("name")).disabledWhen = [](const FormValues&, const FormRow&) { return true; };
        fieldOf(fields, QStringLiteral("category")).disabledWhen = [](const FormValues&, const FormRow&) { return true; };
        FormHost host(FormPresentation::page, fields, {{QStringLiteral("name"), QStringLiteral("قند")}});
        ResourceFieldSlot* name = host.slot(QStringLiteral("name"));
        QVERIFY(name->isDimmed());
        auto* dim = name->findChild<QGraphicsOpacityEffect*>();
        QVERIFY(dim && dim->isEnabled());
        QCOMPARE(dim->opacity(), 0.55);
        QVERIFY(!name->lineEdit()->isEnabled());
        TestInput::typeText(name->lineEdit(), QStringLiteral("x"));
        QCOMPARE(name->lineEdit()->text(), QStringLiteral("قند"));
        QVERIFY(host.slot(QStringLiteral("category"))->isDimmed());
        // Dimming and locking are separate states: locking belongs to the panel, as
        // panelLocksOnlyLoadedAndDependentSelects() shows.
        QVERIFY(!host.slot(QStringLiteral("category"))->isLocked());
        QVERIFY(!host.slot(QStringLiteral("price"))->isDimmed());
        // Still held and sent.
        QCOMPARE(host.form->collectValues().value(QStringLiteral("name")), FormValue(QStringLiteral("قند")));
    }

    // In a panel the same condition has a narrower effect. Of these three fields only the select
    // with a loader is locked; the fixed select and the text field stay usable although their
    // disabledWhen also returns true.
    void panelLocksOnlyLoadedAndDependentSelects()
    {
        TestApp app;
        const FieldCondition always = [](const FormValues&, const FormRow&) { return true; };
        FieldSpec unit{.key = QStringLiteral("unit"), .label = QStringLiteral("واحد"), .type = FieldType::select,
                       .optionsLoader = immediateLoader({{QStringLiteral("kg"), QStringLiteral("کیلو")}}),
                       .disabledWhen = always};
        FieldSpec fixed = selectField(QStringLiteral("fixed"), QStringLiteral("ثابت"), kCategories);
        fixed.disabledWhen = always;
        FieldSpec name = textField(QStringLiteral("name"), QStringLiteral("نام"));
        name.disabledWhen = always;
        FormHost host(FormPresentation::panel, {unit, fixed, name}, {{QStringLiteral("unit"), QStringLiteral("kg")}});
        ResourceFieldSlot* unitSlot = host.slot(QStringLiteral("unit"));
        QVERIFY(unitSlot->isLocked());
        QVERIFY(!unitSlot->comboBox()->isEnabled());
        QCOMPARE(unitSlot->comboBox()->currentText(), QStringLiteral("کیلو"));
        // A locked select explains itself with a note beneath the still visible choice.
        QVERIFY(unitSlot->noteLabel()->isVisible());
        QCOMPARE(unitSlot->noteLabel()->text(), QStringLiteral("بعد از اولین خرید یا ثبت موجودی قابل تغییر نیست"));
        QVERIFY(!host.slot(QStringLiteral("fixed"))->isLocked());
        QVERIFY(host.slot(QStringLiteral("fixed"))->comboBox()->isEnabled());
        QLineEdit* nameInput = host.slot(QStringLiteral("name"))->lineEdit();
        QVERIFY(nameInput->isEnabled());
        TestInput::typeText(nameInput, QStringLiteral("قند"));
        QCOMPARE(host.form->fieldText(QStringLiteral("name")), QStringLiteral("قند"));
    }

    void aHiddenFieldTakesNoSpaceAndKeepsItsText()
    {
        TestApp app;
        QList<FieldSpec> fields = sampleFields();
        // The condition looks only at the row, so it separates creating from editing: the row with
        // id 9 hides the code, while the default empty row of the second host shows it.
        fieldOf(fields, QStringLiteral("code")).visibleWhen = [](const FormValues&, const FormRow& row) {
            return isCreateForm(row);
        };
        FormHost host(FormPresentation::page, fields, {{QStringLiteral("code"), QStringLiteral("K-1")}},
                      SampleProduct{.id = QStringLiteral("9")});
        ResourceFieldSlot* code = host.slot(QStringLiteral("code"));
        QVERIFY(!code->isShown());
        QVERIFY(code->isHidden());
        QCOMPARE(host.form->fieldText(QStringLiteral("code")), QStringLiteral("K-1"));
        // Hiding does not clear a value, and the hidden field is still sent. A field that must not
        // be sent has to be cleared explicitly, as onChangedMayChangeOtherFields() does.
        QCOMPARE(host.form->collectValues().value(QStringLiteral("code")), FormValue(QStringLiteral("K-1")));
        FormHost create(FormPresentation::page, fields);
        QVERIFY(create.slot(QStringLiteral("code"))->isShown());
    }

    void helpOpensAndCloses()
    {
        TestApp app;
        FormHost host(FormPresentation::page, sampleFields());
        click(host.slot(QStringLiteral("price"))->helpButton());
        QDialog* help = nullptr;
        // The dialog is looked up among the top-level windows by its title, for at most 100 rounds
        // of 10 ms, about one second.
        for (int i = 0; i < 100 && !help; ++i) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == EngineTexts::helpTitle)
                    help = d;
            }
            QTest::qWait(10);
        }
        QVERIFY(help);
        QCOMPARE(help->findChild<QLabel*>(QStringLiteral("helpText"))->text(), QStringLiteral("قیمت هر واحد کالا"));
        // A QPointer turns null when its object is destroyed, so the final check demands that the
        // dialog is deleted and not merely hidden.
        QPointer<QDialog> guard(help);
        QPushButton* ok = help->findChild<QPushButton*>();
        QCOMPARE(ok->text(), QStringLiteral("باشه"));
        click(ok);
        QTRY_VERIFY(!guard);
    }

    void aScannedCodeFillsTheBarcodeField()
    {
        TestApp app;
        app.container->read(barcodeScanButtonFactoryProvider).make =
            [](QWidget* parent, std::function<void(const QString&)> onCode) -> QWidget* {
            auto* button = new QPushButton(parent);
            button->setObjectName(QStringLiteral("scan"));
            // The button is also the connection's context, so the connection ends with it. onCode
            // is copied into the lambda because the parameter is gone by the time of the click.
            QObject::connect(button, &QPushButton::clicked, button,
                             [onCode] { onCode(QStringLiteral("6260000000012")); });
            return button;
        };
        QList<FieldSpec> fields = sampleFields();
        int calls = 0;
        fieldOf(fields, QStringLiteral("barcode")).onChanged = [&calls](const QString&, FormValues&) { ++calls; };
        FormHost host(FormPresentation::page, fields);
        ResourceFieldSlot* slot = host.slot(QStringLiteral("barcode"));
        QVERIFY(slot->scanButton());
        QSignalSpy rebuilt(host.form, &ResourceForm::rebuilt);
        click(slot->scanButton());
        QCOMPARE(slot->lineEdit()->text(), QStringLiteral("6260000000012"));
        QCOMPARE(host.form->fieldText(QStringLiteral("barcode")), QStringLiteral("6260000000012"));
        // A scan stores the code and rebuilds the form once.
        QCOMPARE(rebuilt.size(), 1);
        TestInput::typeText(slot->lineEdit(), QStringLiteral("7"));
        // Neither the scan nor the typed digit calls onChanged for a barcode field.
        QCOMPARE(calls, 0);
    }

    // An expense is paid from a cash box or a bank account, never both: the
    // source select's onChanged clears the other account, and that takes effect.
    void onChangedMayChangeOtherFields()
    {
        TestApp app;
        // The returned condition copies kind, because it runs long after the temporary string
        // passed in has been destroyed.
        const auto shownFor = [](const QString& kind) {
            return [kind](const FormValues& values, const FormRow&) {
                return values.value(QStringLiteral("related_model")) == kind;
            };
        };
        FieldSpec source = selectField(QStringLiteral("related_model"), QStringLiteral("پرداخت از"),
                                       {{QStringLiteral("cash"), QStringLiteral("صندوق")}, {QStringLiteral("bank"), QStringLiteral("بانک")}});
        source.required = true;
        // Choosing cash clears the bank account and any other choice clears the cash box, so a
        // switch in either direction drops the earlier account.
        source.onChanged = [](const QString& value, FormValues& values) {
            values.insert(value == QLatin1String("cash") ? QStringLiteral("related_id_bank") : QStringLiteral("related_id_cash"),
                          std::nullopt);
        };
        FieldSpec cash{.key = QStringLiteral("related_id_cash"), .label = QStringLiteral("انتخاب صندوق"),
                       .type = FieldType::select,
                       .optionsLoader = immediateLoader({{QStringLiteral("c1"), QStringLiteral("صندوق اصلی")}}),
                       .visibleWhen = shownFor(QStringLiteral("cash"))};
        FieldSpec bank{.key = QStringLiteral("related_id_bank"), .label = QStringLiteral("انتخاب بانک"),
                       .type = FieldType::select,
                       .optionsLoader = immediateLoader({{QStringLiteral("b1"), QStringLiteral("ملت")}}),
                       .visibleWhen = shownFor(QStringLiteral("bank"))};
        FieldSpec note = textField(QStringLiteral("note"), QStringLiteral("یادداشت"));
        FieldSpec title = textField(QStringLiteral("title"), QStringLiteral("عنوان"));
        // Writes to a field that has its own input, to show that the change reaches the widget and
        // not only the held values.
        title.onChanged = [](const QString& value, FormValues& values) {
            values.insert(QStringLiteral("note"), QStringLiteral("برای ") + value);
        };
        FormHost host(FormPresentation::panel, {source, cash, bank, title, note});

        QVERIFY(chooseOption(host.slot(QStringLiteral("related_model"))->comboBox(), QStringLiteral("صندوق")));
        QVERIFY(chooseOption(host.slot(QStringLiteral("related_id_cash"))->comboBox(), QStringLiteral("صندوق اصلی")));
        // At this point c1 is held for the cash box. Switching to the bank both hides that field
        // and, through onChanged, removes its value.
        QVERIFY(chooseOption(host.slot(QStringLiteral("related_model"))->comboBox(), QStringLiteral("بانک")));
        QVERIFY(!host.slot(QStringLiteral("related_id_cash"))->isShown());
        QVERIFY(chooseOption(host.slot(QStringLiteral("related_id_bank"))->comboBox(), QStringLiteral("ملت")));
        const FormValues values = host.form->collectValues();
        QCOMPARE(values.value(QStringLiteral("related_model")), FormValue(QStringLiteral("bank")));
        QCOMPARE(values.value(QStringLiteral("related_id_bank")), FormValue(QStringLiteral("b1")));
        // Hiding alone would not achieve this, since hidden fields keep their text and are sent.
        // value() gives nullopt for a cleared key and for a missing one, so either satisfies the
        // check.
        QCOMPARE(values.value(QStringLiteral("related_id_cash")), std::nullopt);

        TestInput::typeText(host.slot(QStringLiteral("title"))->lineEdit(), QStringLiteral("اجاره"));
        // onChanged runs as the title is typed, and the note follows it, ending as the prefix plus
        // the whole title.
        QCOMPARE(host.slot(QStringLiteral("note"))->lineEdit()->text(), QStringLiteral("برای اجاره"));
        QCOMPARE(host.form->fieldText(QStringLiteral("note")), QStringLiteral("برای اجاره"));
    }

    // The dialogs are built directly, without FormHost, because they hold their own form. The flag
    // passed to resourceFormTitle() selects the wording: false gives the title for adding, true
    // the one for editing.
    void dialogsCarryTheirTitle()
    {
        TestApp app;
        ResourceFormDialog page(resourceFormTitle(false, QStringLiteral("کالا")), sampleFields(), {}, {}, acceptAll);
        QCOMPARE(page.titleLabel()->text(), QStringLiteral("افزودن کالا"));
        QVERIFY(page.width() <= ResourceFormDialog::kMaxWidth);
        QVERIFY(page.height() <= ResourceFormDialog::kMaxHeight);
        ResourcePanelFormDialog panel(resourceFormTitle(true, QStringLiteral("کالا")), sampleFields(), {}, {}, acceptAll);
        QCOMPARE(panel.titleLabel()->text(), QStringLiteral("ویرایش کالا"));
        QVERIFY(panel.width() <= ResourcePanelFormDialog::kMaxWidth);
        panel.show();
        click(panel.closeButton());
        QVERIFY(!panel.isVisible());
        // The close button must end the dialog as rejected, so that a caller does not take closing
        // for a saved form.
        QCOMPARE(panel.result(), int(QDialog::Rejected));
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included
// here, after the class definition; otherwise its meta-object would be undefined at link time.
ZORVEL_TEST_MAIN(ResourceFormTest)
#include "tst_resource_form.moc"

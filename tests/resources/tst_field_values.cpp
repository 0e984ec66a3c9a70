// What a form sends is what its fields show, however the text got there
// (typed, set by code, set through the accessibility interface as dictation
// does); number fields take Persian and Arabic-Indic digits and marks and
// send Latin ones, and admit only what can make a number; every input says
// its caption; messages from the server are shown as plain text.
#include "widgets/feedback/snack_host.h"
#include "resources/engine_texts.h"
#include "resources/field_box.h"
#include "resources/jalali_date_time_field.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
#include "resources/save_button.h"
#include "resources/toggle_switch.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QAccessible>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace EngineTest;

namespace {

// A QObject so that QPointer can notice its destruction. It has no signals or slots and needs no
// Q_OBJECT.
struct Received : QObject {
    QList<FormValues> values;
};

FormSubmit submitTo(Received* received)
{
    // In FormHost the form belongs to the window, which is destroyed after the Received member. A
    // submit that runs late then finds a null guard instead of a dangling pointer.
    QPointer<Received> guard(received);
    return [guard](FormValues values, SetErrors) -> QCoro::Task<void> {
        if (guard)
            guard->values.append(values);
        co_return;
    };
}

// The number tests rely on how these fields differ: price is grouped with decimals, balance
// grouped and whole, stock decimal without grouping, count neither. Name and price are required,
// so a test has to fill both before save() can return anything.
QList<FieldSpec> someFields()
{
    return {
        {.key = QStringLiteral("name"), .label = QStringLiteral("نام"), .type = FieldType::text, .required = true},
        {.key = QStringLiteral("price"), .label = QStringLiteral("قیمت"), .type = FieldType::number, .required = true,
         .grouped = true, .allowDecimal = true},
        {.key = QStringLiteral("balance"), .label = QStringLiteral("موجودی اولیه"), .type = FieldType::number,
         .grouped = true},
        {.key = QStringLiteral("stock"), .label = QStringLiteral("موجودی"), .type = FieldType::number,
         .allowDecimal = true},
        {.key = QStringLiteral("count"), .label = QStringLiteral("تعداد"), .type = FieldType::number},
        {.key = QStringLiteral("code"), .label = QStringLiteral("بارکد"), .type = FieldType::barcode},
        {.key = QStringLiteral("notes"), .label = QStringLiteral("توضیحات"), .type = FieldType::textarea},
    };
}

struct FormHost {
    explicit FormHost(FormPresentation presentation = FormPresentation::panel, QList<FieldSpec> fields = someFields())
        : snacks(&window)
    {
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(740, 900);
        form = new ResourceForm(presentation, std::move(fields), {}, {}, submitTo(&received), &window);
        // No layout manages the form, so it gets its size by hand.
        form->resize(window.size());
        window.show();
    }
    // For fields with a line input only; a slot returns null for the kinds of input it does not
    // have.
    QLineEdit* line(const QString& key) const { return form->slot(key)->lineEdit(); }
    // Saves and returns what the submit callback got (empty when it was not called).
    FormValues save()
    {
        // The submit is a coroutine and may run after the click returns, so a grown list is the
        // sign that it was called. The wait ends after about one second (100 rounds of 10 ms),
        // which is what a test pays when validation holds the form back.
        const qsizetype before = received.values.size();
        click(form->saveButton());
        for (int i = 0; i < 100 && received.values.size() == before; ++i)
            QTest::qWait(10);
        return received.values.size() > before ? received.values.last() : FormValues{};
    }
    // Members are built in this order, and SnackHost takes the window's address, so the window
    // must come first. It also goes last and deletes the form, its child.
    QWidget window;
    SnackHost snacks;
    Received received;
    ResourceForm* form = nullptr;
};

// The ways text can reach an input. Just the first goes through key events, so rules tied to key
// presses alone would miss the rest.
enum class Way { typed, setText, accessibleValue, accessibleInsert, accessibleReplace };

// Puts `text` into an empty line input the way named.
void enter(QLineEdit* line, const QString& text, Way way)
{
    // The line has to be empty because the ways differ in what they do to existing text: setText
    // replaces it, typing adds to it, and insertText puts the new text in front.
    switch (way) {
    case Way::typed:
        line->setFocus();
        TestInput::typeText(line, text);
        break;
    case Way::setText:
        line->setText(text);
        break;
    case Way::accessibleValue:
        QAccessible::queryAccessibleInterface(line)->setText(QAccessible::Value, text);
        break;
    case Way::accessibleInsert:
        QAccessible::queryAccessibleInterface(line)->editableTextInterface()->insertText(0, text);
        break;
    case Way::accessibleReplace:
        // The range from 0 to 0 is empty, so this replaces nothing and puts the text at the start.
        QAccessible::queryAccessibleInterface(line)->editableTextInterface()->replaceText(0, 0, text);
        break;
    }
}

QString sent(const FormValues& values, const QString& key)
{
    // The marker keeps a value that was not sent, or a submit that was not called, apart from an
    // empty string that was sent.
    return values.value(key).value_or(QStringLiteral("<none>"));
}

} // namespace

// QTest::addColumn and QFETCH carry these enums in a QVariant. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(FormPresentation)

class FieldValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theValueShownIsTheValueSent_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("typed") << Way::typed;
        QTest::newRow("set by code") << Way::setText;
        QTest::newRow("accessible value") << Way::accessibleValue;
        QTest::newRow("accessible insert") << Way::accessibleInsert;
        QTest::newRow("accessible replace") << Way::accessibleReplace;
    }
    void theValueShownIsTheValueSent()
    {
        QFETCH(Way, way);
        // Both presentations run for each way, with a fresh host so that every input starts empty.
        for (const FormPresentation presentation : {FormPresentation::panel, FormPresentation::page}) {
            FormHost host(presentation);
            enter(host.line(u"name"_qs), u"چای سبز"_qs, way);
            enter(host.line(u"price"_qs), u"125000"_qs, way);
            enter(host.line(u"stock"_qs), u"3.5"_qs, way);
            enter(host.line(u"code"_qs), u"6260001"_qs, way);
            QCOMPARE(host.form->fieldText(u"name"_qs), u"چای سبز"_qs);
            // The field groups the digits for reading, 125000 as 125,000, and the comma must not
            // reach the sent value checked below.
            QCOMPARE(host.line(u"price"_qs)->text(), u"125,000"_qs);
            const FormValues values = host.save();
            QCOMPARE(sent(values, u"name"_qs), u"چای سبز"_qs);
            QCOMPARE(sent(values, u"price"_qs), u"125000"_qs);
            QCOMPARE(sent(values, u"stock"_qs), u"3.5"_qs);
            QCOMPARE(sent(values, u"code"_qs), u"6260001"_qs);
            // Nothing was emptied on the way.
            QCOMPARE(host.line(u"name"_qs)->text(), u"چای سبز"_qs);
            // A message here would mean that validation had read the field as empty although it
            // shows text.
            QVERIFY(!host.form->slot(u"name"_qs)->message());
        }
    }

    // A value set by code after the user typed replaces the typed one.
    void aLaterValueSetByCodeWins()
    {
        FormHost host;
        enter(host.line(u"name"_qs), u"چای"_qs, Way::typed);
        // The typed text must not survive in a separate copy: if the form kept its own record of
        // key presses, it would send the old word.
        host.line(u"name"_qs)->setText(u"قهوه"_qs);
        host.form->slot(u"notes"_qs)->textArea()->setPlainText(u"دم‌کرده"_qs);
        // Price is required, and without it the form would not submit and both comparisons would
        // see the marker from sent().
        enter(host.line(u"price"_qs), u"9"_qs, Way::typed);
        const FormValues values = host.save();
        QCOMPARE(sent(values, u"name"_qs), u"قهوه"_qs);
        QCOMPARE(sent(values, u"notes"_qs), u"دم‌کرده"_qs);
    }

    // Each row types into one field and gives the text it then shows and the value it sends. The
    // shown text keeps the script it was typed in, while the sent one has Latin digits and no
    // grouping: ۲۵۰۰۰۰ shows as ۲۵۰٬۰۰۰ and goes out as 250000.
    void numbersTakeEveryDigitScript_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        QTest::newRow("persian whole, grouped") << u"price"_qs << u"۲۵۰۰۰۰"_qs << u"۲۵۰٬۰۰۰"_qs << u"250000"_qs;
        QTest::newRow("arabic-indic whole, grouped") << u"price"_qs << u"٣٤٥٠"_qs << u"٣٬٤٥٠"_qs << u"3450"_qs;
        QTest::newRow("latin whole, grouped") << u"price"_qs << u"95000"_qs << u"95,000"_qs << u"95000"_qs;
        QTest::newRow("persian decimal mark") << u"stock"_qs << u"۱۲٫۵"_qs << u"۱۲٫۵"_qs << u"12.5"_qs;
        QTest::newRow("latin decimal mark") << u"stock"_qs << u"12.5"_qs << u"12.5"_qs << u"12.5"_qs;
        // Stock is not grouped, so a typed grouping mark is dropped rather than kept: ۱٬۲۰۰
        // becomes ۱۲۰۰.
        QTest::newRow("persian grouping mark") << u"stock"_qs << u"۱٬۲۰۰"_qs << u"۱۲۰۰"_qs << u"1200"_qs;
        QTest::newRow("letters refused") << u"price"_qs << u"1a2b"_qs << u"12"_qs << u"12"_qs;
        QTest::newRow("sign and spaces refused") << u"stock"_qs << u"-4 5"_qs << u"45"_qs << u"45"_qs;
        // A refused character is skipped and typing goes on, so the digit after the mark still
        // counts and 12.5 becomes 125.
        QTest::newRow("no decimal where none is allowed") << u"count"_qs << u"12.5"_qs << u"125"_qs << u"125"_qs;
        QTest::newRow("a persian fraction of an amount") << u"price"_qs << u"۱۲٫۵"_qs << u"۱۲٫۵"_qs << u"12.5"_qs;
        QTest::newRow("a whole amount takes no fraction") << u"balance"_qs << u"۱۲٫۵"_qs << u"۱۲۵"_qs << u"125"_qs;
        QTest::newRow("a whole amount takes no latin fraction") << u"balance"_qs << u"1500.75"_qs << u"150,075"_qs
                                                                << u"150075"_qs;
        // Whole amounts stop at twelve digits. The thirteenth is refused and the first twelve stay
        // as they were.
        QTest::newRow("a 13th digit of a whole amount refused") << u"balance"_qs << u"۱۲۳۴۵۶۷۸۹۰۱۲۳"_qs
                                                                << u"۱۲۳٬۴۵۶٬۷۸۹٬۰۱۲"_qs << u"123456789012"_qs;
        // The second mark is skipped but the digit after it is kept as a decimal, so 1.2.3 ends as
        // 1.23.
        QTest::newRow("one decimal mark") << u"stock"_qs << u"1.2.3"_qs << u"1.23"_qs << u"1.23"_qs;
        QTest::newRow("a 13th digit refused") << u"price"_qs << u"1234567890123"_qs << u"123,456,789,012"_qs
                                              << u"123456789012"_qs;
        QTest::newRow("a 13th persian digit refused") << u"price"_qs << u"۱۲۳۴۵۶۷۸۹۰۱۲۳"_qs
                                                      << u"۱۲۳٬۴۵۶٬۷۸۹٬۰۱۲"_qs << u"123456789012"_qs;
        // Count is neither grouped nor decimal, and all sixteen digits go through.
        QTest::newRow("a plain digit string has no amount limit") << u"count"_qs << u"۵۸۵۹۸۳۱۱۲۲۳۳۴۴۵۵"_qs
                                                                  << u"۵۸۵۹۸۳۱۱۲۲۳۳۴۴۵۵"_qs << u"5859831122334455"_qs;
        QTest::newRow("three decimals at most") << u"stock"_qs << u"0.12345"_qs << u"0.123"_qs << u"0.123"_qs;
    }
    void numbersTakeEveryDigitScript()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        FormHost host;
        enter(host.line(u"name"_qs), u"چای"_qs, Way::setText);
        // The required fields are filled so that the form can submit. When price is the field
        // under test it must stay empty, or the typed digits would be added to the 1.
        if (key != u"price"_qs)
            enter(host.line(u"price"_qs), u"1"_qs, Way::setText);
        enter(host.line(key), typed, Way::typed);
        QCOMPARE(host.line(key)->text(), shown);
        const FormValues values = host.save();
        // The local variable from QFETCH hides the helper of the same name, hence the leading
        // colons.
        QCOMPARE(::sent(values, key), sent);
    }

    // A required number typed in Persian digits passes the required check
    // and reaches the definition's validator in Latin digits.
    void validationSeesTheLatinNumber()
    {
        QList<FieldSpec> fields = {
            {.key = QStringLiteral("price"), .label = QStringLiteral("قیمت"), .type = FieldType::number,
             .required = true, .validator = [](const QString& trimmed) -> std::optional<QString> {
                 bool ok = false;
                 // QString::toLongLong reads in the C locale and takes neither Persian digits nor
                 // grouping commas, so it succeeds only if the form passes on 189000 and not
                 // ۱۸۹٬۰۰۰.
                 trimmed.toLongLong(&ok);
                 return ok ? std::nullopt : std::optional<QString>(QStringLiteral("عدد نیست"));
             },
             .grouped = true},
        };
        FormHost host(FormPresentation::page, fields);
        enter(host.line(u"price"_qs), u"۱۸۹۰۰۰"_qs, Way::typed);
        QVERIFY(!host.form->slot(u"price"_qs)->message());
        QCOMPARE(sent(host.save(), u"price"_qs), u"189000"_qs);
    }

    // Through the accessibility interface a number field takes the same as from the keyboard.
    void accessibleTextFollowsTheNumberRules()
    {
        FormHost host;
        // None of the letters is let in, so the field stays empty and the next value again meets
        // an empty line.
        enter(host.line(u"price"_qs), u"abc"_qs, Way::accessibleValue);
        QCOMPARE(host.line(u"price"_qs)->text(), QString());
        enter(host.line(u"price"_qs), u"۷۵۰۰"_qs, Way::accessibleValue);
        QCOMPARE(host.line(u"price"_qs)->text(), u"۷٬۵۰۰"_qs);
    }

    void everyInputSaysItsCaption_data()
    {
        QTest::addColumn<FormPresentation>("presentation");
        QTest::newRow("panel") << FormPresentation::panel;
        QTest::newRow("page") << FormPresentation::page;
    }
    void everyInputSaysItsCaption()
    {
        QFETCH(FormPresentation, presentation);
        QWidget window;
        window.resize(900, 1200);
        const ResourceDefinition<SampleProduct> definition = sampleDefinition(immediateLoader(kBrands));
        // The submit callback is left empty because nothing is saved here. The whole sample
        // definition is used so that its different field types are covered.
        auto* form = new ResourceForm(presentation, definition.formFields, {}, {}, {}, &window);
        form->resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const FieldSpec& field : definition.formFields) {
            ResourceFieldSlot* fieldSlot = form->slot(field.key);
            QVERIFY(fieldSlot);
            QList<QWidget*> inputs;
            // A slot returns null for the inputs it does not have, so what is left is what this
            // field really uses.
            for (QWidget* input : std::initializer_list<QWidget*>{fieldSlot->lineEdit(), fieldSlot->textArea(),
                                                                  fieldSlot->comboBox(), fieldSlot->toggleSwitch()}) {
                if (input)
                    inputs.append(input);
            }
            // Date and date-time fields have no line to type in, so their box is the input that
            // has to say the caption.
            if (fieldSlot->dateText())
                inputs.append(fieldSlot->box());
            if (fieldSlot->dateTimeField())
                inputs.append(fieldSlot->dateTimeField()->box());
            // Stops a field whose input is not collected above from passing without a check.
            QVERIFY2(!inputs.isEmpty() || fieldSlot->dateTimeField(), qPrintable(field.key));
            for (QWidget* input : inputs) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(input);
                QVERIFY(accessible);
                // On Linux a combo box's accessible name is its current value;
                // the caption is the widget's accessible name.
                if (qobject_cast<QComboBox*>(input)) {
                    QCOMPARE(input->accessibleName(), field.label);
                    // ...and a screen reader finds the caption through the label relation.
                    const auto labels = accessible->relations(QAccessible::Label);
                    QVERIFY2(!labels.isEmpty(), qPrintable(field.key));
                    // Each relation is a pair of the related interface and the relation kind, so
                    // first().first is the label's interface.
                    QCOMPARE(labels.first().first->text(QAccessible::Name), field.label);
                } else
                    QCOMPARE(accessible->text(QAccessible::Name), field.label);
            }
            // Not every field has a help button. Its name has to contain the caption, not equal
            // it, so that several help buttons can be told apart.
            if (QToolButton* help = fieldSlot->helpButton())
                QVERIFY2(QAccessible::queryAccessibleInterface(help)->text(QAccessible::Name).contains(field.label),
                         qPrintable(field.key));
        }
    }

    // A server message holding markup is shown as it stands.
    void serverMessagesArePlainText()
    {
        FormHost host;
        // Messages are given per field key as an array. The screenshot test passes a bare string,
        // so setErrors is used with both shapes.
        host.form->setErrors(QJsonObject{{u"name"_qs, QJsonArray{u"<b>x</b>"_qs}}});
        QLabel* label = host.form->slot(u"name"_qs)->errorLabel();
        // Waits because the label may appear some time after setErrors returns.
        QTRY_VERIFY(label->isVisible());
        QCOMPARE(label->text(), u"<b>x</b>"_qs);
        // text() returns the raw string in any format, so the comparison above cannot tell how it
        // is drawn. QLabel's default, AutoText, would take this string for rich text and show a
        // bold x.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Drawn as plain text the tags take their room.
        QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(u"<b>x</b>"_qs));
    }
};

ZORVEL_TEST_MAIN(FieldValuesTest)
#include "tst_field_values.moc"

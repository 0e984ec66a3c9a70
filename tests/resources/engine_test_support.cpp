/*
 * Supplies a sample product, its resource definition, option loaders with controlled timing, and
 * helpers that work the widgets by simulated mouse and keys. The definition's form keys are the
 * JSON keys that the product reads and writes, so a form built from it can be compared with a
 * record. The loaders answer at once, or wait for a gate's signal and then answer or throw, which
 * lets a test look at the loading state in between. chooseOption() and tapDay() report failure
 * through their result, so callers should check it.
 */
#include "tests/resources/engine_test_support.h"

#include "resources/clock_dial.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/time_picker_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QJsonValue>
#include <QPushButton>
#include <QToolButton>

#include <stdexcept>

namespace EngineTest {

// The keys must stay the same as those in fromJson() and in the form fields of sampleDefinition();
// only _id has no field there.
QJsonObject SampleProduct::toJson() const
{
    return {
        {QStringLiteral("_id"), id},          {QStringLiteral("name"), name},
        {QStringLiteral("price"), price},     {QStringLiteral("category"), category},
        {QStringLiteral("code"), code},       {QStringLiteral("expires"), expires},
        {QStringLiteral("visit"), visit},     {QStringLiteral("notes"), notes},
        {QStringLiteral("active"), active},   {QStringLiteral("brand"), brand},
        {QStringLiteral("barcode"), barcode},
    };
}

// A missing key or a value of another type raises no error: it leaves an empty string, 0 or false.
SampleProduct SampleProduct::fromJson(const QJsonObject& json)
{
    SampleProduct p;
    p.id = json.value(QStringLiteral("_id")).toString();
    p.name = json.value(QStringLiteral("name")).toString();
    p.price = json.value(QStringLiteral("price")).toDouble();
    p.category = json.value(QStringLiteral("category")).toString();
    p.code = json.value(QStringLiteral("code")).toString();
    p.expires = json.value(QStringLiteral("expires")).toString();
    p.visit = json.value(QStringLiteral("visit")).toString();
    p.notes = json.value(QStringLiteral("notes")).toString();
    p.active = json.value(QStringLiteral("active")).toBool();
    p.brand = json.value(QStringLiteral("brand")).toString();
    p.barcode = json.value(QStringLiteral("barcode")).toString();
    return p;
}

namespace {
// The arguments are taken by value so that they live in the coroutine itself and do not depend on
// the loader that started it. calls may be null when a test does not count.
QCoro::Task<FieldOptions> answerNow(FieldOptions options, std::shared_ptr<int> calls)
{
    if (calls)
        ++*calls;
    co_return options;
}

QCoro::Task<FieldOptions> answerLater(QPointer<OptionGate> gate, FieldOptions options, bool fail)
{
    // Counted before the wait, so a test can see that the load has started while it is still held.
    // The gate must be alive at this point.
    ++gate->calls;
    co_await qCoro(gate.data(), &OptionGate::released);
    // Failure is decided only after the release, so a failing load also passes through the waiting
    // state first.
    if (fail)
        throw std::runtime_error("load failed");
    co_return options;
}
} // namespace

OptionsLoader immediateLoader(FieldOptions options, std::shared_ptr<int> calls)
{
    // Copies of this loader share one counter through the shared pointer, so calls made through
    // any copy add up.
    return [options, calls](AppContainer&) { return answerNow(options, calls); };
}

OptionsLoader gatedLoader(OptionGate* gate, FieldOptions options)
{
    // The guard does not own the gate; the test has to keep it alive until the load has been
    // released.
    QPointer<OptionGate> guard(gate);
    return [guard, options](AppContainer&) { return answerLater(guard, options, false); };
}

OptionsLoader failingLoader(OptionGate* gate)
{
    QPointer<OptionGate> guard(gate);
    return [guard](AppContainer&) { return answerLater(guard, {}, true); };
}

ResourceDefinition<SampleProduct> sampleDefinition(OptionsLoader brandLoader)
{
    ResourceDefinition<SampleProduct> definition;
    definition.title = QStringLiteral("کالا");
    definition.apiPath = QStringLiteral("/product");
    definition.columns = {
        {.title = QStringLiteral("نام"), .value = [](const SampleProduct& p) { return QVariant(p.name); },
         .sortKey = QStringLiteral("name")},
        {.title = QStringLiteral("قیمت"), .type = ColumnType::currency,
         .value = [](const SampleProduct& p) { return QVariant(p.price); }, .sortKey = QStringLiteral("price")},
    };
    // Each field has a different type, so one form covers ten kinds of input. Designated
    // initializers must follow the declaration order of the members, which also holds for any
    // setting added here.
    definition.formFields = {
        {.key = QStringLiteral("name"), .label = QStringLiteral("نام کالا"), .type = FieldType::text,
         .required = true, .hint = QStringLiteral("مثلاً چای سبز")},
        {.key = QStringLiteral("price"), .label = QStringLiteral("قیمت فروش"), .type = FieldType::number,
         .required = true, .hint = QStringLiteral("به تومان"), .helpText = QStringLiteral("قیمت هر واحد کالا"),
         .grouped = true},
        {.key = QStringLiteral("category"), .label = QStringLiteral("دسته"), .type = FieldType::select,
         .defaultValue = QStringLiteral("tools"), .options = kCategories},
        {.key = QStringLiteral("code"), .label = QStringLiteral("کد داخلی"), .type = FieldType::plainText},
        {.key = QStringLiteral("expires"), .label = QStringLiteral("تاریخ انقضا"), .type = FieldType::jalaliDate},
        {.key = QStringLiteral("visit"), .label = QStringLiteral("زمان بازدید"), .type = FieldType::jalaliDateTime},
        {.key = QStringLiteral("notes"), .label = QStringLiteral("توضیحات"), .type = FieldType::textarea,
         .hint = QStringLiteral("اختیاری")},
        {.key = QStringLiteral("active"), .label = QStringLiteral("فعال باشد"), .type = FieldType::toggle},
        {.key = QStringLiteral("brand"), .label = QStringLiteral("برند"), .type = FieldType::searchSelect,
         .hint = QStringLiteral("جستجوی برند"), .optionsLoader = std::move(brandLoader)},
        {.key = QStringLiteral("barcode"), .label = QStringLiteral("بارکد"), .type = FieldType::barcode},
    };
    definition.filters = {
        {.label = QStringLiteral("فعال"), .key = QStringLiteral("status"), .value = QStringLiteral("active")},
    };
    definition.crudActions = true;
    definition.exportable = false;
    return definition;
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Returns false when the label is not found, the box is disabled, the popup does not open or
// another row ends up chosen.
bool chooseOption(QComboBox* combo, const QString& label)
{
    const int index = combo->findText(label);
    if (index < 0 || !combo->isEnabled())
        return false;
    click(combo);
    QAbstractItemView* view = combo->view();
    if (!view->isVisible())
        return false;
    // The popup ignores a release that follows its opening too closely, so
    // walk to the option with the keyboard and take it with Return.
    QTest::keyClick(view, Qt::Key_Home);
    // Home puts the walk at the first row, so index 2 takes two steps down. Should a row be
    // skipped on the way, the final comparison of the index shows it.
    for (int i = 0; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    return combo->currentIndex() == index;
}

// Pages month by month to the target and clicks the day, without pressing any confirm button. The
// target should lie within 400 months of the one shown, a little over 33 years.
bool tapDay(JalaliDatePickerDialog* picker, int year, int month, int day)
{
    for (int guard = 0; guard < 400; ++guard) {
        const JalaliDateTime shown = picker->shownMonth();
        // Numbering months this way leaves no gap at the turn of a year: 1403/12 gives 16848 and
        // 1404/1 gives 16849, so one click forward is enough.
        const int here = shown.year() * 12 + shown.month();
        const int there = year * 12 + month;
        if (here == there)
            break;
        QToolButton* arrow = here < there ? picker->nextMonthButton() : picker->previousMonthButton();
        // A disabled arrow means that the picker goes no further in this direction, so the month
        // cannot be reached.
        if (!arrow->isEnabled())
            return false;
        click(arrow);
    }
    // Looked up only now, since the day buttons belong to the month on show. A null or disabled
    // button means the day cannot be picked.
    QToolButton* cell = picker->dayButton(day);
    if (!cell || !cell->isEnabled())
        return false;
    click(cell);
    return true;
}

void dialTime(TimePickerDialog* picker, int hour, int minute)
{
    ClockDial* dial = picker->dial();
    // The dial may have been left on the minutes, where the first click would set a minute instead
    // of the hour.
    if (dial->mode() != ClockDial::Mode::Hours)
        click(picker->hourButton());
    // The two positions cannot be worked out in advance: positionOf() gets a bare number, and the
    // minute is asked for only once this click has turned the dial.
    QTest::mouseClick(dial, Qt::LeftButton, {}, dial->positionOf(hour).toPoint());
    // Releasing on an hour turns the dial to the minutes.
    QTest::mouseClick(dial, Qt::LeftButton, {}, dial->positionOf(minute).toPoint());
}

} // namespace EngineTest

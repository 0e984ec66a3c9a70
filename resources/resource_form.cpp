/*
 * Keeps the values of a form as text, lets one slot for each field draw them, and sends them to a
 * submit callback. A user's change is stored first, then the slots are redrawn where the change
 * calls for it, the field's onChanged may alter other values, and afterUserChange comes last to
 * drop old messages and validate a page form. Selects have a second store that can tell "nothing
 * chosen" from an empty text, so code that sets a select has to write both. Submitting validates,
 * collects and awaits the callback, which can hand back server messages that then count as
 * validation errors. The coroutines hold the form through a QPointer, because it may close while
 * they wait.
 */
#include "resources/resource_form.h"

#include "core/async/detached.h"
#include "widgets/feedback/feedback.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "resources/engine_texts.h"
#include "resources/flow_layout.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/jalali_date_time_field.h"
#include "resources/resource_field_slot.h"
#include "resources/save_button.h"

#include <QStyle>
#include <QDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
constexpr int kPanelContentWidth = 700;
constexpr int kPageFieldSpacing = 14;

// The days the date picker offers. A stored date outside them is moved to the nearer end for the
// picker's first view; the stored text itself changes only when a day is picked.
const JalaliDateTime kFirstPickableDate = JalaliDateTime::startOfDay({1400, 1, 1});
const JalaliDateTime kLastPickableDate = JalaliDateTime::startOfDay({1410, 12, 1});

// A scroll area as high as its content wants, so that a dialog fits a short
// form and scrolls a long one.
class FittingScrollArea : public QScrollArea {
public:
    explicit FittingScrollArea(QWidget* parent) : QScrollArea(parent)
    {
        // Thin scroll bars (the theme's "formScroll" rules). The bars were
        // styled when the area was made, before the property: style them again.
        setProperty("formScroll", true);
        for (QScrollBar* bar : {this->verticalScrollBar(), this->horizontalScrollBar()}) {
            bar->style()->unpolish(bar);
            bar->style()->polish(bar);
        }
    }
    QSize sizeHint() const override
    {
        // With no content yet there is nothing to measure, so the base class answers.
        if (!widget())
            return QScrollArea::sizeHint();
        const QSize content = widget()->sizeHint();
        int height = content.height();
        // Before the first layout the viewport is narrow: measure at the
        // width the content asks for instead.
        if (widget()->hasHeightForWidth())
            height = widget()->heightForWidth(qMax(viewport()->width(), content.width()));
        // The vertical bar's width is added so that the content still gets its full width when the
        // bar shows: content of 700 by 300 with a bar of 8 asks for 708 by 302.
        return {content.width() + verticalScrollBar()->sizeHint().width(), height + 2};
    }
};

// Runs a field's loader from a frame of its own, so that the loader (and
// what it captured) stays alive while it runs even if the form closes.
QCoro::Task<FieldOptions> runOptionsLoader(OptionsLoader loader, AppContainer* container)
{
    // Thrown inside the coroutine, the exception is kept by the task and reaches whoever awaits
    // it, so a missing container counts as a failed load and does not throw at the caller.
    if (!container)
        throw std::runtime_error("no state container");
    co_return co_await loader(*container);
}

// Rethrows the stored exception to get at its type. `error` must not be null, since
// std::rethrow_exception requires an exception; submitResourceForm checks that before it calls.
QString exceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return EngineTexts::unknownError;
    }
}
} // namespace

// Gives the text form in which the form stores a JSON value. Arrays and objects become compact
// JSON; null and undefined become an empty string, which as a server message counts as no message.
QString jsonValueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers are written without a fraction or exponent: 1500000.0 gives "1500000". The
        // bound lies just below 2^53, so the cast to qint64 is exact; larger, fractional and
        // non-finite numbers take the general format below.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9.0e15)
            return QString::number(static_cast<qint64>(number));
        // The shortest text that reads back as the same double, so 0.1 stays "0.1" without a tail
        // of rounding digits.
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// The default stands in for a missing or null value only; an empty string, 0 or false from the
// initial values is kept. Grouping is applied to JSON numbers, while a number that arrives as a
// JSON string is shown as it came.
QString formatInitialFieldValue(const FieldSpec& field, const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return field.defaultValue.value_or(QString());
    if (field.type == FieldType::number && value.isDouble() && field.grouped)
        return groupedNumberFormat().format(value.toDouble());
    return jsonValueText(value);
}

// Turns a shown number into one that can be parsed: U+066B is the Arabic decimal mark and becomes
// ".", while "," and U+066C are grouping marks and go. "1,234.5" gives "1234.5". Signs are left in
// place, so numberEdited has to look for them itself.
QString plainNumberText(QStringView shown)
{
    QString text = normalizeDigits(shown);
    text.replace(QChar(0x066B), QLatin1Char('.'));
    text.remove(QLatin1Char(','));
    text.remove(QChar(0x066C));
    return text;
}

namespace {
// A number field's shown text with Latin digits and "." for the decimal
// mark; its grouping stays.
QString latinNumberText(QStringView shown)
{
    QString text = normalizeDigits(shown);
    text.replace(QChar(0x066B), QLatin1Char('.'));
    text.replace(QChar(0x066C), QLatin1Char(','));
    return text;
}

// `latin` written in the digits `typed` uses (Persian or Arabic-Indic, with
// the Persian grouping mark), or as it is when `typed` has Latin digits only.
QString inScriptOf(const QString& typed, const QString& latin)
{
    // The first Persian or Arabic-Indic digit in `typed` settles the script, even when Latin
    // digits stand before it. Zero means that none was found.
    char16_t zero = 0;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            zero = 0x06F0;
        else if (u >= 0x0660 && u <= 0x0669)
            zero = 0x0660;
        if (zero)
            break;
    }
    if (!zero)
        return latin;
    QString result = latin;
    for (QChar& c : result) {
        // The ten digits of each script follow one another in Unicode, so the distance from '0'
        // carries over: with a zero of 0x06F0, '7' becomes 0x06F7.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(char16_t(zero + (c.unicode() - u'0')));
        else if (c == QLatin1Char(','))
            c = QChar(0x066C);
        else if (c == QLatin1Char('.'))
            c = QChar(0x066B);
    }
    return result;
}
} // namespace

ResourceForm::ResourceForm(FormPresentation presentation, QList<FieldSpec> fields, const QJsonObject& initialValues,
                           FormRow row, FormSubmit onSubmit, QWidget* parent)
    : QWidget(parent)
    , m_presentation(presentation)
    , m_fields(std::move(fields))
    , m_row(std::move(row))
    , m_onSubmit(std::move(onSubmit))
{
    // The order matters: the values must be stored before the slots draw them, and the slots and
    // the save button must exist before rebuild goes through them.
    initFormControllers(initialValues);
    buildLayout();
    rebuild();
}

ResourceForm::~ResourceForm() = default;

// Returns the first field with this key, or null for an unknown key, which callers have to check.
// The pointer leads into m_fields, so it must not be used once the form is gone; pickFieldDate
// therefore looks the field up after its wait.
const FieldSpec* ResourceForm::field(const QString& key) const
{
    for (const FieldSpec& fieldSpec : m_fields) {
        if (fieldSpec.key == key)
            return &fieldSpec;
    }
    return nullptr;
}

ResourceFieldSlot* ResourceForm::slot(const QString& key) const
{
    for (ResourceFieldSlot* fieldSlot : m_slots) {
        if (fieldSlot->field().key == key)
            return fieldSlot;
    }
    return nullptr;
}

// Fills both stores. A select's initial value is turned into text, so 5 becomes "5" and can be
// compared with the option values. Without an initial value or default, a select holds nullopt in
// m_selectValues while its entry in m_fieldTexts is an empty string.
void ResourceForm::initFormControllers(const QJsonObject& initialValues)
{
    for (const FieldSpec& fieldSpec : m_fields)
        m_fieldTexts.insert(fieldSpec.key, formatInitialFieldValue(fieldSpec, initialValues.value(fieldSpec.key)));
    for (const FieldSpec& fieldSpec : m_fields) {
        if (fieldSpec.type != FieldType::select)
            continue;
        const QJsonValue initial = initialValues.value(fieldSpec.key);
        m_selectValues.insert(fieldSpec.key, initial.isNull() || initial.isUndefined() ? fieldSpec.defaultValue
                                                                                  : FormValue(jsonValueText(initial)));
    }
}

void ResourceForm::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);

    auto* scroll = new FittingScrollArea(this);
    // The content follows the width of the viewport, which is why the form can do without a
    // horizontal scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    if (m_presentation == FormPresentation::page) {
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(kPageFieldSpacing);
        for (const FieldSpec& fieldSpec : m_fields) {
            auto* fieldSlot = new ResourceFieldSlot(this, fieldSpec);
            m_slots.append(fieldSlot);
            column->addWidget(fieldSlot);
        }
        // Takes up the spare height, so that a short form keeps its fields together at the top.
        column->addStretch();
    } else {
        content->setMaximumWidth(kPanelContentWidth);
        auto* flow = new FlowLayout(content, 16, 14);
        flow->setContentsMargins(4, 10, 4, 4);
        for (const FieldSpec& fieldSpec : m_fields) {
            auto* fieldSlot = new ResourceFieldSlot(this, fieldSpec);
            m_slots.append(fieldSlot);
            flow->addWidget(fieldSlot);
        }
    }
    // The content already has its layout here, as QScrollArea requires of a widget it is given.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    if (m_presentation == FormPresentation::page) {
        m_save = new SaveButton(SaveButton::Style::Full, this);
        outer->addWidget(m_save);
    } else {
        m_save = new SaveButton(SaveButton::Style::Compact, this);
        m_save->setMinimumWidth(132);
        // The panel's save button sits at the right edge in either direction.
        outer->addWidget(m_save, 0, Qt::AlignRight | Qt::AlignAbsolute);
    }
    // A click handler cannot await, so the submit runs detached. With `this` as the context the
    // connection ends with the form, and a submit already running checks for itself whether the
    // form is still there.
    connect(m_save, &QPushButton::clicked, this,
            [this] { runDetached(submitResourceForm(), "[ResourceForm] submitResourceForm"); });
}

// The values as validators, dependent options and onChanged see them. Numbers have Latin digits
// but keep their grouping, "12,345", where collectValues gives "12345". The second loop replaces
// the text of a select with its stored choice, which may be nullopt.
FormValues ResourceForm::currentFormValues() const
{
    FormValues values;
    for (const FieldSpec& fieldSpec : m_fields) {
        const QString text = m_fieldTexts.value(fieldSpec.key);
        values.insert(fieldSpec.key, fieldSpec.type == FieldType::number ? latinNumberText(text) : text);
    }
    for (const FieldSpec& fieldSpec : m_fields) {
        if (fieldSpec.type == FieldType::select)
            values.insert(fieldSpec.key, m_selectValues.value(fieldSpec.key));
    }
    return values;
}

FormValues ResourceForm::collectValues() const
{
    FormValues values;
    for (const FieldSpec& fieldSpec : m_fields) {
        if (fieldSpec.type == FieldType::select) {
            values.insert(fieldSpec.key, m_selectValues.value(fieldSpec.key));
        } else if (fieldSpec.type == FieldType::number) {
            // A number goes in Latin digits without its grouping; free texts,
            // codes and notes are sent exactly as typed.
            values.insert(fieldSpec.key, plainNumberText(m_fieldTexts.value(fieldSpec.key)));
        } else {
            values.insert(fieldSpec.key, m_fieldTexts.value(fieldSpec.key));
        }
    }
    return values;
}

// Starts a field's load once and shares it: later calls for the same key get the stored task,
// whether it is pending, finished or failed. This lets a slot ask again whenever it is drawn.
SharedTask<FieldOptions> ResourceForm::loadFieldOptions(const FieldSpec& fieldSpec)
{
    if (auto it = m_optionLoads.constFind(fieldSpec.key); it != m_optionLoads.constEnd())
        return it.value();
    AppContainer* container = AppContainer::hasInstance() ? &AppContainer::instance() : nullptr;
    QPointer<ResourceForm> self(this);
    const QString key = fieldSpec.key;
    // A load may end inside start(), before it is stored in m_optionLoads. A redraw at that moment
    // could ask for the load again and start a second one, so the callback does nothing while this
    // flag is set.
    m_startingLoad = true;
    auto load = SharedTask<FieldOptions>::start(
        runOptionsLoader(fieldSpec.optionsLoader, container), [self, key](const SharedTask<FieldOptions>::State&) {
            // A finished load redraws only its field; one that ends after the
            // form closed is ignored. (A load that ends while it is being
            // started is drawn by the render that started it.)
            if (!self || self->m_startingLoad)
                return;
            if (ResourceFieldSlot* fieldSlot = self->slot(key)) {
                fieldSlot->render();
                Q_EMIT self->contentChanged();
            }
        });
    m_startingLoad = false;
    m_optionLoads.insert(fieldSpec.key, load);
    return load;
}

// Drops choices that their dependent options no longer offer. If "12" is chosen and the options
// have become "20" and "21", both stores of the field are emptied; a select with no choice is
// passed over. onChanged is not called for the fields cleared here.
void ResourceForm::clearStaleDependentSelects()
{
    const FormValues values = currentFormValues();
    for (const FieldSpec& fieldSpec : m_fields) {
        if (fieldSpec.type != FieldType::select || !fieldSpec.dependentOptions)
            continue;
        const FormValue chosen = m_selectValues.value(fieldSpec.key);
        if (!chosen || chosen->isEmpty())
            continue;
        const FieldOptions options = fieldSpec.dependentOptions(values, m_row);
        const bool held = std::any_of(options.cbegin(), options.cend(),
                                      [&](const FieldOption& option) { return option.value == *chosen; });
        if (!held) {
            m_selectValues.insert(fieldSpec.key, std::nullopt);
            m_fieldTexts.insert(fieldSpec.key, QString());
        }
    }
}

// The first rule that applies decides: a server message, then the required check, then the cross
// validator, then the plain validator. A field with a cross validator does not reach its plain
// one. The cross validator gets the text as it is, the plain validator gets it trimmed. A text of
// blanks counts as empty for a required field.
std::optional<QString> ResourceForm::validateResourceField(const FieldSpec& fieldSpec, const FormValue& value) const
{
    const QString text = value.value_or(QString());
    const QString trimmed = text.trimmed();
    const QString serverMessage = m_serverErrors.value(fieldSpec.key);
    if (!serverMessage.isEmpty())
        return serverMessage;
    if (fieldSpec.required && trimmed.isEmpty())
        return EngineTexts::requiredMessage(fieldSpec.label);
    if (fieldSpec.crossValidator)
        return fieldSpec.crossValidator(text, currentFormValues(), m_row);
    if (fieldSpec.validator)
        return fieldSpec.validator(trimmed);
    return std::nullopt;
}

// Goes on after the first failure, because validate() also shows the message: stopping early would
// leave later fields without theirs.
bool ResourceForm::validateShownFields()
{
    bool valid = true;
    for (ResourceFieldSlot* fieldSlot : m_slots) {
        if (!fieldSlot->takesPartInValidation())
            continue;
        if (fieldSlot->validate())
            valid = false;
    }
    return valid;
}

// Replaces all earlier server messages. For {"name": ["taken", "too short"]} the field "name" gets
// "taken"; a plain string is used whole, and empty arrays and other kinds of value are skipped.
void ResourceForm::setErrors(const QJsonObject& errors)
{
    m_serverErrors.clear();
    for (auto it = errors.constBegin(); it != errors.constEnd(); ++it) {
        const QJsonValue entry = it.value();
        if (entry.isArray() && !entry.toArray().isEmpty())
            m_serverErrors.insert(it.key(), jsonValueText(entry.toArray().first()));
        else if (entry.isString())
            m_serverErrors.insert(it.key(), entry.toString());
    }
    rebuild();
    // rebuild validates by itself only on a touched page form, so this call is what brings the
    // messages up in a panel or an untouched form.
    validateShownFields();
}

// Saves the form if its shown fields are valid. The values are collected before the callback
// starts, so edits made while it runs are not part of this save.
QCoro::Task<void> ResourceForm::submitResourceForm()
{
    if (!validateShownFields())
        co_return;
    FormValues values = collectValues();
    m_saving = true;
    rebuild();

    QPointer<ResourceForm> self(this);
    // A copy of the callback lives in this frame while it runs: the form (and
    // its copy) may close before the callback completes.
    FormSubmit submit = m_onSubmit;
    // The callback may keep this function and call it after the form has closed; the QPointer then
    // makes the call do nothing.
    SetErrors setErrors = [self](const QJsonObject& errors) {
        if (self)
            self->setErrors(errors);
    };
    std::exception_ptr failure;
    try {
        if (submit)
            co_await submit(std::move(values), setErrors);
    } catch (...) {
        // The exception is kept rather than handled here, so that success and failure share the
        // steps below that end the saving state.
        failure = std::current_exception();
    }
    // Past the wait, members may be touched only through `self`, and only after this check.
    if (!self)
        co_return;
    if (failure && self->isVisible())
        showErrorSnack(self, EngineTexts::saveFailedPrefix + exceptionText(failure));
    self->m_saving = false;
    // The closing rebuild re-validates a touched page form; the server's
    // messages given during the submit must survive it, so they are dropped
    // only afterwards. They stay shown until their fields are validated again.
    self->rebuild();
    if (!failure)
        self->m_serverErrors.clear();
}

// `key` is taken by value so that it lives in the coroutine's frame; a reference could dangle by
// the time the picker closes.
QCoro::Task<void> ResourceForm::pickFieldDate(QString key)
{
    QPointer<ResourceForm> self(this);
    const auto stored = readIsoDateTime(fieldText(key));
    // An empty or unreadable stored text opens the picker at the present day, moved into the
    // allowed range like a stored date.
    JalaliDateTime initial = stored ? JalaliDateTime::fromDateTime(*stored) : JalaliDateTime::now();
    if (initial < kFirstPickableDate)
        initial = kFirstPickableDate;
    else if (initial > kLastPickableDate)
        initial = kLastPickableDate;
    const auto picked = co_await showJalaliDatePicker(this, kFirstPickableDate, initial, kLastPickableDate);
    if (!picked || !self)
        co_return;
    // Looked up after the wait and through `self`, since the form may have closed while the picker
    // was open.
    const FieldSpec* fieldSpec = self->field(key);
    if (!fieldSpec)
        co_return;
    // Local midnight of the picked day, without a zone: "2024-03-20T00:00:00.000".
    const QDateTime midnight = jalaliToGregorian(picked->date, QTime(0, 0));
    const QString text = midnight.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    self->m_fieldTexts.insert(key, text);
    self->rebuild();
    self->callOnChanged(*fieldSpec, text);
    self->afterUserChange(key);
}

// Shows the help without blocking: open() returns at once, so the dialog lives on the heap and
// deletes itself when closed.
void ResourceForm::showFieldHelp(const QString& helpText)
{
    auto* dialog = new QDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(EngineTexts::helpTitle);
    // The dialog's parent is the window, not the form, so the form's own direction has to be
    // passed on.
    dialog->setLayoutDirection(layoutDirection());
    dialog->setMaximumWidth(420);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto* title = new QLabel(EngineTexts::helpTitle, dialog);
    title->setObjectName(QStringLiteral("helpTitle"));
    auto* text = new QLabel(helpText, dialog);
    text->setObjectName(QStringLiteral("helpText"));
    text->setWordWrap(true);
    text->setMinimumWidth(300);
    auto* close = new QPushButton(EngineTexts::helpClose, dialog);
    close->setProperty("variant", QStringLiteral("text"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(buttons);
    dialog->open();
}

// Redraws the slots before validating, because rendering settles which fields are shown and so
// which take part. It may run several times for one change and must therefore not alter the
// values.
void ResourceForm::rebuild()
{
    for (ResourceFieldSlot* fieldSlot : m_slots)
        fieldSlot->render();
    if (m_presentation == FormPresentation::page && m_touched)
        validateShownFields();
    if (m_save && m_save->isSaving() != m_saving)
        m_save->setSaving(m_saving);
    Q_EMIT rebuilt();
    Q_EMIT contentChanged();
}

// The last step of a change, to be called once the new value is stored. The field's server message
// has to go before validation, which would otherwise return it again for the corrected value.
void ResourceForm::afterUserChange(const QString& key)
{
    m_touched = true;
    m_serverErrors.remove(key);
    if (ResourceFieldSlot* fieldSlot = slot(key))
        fieldSlot->clearMessage();
    // The page form validates every shown field from the first change on.
    if (m_presentation == FormPresentation::page)
        validateShownFields();
}

// Lets the field's callback edit a copy of the values and takes over what it changed. Both sides
// of the comparison come from the same snapshot, so a number shown in Persian digits is not
// rewritten in Latin ones unless the callback altered it.
void ResourceForm::callOnChanged(const FieldSpec& fieldSpec, const QString& value)
{
    if (!fieldSpec.onChanged)
        return;
    FormValues values = currentFormValues();
    const FormValues before = values;
    fieldSpec.onChanged(value, values);
    if (applyValueChanges(before, values))
        rebuild();
}

// Goes by the form's fields, so keys the callback added for no field are ignored. A removed key
// counts as a change and empties its field. onChanged is not called here for the fields that are
// set, so one callback does not set off another.
bool ResourceForm::applyValueChanges(const FormValues& before, const FormValues& after)
{
    bool changed = false;
    for (const FieldSpec& fieldSpec : m_fields) {
        const bool wasThere = before.contains(fieldSpec.key);
        const bool isThere = after.contains(fieldSpec.key);
        const FormValue next = isThere ? after.value(fieldSpec.key) : FormValue();
        if (wasThere == isThere && before.value(fieldSpec.key) == next)
            continue;
        setFieldValue(fieldSpec, next);
        changed = true;
    }
    return changed;
}

void ResourceForm::setFieldValue(const FieldSpec& fieldSpec, const FormValue& value)
{
    if (fieldSpec.type == FieldType::select)
        m_selectValues.insert(fieldSpec.key, value);
    m_fieldTexts.insert(fieldSpec.key, value.value_or(QString()));
}

// With an onChanged the form is drawn twice if need be: first with the new text, then by
// callOnChanged if the callback altered other values.
void ResourceForm::textEdited(const QString& key, const QString& text)
{
    const FieldSpec* fieldSpec = field(key);
    if (!fieldSpec)
        return;
    m_fieldTexts.insert(key, text);
    if (fieldSpec->onChanged) {
        rebuild();
        callOnChanged(*fieldSpec, text);
    }
    afterUserChange(key);
}

// Stores the typed number and returns the text the input should now show. In a grouped field
// "1234" becomes "1,234", and the same number typed in Persian digits comes back in Persian digits
// with the Persian mark.
QString ResourceForm::numberEdited(const QString& key, const QString& typed)
{
    const FieldSpec* fieldSpec = field(key);
    if (!fieldSpec)
        return typed;
    const QString commaFree = plainNumberText(typed);
    QString shown = QString(typed).remove(QLatin1Char(',')).remove(QChar(0x066C));
    if (fieldSpec->grouped) {
        // Regrouped in the digits the user types in.
        bool whole = false;
        const qint64 number = commaFree.toLongLong(&whole);
        // Text that is not a whole number within qint64, such as "12.5" or an empty input, and
        // text with a sign keep the typed form without grouping marks. Regrouping goes through the
        // number, so "0012" loses its leading zeros.
        if (whole && !commaFree.startsWith(QLatin1Char('+')) && !commaFree.startsWith(QLatin1Char('-')))
            shown = inScriptOf(typed, groupedNumberFormat().format(number));
    }
    m_fieldTexts.insert(key, shown);
    if (fieldSpec->onChanged) {
        rebuild();
        // onChanged hears the number without its grouping.
        callOnChanged(*fieldSpec, commaFree);
    }
    afterUserChange(key);
    // Read back from the store, because onChanged may have replaced this very field's value.
    return m_fieldTexts.value(key);
}

void ResourceForm::barcodeEdited(const QString& key, const QString& text)
{
    m_fieldTexts.insert(key, text);
    afterUserChange(key);
}

void ResourceForm::barcodeScanned(const QString& key, const QString& code)
{
    m_fieldTexts.insert(key, code);
    // The code did not come from typing in the input, so the slot must be redrawn to show it;
    // barcodeEdited needs no redraw.
    rebuild();
    afterUserChange(key);
}

void ResourceForm::optionChosen(const QString& key, const QString& value)
{
    const FieldSpec* fieldSpec = field(key);
    if (!fieldSpec)
        return;
    // Both stores are written before the dependent selects are checked, since their options are
    // worked out from the new choice. The check in turn precedes the redraw, so that dropped
    // choices are not drawn.
    m_selectValues.insert(key, value);
    m_fieldTexts.insert(key, value);
    clearStaleDependentSelects();
    rebuild();
    callOnChanged(*fieldSpec, value);
    afterUserChange(key);
}

void ResourceForm::toggled(const QString& key, bool on)
{
    const FieldSpec* fieldSpec = field(key);
    if (!fieldSpec)
        return;
    // The same words jsonValueText gives for a JSON bool, so a toggle's initial and changed values
    // compare alike.
    const QString text = on ? QStringLiteral("true") : QStringLiteral("false");
    m_fieldTexts.insert(key, text);
    rebuild();
    callOnChanged(*fieldSpec, text);
    afterUserChange(key);
}

// Typing in a search select stores the value without calling onChanged; suggestionPicked does call
// it.
void ResourceForm::searchTyped(const QString& key, const QString& value)
{
    m_fieldTexts.insert(key, value);
    afterUserChange(key);
}

void ResourceForm::suggestionPicked(const QString& key, const QString& value)
{
    const FieldSpec* fieldSpec = field(key);
    if (!fieldSpec)
        return;
    m_fieldTexts.insert(key, value);
    callOnChanged(*fieldSpec, value);
    afterUserChange(key);
}

// There is no redraw here unless onChanged alters a value, in which case callOnChanged rebuilds
// the form.
void ResourceForm::dateTimeChanged(const QString& key, const QString& text)
{
    const FieldSpec* fieldSpec = field(key);
    if (!fieldSpec)
        return;
    m_fieldTexts.insert(key, text);
    callOnChanged(*fieldSpec, text);
    afterUserChange(key);
}

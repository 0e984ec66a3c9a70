#include "money/customer_picker.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "resources/field_box.h"
#include "resources/suggestion_field.h"
#include "resources/thin_progress_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/common/fitted_stack.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

QList<CustomerChoice> readCustomerChoices(const QJsonValue& body)
{
    QJsonArray list;
    if (body.isArray()) {
        list = body.toArray();
    } else if (body.isObject()) {
        const QJsonValue data = body.toObject().value(QLatin1String("data"));
        if (data.isArray())
            list = data.toArray();
        else if (!data.isUndefined())
            throw JsonFormatError("the customer list is not a list");
    } else {
        throw JsonFormatError("the customer answer is neither a list nor an object");
    }
    QList<CustomerChoice> choices;
    choices.reserve(list.size());
    for (const QJsonValue& entry : std::as_const(list)) {
        const QJsonObject customer = entry.toObject();
        const QJsonValue id = customer.value(QLatin1String("_id"));
        const QJsonValue name = customer.value(QLatin1String("name"));
        if (!entry.isObject() || !id.isString() || !name.isString())
            throw JsonFormatError("a customer without text id and name");
        choices.append({id.toString(), name.toString()});
    }
    return choices;
}

QList<int> matchCustomerChoices(const QList<CustomerChoice>& choices, const QString& text)
{
    QList<int> rows;
    if (text.isEmpty()) {
        for (int i = 0; i < std::min<qsizetype>(5, choices.size()); ++i)
            rows.append(i);
        return rows;
    }
    const QString folded = text.toLower();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices[i].name.toLower().contains(folded))
            rows.append(int(i));
    }
    return rows;
}

CustomerPicker::CustomerPicker(const QString& label, std::optional<QString> initialCustomerId,
                               ChangeCallback onChange, QWidget* parent)
    : QWidget(parent), m_onChange(std::move(onChange)), m_initialId(initialCustomerId),
      m_chosenId(std::move(initialCustomerId)), m_stack(new QStackedWidget(this)),
      m_field(new SuggestionField(label)), m_retry(new QPushButton(customer_picker_texts::retry))
{
    setObjectName(QStringLiteral("customerPicker"));
    auto* progress = new ThinProgressBar;
    progress->setAccessibleName(label);

    auto* failedBox = new FieldBox;
    failedBox->setFloatingLabel(label);
    auto* failedInner = new QWidget;
    auto* failedRow = new QHBoxLayout(failedInner);
    failedRow->setContentsMargins(0, 0, 0, 0);
    auto* failedText = new QLabel(customer_picker_texts::loadFailed);
    Theme::setLook(failedText, QStringLiteral("error"));
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    failedRow->addWidget(failedText, 1);
    failedRow->addWidget(m_retry);
    failedBox->setContent(failedInner);

    m_stack->addWidget(progress);
    m_stack->addWidget(failedBox);
    m_stack->addWidget(m_field);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);
    setFocusProxy(m_field->lineEdit());

    connect(m_field, &SuggestionField::textChanged, this, &CustomerPicker::offer);
    connect(m_field, &SuggestionField::textEdited, this, &CustomerPicker::edited);
    connect(m_field, &SuggestionField::optionPicked, this, &CustomerPicker::pick);
    connect(m_field, &SuggestionField::clearPressed, this, [this] {
        m_field->lineEdit()->clear();
        apply(std::nullopt, std::nullopt);
    });
    connect(m_retry, &QPushButton::clicked, this, &CustomerPicker::retry);
    fitStackToCurrentPage(m_stack);
    showState();
    runDetached(load(), "[CustomerPicker] load");
}

void CustomerPicker::retry()
{
    m_loading = true;
    m_failed = false;
    showState();
    runDetached(load(), "[CustomerPicker] load");
}

QCoro::Task<void> CustomerPicker::load()
{
    QPointer<CustomerPicker> self(this);
    std::optional<QList<CustomerChoice>> choices;
    try {
        ApiClient& client = AppContainer::instance().read(apiClientProvider);
        const ApiResponse response = co_await client.get(QStringLiteral("/customer"));
        choices = readCustomerChoices(response.body);
    } catch (...) {
        choices.reset();
    }
    if (!self)
        co_return;
    m_loading = false;
    m_failed = !choices;
    if (choices) {
        m_choices = std::move(*choices);
    }
    showState();
    Q_EMIT loadFinished();
}

void CustomerPicker::showState()
{
    const bool retryHadFocus = m_retry->hasFocus();
    m_stack->setCurrentIndex(m_loading ? 0 : m_failed ? 1 : 2);
    if (m_loading || m_failed)
        return;
    if (!m_fieldShown) {
        // The initial text, once: the name of the initial customer, if loaded.
        m_fieldShown = true;
        QString initial;
        if (m_initialId) {
            for (const CustomerChoice& choice : std::as_const(m_choices)) {
                if (choice.id == *m_initialId) {
                    initial = choice.name;
                    break;
                }
            }
        }
        m_field->lineEdit()->setText(initial);
    }
    offer(m_field->lineEdit()->text());
    if (retryHadFocus)
        m_field->lineEdit()->setFocus();
}

void CustomerPicker::offer(const QString& text)
{
    m_offered = matchCustomerChoices(m_choices, text);
    QStringList names;
    names.reserve(m_offered.size());
    for (int row : std::as_const(m_offered))
        names.append(m_choices[row].name);
    m_field->setOptions(names);
}

QStringList CustomerPicker::offeredNames() const
{
    return m_field->options();
}

void CustomerPicker::edited(const QString& text)
{
    const QString typed = text.trimmed();
    for (const CustomerChoice& choice : std::as_const(m_choices)) {
        if (choice.name == typed) {
            apply(choice.id, choice.name);
            return;
        }
    }
    apply(std::nullopt, std::nullopt);
}

void CustomerPicker::pick(int row)
{
    if (row < 0 || row >= m_offered.size())
        return;
    const CustomerChoice choice = m_choices[m_offered[row]];
    QPointer<CustomerPicker> self(this);
    m_field->lineEdit()->setText(choice.name);
    apply(choice.id, choice.name);
    if (self)
        m_field->lineEdit()->clearFocus();
}

void CustomerPicker::apply(const std::optional<QString>& id, const std::optional<QString>& name)
{
    if (id == m_chosenId)
        return;
    m_chosenId = id;
    if (m_onChange)
        m_onChange(id, name);
}

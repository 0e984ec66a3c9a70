/*
 * Keeps a searchable text field and a chosen customer id in step. The base class loads the list;
 * readChoices() stores it and choicesLoaded() fills the field and offers names. Later text changes
 * refresh the offers, while typing, picking and clearing decide the choice. These all go through
 * apply(), which calls the callback only when the id differs.
 */
#include "money/customer_picker.h"

#include "core/util/json_format_error.h"
#include "resources/suggestion_field.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>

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
        // A non-object entry turns into an empty object here, so the two lookups are harmless
        // before the check rejects it.
        const QJsonObject customer = entry.toObject();
        const QJsonValue id = customer.value(QLatin1String("_id"));
        const QJsonValue name = customer.value(QLatin1String("name"));
        if (!entry.isObject() || !id.isString() || !name.isString())
            throw JsonFormatError("a customer without text id and name");
        choices.append({id.toString(), name.toString()});
    }
    return choices;
}

// The result holds indexes into `choices`, not copies, and is valid only as long as that list
// stays unchanged.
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

// The initial id counts as chosen from the start, so showing it does not call the callback. It is
// copied into m_initialId before being moved into m_chosenId, an order set by the members'
// declaration.
CustomerPicker::CustomerPicker(const QString& label, std::optional<QString> initialCustomerId,
                               ChangeCallback onChange, QWidget* parent)
    : LoadingSuggestionPicker(label, CustomerPickerTexts::loadFailed, parent), m_onChange(std::move(onChange)),
      m_initialId(initialCustomerId), m_chosenId(std::move(initialCustomerId))
{
    setObjectName(QStringLiteral("customerPicker"));
    connect(field(), &SuggestionField::textChanged, this, &CustomerPicker::offer);
    connect(field(), &SuggestionField::textEdited, this, &CustomerPicker::edited);
    connect(field(), &SuggestionField::optionPicked, this, &CustomerPicker::pick);
    connect(field(), &SuggestionField::clearPressed, this, [this] {
        field()->lineEdit()->clear();
        apply(std::nullopt, std::nullopt);
    });
    // Loading starts last, when the signals are connected and this class's overrides are in force.
    startLoading();
}

QString CustomerPicker::listPath() const
{
    return QStringLiteral("/customer");
}

void CustomerPicker::readChoices(const QJsonValue& body)
{
    m_choices = readCustomerChoices(body);
}

void CustomerPicker::choicesLoaded()
{
    // A later load must not overwrite what the user has typed. If the initial id is not in the
    // list, the field starts empty while m_chosenId keeps the id.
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
        field()->lineEdit()->setText(initial);
    }
    // The offers are rebuilt explicitly because the choices can change while the text stays the
    // same.
    offer(field()->lineEdit()->text());
}

void CustomerPicker::offer(const QString& text)
{
    // m_offered maps a row of the drop-down to an index in m_choices; pick() depends on it
    // matching the names last offered.
    m_offered = matchCustomerChoices(m_choices, text);
    QStringList names;
    names.reserve(m_offered.size());
    for (int row : std::as_const(m_offered))
        names.append(m_choices[row].name);
    offerNames(names);
}

void CustomerPicker::edited(const QString& text)
{
    const QString typed = text.trimmed();
    for (const CustomerChoice& choice : std::as_const(m_choices)) {
        // The match is exact and case-sensitive, unlike the search for offers. Among customers of
        // the same name the first in the list is chosen; picking a row can select another.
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
    // The choice is copied before the text is set, since that change can run offer() and rewrite
    // m_offered.
    const CustomerChoice choice = m_choices[m_offered[row]];
    QPointer<CustomerPicker> self(this);
    field()->lineEdit()->setText(choice.name);
    apply(choice.id, choice.name);
    // The callback may have destroyed the picker, so the field is touched again only if it still
    // exists.
    if (self)
        field()->lineEdit()->clearFocus();
}

void CustomerPicker::apply(const std::optional<QString>& id, const std::optional<QString>& name)
{
    if (id == m_chosenId)
        return;
    // The id is stored before the call, so a callback reading chosenId() sees the new choice, and
    // a nested call with the same id stops at the check above.
    m_chosenId = id;
    if (m_onChange)
        m_onChange(id, name);
}

/*
 * Fetches the product attributes, checks their JSON and holds them as the asynchronous state that
 * the user interface follows. AttributesNotifier starts the load in its constructor; the answer
 * passes through fetchAttributes, readAttributes and AttributeRecord::fromJson, and an exception
 * on that path turns the whole load into an error state, so one malformed entry leaves no partial
 * list.
 */
#include "products/attribute_record.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"

#include <QJsonArray>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

AttributeRecord AttributeRecord::fromJson(const QJsonObject& json)
{
    AttributeRecord attribute;
    attribute.id = StrictJson::requiredText(json, "_id", "attribute");
    attribute.name = StrictJson::optionalText(json, "name", "attribute").value_or(QString());
    // Any text is accepted here; isActive then treats everything but exactly "active" as inactive.
    attribute.status = StrictJson::optionalText(json, "status", "attribute").value_or(QStringLiteral("active"));
    const QJsonValue values = json.value(QLatin1String("values"));
    if (values.isArray()) {
        for (const QJsonValue& value : values.toArray()) {
            // Numbers and booleans become text: 42 gives "42", 1.5 gives "1.5". A null, list or
            // object element throws instead of being dropped silently.
            if (value.isString())
                attribute.values.append(value.toString());
            else if (value.isDouble())
                attribute.values.append(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
            else if (value.isBool())
                attribute.values.append(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            else
                throw JsonFormatError("attribute: an element of \"values\" is not a text");
        }
    } else if (!values.isNull() && !values.isUndefined()) {
        throw JsonFormatError("attribute: \"values\" is not a list");
    }
    return attribute;
}

QList<AttributeRecord> readAttributes(const QJsonValue& body)
{
    QList<AttributeRecord> attributes;
    if (!body.isObject())
        return attributes;
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (data.isNull() || data.isUndefined())
        return attributes;
    if (!data.isArray())
        throw JsonFormatError("attributes: \"data\" is not a list");
    for (const QJsonValue& entry : data.toArray()) {
        if (!entry.isObject())
            throw JsonFormatError("attributes: an entry is not an object");
        attributes.append(AttributeRecord::fromJson(entry.toObject()));
    }
    return attributes;
}

QCoro::Task<QList<AttributeRecord>> fetchAttributes(ApiClient* client)
{
    const ApiResponse response = co_await client->get(QStringLiteral("/attribute"));
    co_return readAttributes(response.body);
}

QList<AttributeRecord> offeredAttributes(const QList<AttributeRecord>& attributes)
{
    QList<AttributeRecord> offered;
    for (const AttributeRecord& attribute : attributes) {
        // An attribute without values is left out because its combo box would have nothing to
        // choose.
        if (attribute.isActive() && !attribute.values.isEmpty())
            offered.append(attribute);
    }
    return offered;
}

QStringList addAttributeValues(QStringList values, const QString& typed)
{
    static const QRegularExpression separators(QStringLiteral("[,،]"));
    // With "S" in the list, typing "M, S,,L" gives S, M, L. The comparison is case-sensitive, so
    // "s" would be added beside "S". The list grows inside the loop, so a piece typed twice is
    // added once.
    for (const QString& piece : typed.split(separators)) {
        const QString value = piece.trimmed();
        if (!value.isEmpty() && !values.contains(value))
            values.append(value);
    }
    return values;
}

const Provider<AttributesNotifier> attributesProvider{
    [](AppContainer& c) { return makeShared<AttributesNotifier>(&c.read(apiClientProvider)); }};

AttributesNotifier::AttributesNotifier(ApiClient* client, QObject* parent)
    : StateNotifier(AsyncValue<QList<AttributeRecord>>::loading(), parent)
{
    // Runs detached: nothing awaits the load, and its outcome is seen only through setState.
    runDetached(load(client), "[AttributesNotifier] load");
}

QCoro::Task<void> AttributesNotifier::load(ApiClient* client)
{
    // The load does not keep the notifier alive; an answer that arrives after its destruction is
    // dropped.
    const QPointer<AttributesNotifier> self(this);
    try {
        QList<AttributeRecord> attributes = co_await fetchAttributes(client);
        if (self)
            self->setState(AsyncValue<QList<AttributeRecord>>::data(attributes));
    } catch (...) {
        // Taken inside the handler, since std::current_exception is null once it ends. The state
        // carries the exception itself, so that a view can derive its own message from it.
        const auto error = std::current_exception();
        qWarning().noquote() << "[AttributesNotifier] load failed:" << currentExceptionText();
        if (self)
            self->setState(AsyncValue<QList<AttributeRecord>>::error(currentExceptionText(), error));
    }
}

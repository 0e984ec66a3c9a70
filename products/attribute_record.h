#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

class ApiClient;

// A product attribute (a colour, a size) with its allowed values; one list
// for the whole business.
struct AttributeRecord {
    QString id;
    QString name;
    QStringList values;                       // in the server's order
    QString status = QStringLiteral("active");

    bool isActive() const { return status == u"active"; }

    // "_id" text required; "name" and "status" texts, "values" a list whose
    // elements are turned to text; absent or null take their defaults. Throws
    // JsonFormatError for a key of the wrong kind.
    static AttributeRecord fromJson(const QJsonObject& json);
    friend bool operator==(const AttributeRecord&, const AttributeRecord&) = default;
};

// The attributes of an answer body: an object's "data" list (absent or null:
// none); another body gives none.
QList<AttributeRecord> readAttributes(const QJsonValue& body);
QCoro::Task<QList<AttributeRecord>> fetchAttributes(ApiClient* client);

// The attributes a variant dialog offers: active ones with at least one value, in order.
QList<AttributeRecord> offeredAttributes(const QList<AttributeRecord>& attributes);

// The values typed in the dialog's value field added to `values`: the text is
// split at "," and "،", each piece trimmed, empty pieces dropped, and a piece
// appended unless `values` holds exactly that text already.
QStringList addAttributeValues(QStringList values, const QString& typed);

// The business's attributes (GET "/attribute"), fetched when first read and
// again after each invalidation of attributesProvider.
class AttributesNotifier : public StateNotifier<AsyncValue<QList<AttributeRecord>>> {
    Q_OBJECT
public:
    explicit AttributesNotifier(ApiClient* client, QObject* parent = nullptr);

private:
    QCoro::Task<void> load(ApiClient* client);
};

extern const Provider<AttributesNotifier> attributesProvider;

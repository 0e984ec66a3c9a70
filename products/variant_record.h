#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;

// A variant of a product as the server keeps it. Stock is in the product's
// smallest unit and prices as the server sent them (no conversion here).
struct VariantRecord {
    QString id;
    QString title;
    std::optional<QString> sku;
    std::optional<QString> barcode;
    double buyPrice = 0;
    std::optional<double> sellPrice;   // none: the product's price applies
    double currentStock = 0;
    std::optional<double> minStock;
    QString status = QStringLiteral("active");

    bool isActive() const { return status == u"active"; }

    // "_id" text required; "title", "sku", "barcode", "status" texts; the
    // prices and stocks numbers; "options" a list or absent (not kept).
    // Absent or null keys take their defaults. Throws JsonFormatError otherwise.
    static VariantRecord fromJson(const QJsonObject& json);
    friend bool operator==(const VariantRecord&, const VariantRecord&) = default;
};

// A minimum is set and the stock is at or below it.
bool variantBelowMinimum(const VariantRecord& variant);

// The variants of an answer body: an object's "data" list (absent or null:
// none); another body gives none.
QList<VariantRecord> readVariants(const QJsonValue& body);

// "/product/<id>/variants".
QString variantsPath(const QString& productId);

// GET "/product/<id>/variants": every variant, active and inactive.
QCoro::Task<QList<VariantRecord>> fetchProductVariants(ApiClient* client, QString productId);

// The variants of one product, fetched when first read and again after each
// invalidation (refreshVariants).
class ProductVariantsNotifier : public StateNotifier<AsyncValue<QList<VariantRecord>>> {
    Q_OBJECT
public:
    ProductVariantsNotifier(ApiClient* client, QString productId, QObject* parent = nullptr);

private:
    QCoro::Task<void> load(ApiClient* client, QString productId);
};

extern const ProviderFamily<ProductVariantsNotifier, QString> productVariantsProvider;

// A number typed in a variant dialog: digits made ASCII, "," and "٬"
// removed, trimmed; none when empty; else a whole number, else a real, else none.
std::optional<double> parseOptionalAmount(const QString& text);

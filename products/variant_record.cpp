/*
 * Reads a product's variants from the server and publishes them as observable state. A
 * ProductVariantsNotifier starts as loading and runs one load from its constructor: the request
 * goes to variantsPath, readVariants checks the body, VariantRecord::fromJson checks the entries,
 * and the outcome is set as data or as an error. A wrongly shaped entry throws, so the list
 * arrives whole or not at all.
 */
#include "products/variant_record.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"

#include <QJsonArray>
#include <QLocale>
#include <QPointer>
#include <QUrl>

#include <cmath>

VariantRecord VariantRecord::fromJson(const QJsonObject& json)
{
    VariantRecord v;
    v.id = StrictJson::requiredText(json, "_id", "variant");
    v.title = StrictJson::optionalText(json, "title", "variant").value_or(QString());
    v.sku = StrictJson::optionalText(json, "sku", "variant");
    v.barcode = StrictJson::optionalText(json, "barcode", "variant");
    // An absent buy price or stock becomes 0, while the sell price and the minimum stay unset,
    // since 0 would be a real value there: {"_id":"a"} gives stock 0, no minimum and status
    // "active".
    v.buyPrice = StrictJson::optionalNumber(json, "buy_price", "variant").value_or(0);
    v.sellPrice = StrictJson::optionalNumber(json, "sell_price", "variant");
    v.currentStock = StrictJson::optionalNumber(json, "current_stock", "variant").value_or(0);
    v.minStock = StrictJson::optionalNumber(json, "min_stock", "variant");
    v.status = StrictJson::optionalText(json, "status", "variant").value_or(QStringLiteral("active"));
    const QJsonValue options = json.value(QLatin1String("options"));
    if (!options.isArray() && !options.isNull() && !options.isUndefined())
        throw JsonFormatError("variant: \"options\" is not a list");
    return v;
}

bool variantBelowMinimum(const VariantRecord& variant)
{
    // With a minimum of 5, a stock of 5 already counts and 5.5 does not; without a minimum the
    // answer is false even at stock 0.
    return variant.minStock && variant.currentStock <= *variant.minStock;
}

QList<VariantRecord> readVariants(const QJsonValue& body)
{
    QList<VariantRecord> variants;
    if (!body.isObject())
        return variants;
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (data.isNull() || data.isUndefined())
        return variants;
    if (!data.isArray())
        throw JsonFormatError("variants: \"data\" is not a list");
    for (const QJsonValue& entry : data.toArray()) {
        if (!entry.isObject())
            throw JsonFormatError("variants: an entry is not an object");
        variants.append(VariantRecord::fromJson(entry.toObject()));
    }
    return variants;
}

QString variantsPath(const QString& productId)
{
    // The id is percent-encoded so that a slash in it cannot add a path segment: "a/b" gives
    // "/product/a%2Fb/variants".
    return QStringLiteral("/product/") + QString::fromLatin1(QUrl::toPercentEncoding(productId))
        + QStringLiteral("/variants");
}

QCoro::Task<QList<VariantRecord>> fetchProductVariants(ApiClient* client, QString productId)
{
    const ApiResponse response = co_await client->get(variantsPath(productId));
    co_return readVariants(response.body);
}

const ProviderFamily<ProductVariantsNotifier, QString> productVariantsProvider{
    [](AppContainer& c, const QString& productId) {
        return makeShared<ProductVariantsNotifier>(&c.read(apiClientProvider), productId);
    }};

ProductVariantsNotifier::ProductVariantsNotifier(ApiClient* client, QString productId, QObject* parent)
    : StateNotifier(AsyncValue<QList<VariantRecord>>::loading(), parent)
{
    runDetached(load(client, std::move(productId)), "[ProductVariantsNotifier] load");
}

QCoro::Task<void> ProductVariantsNotifier::load(ApiClient* client, QString productId)
{
    // The notifier can be destroyed while the request is pending, so after the wait its state is
    // set only through this pointer; client and productId are parameters and live in the coroutine
    // frame.
    const QPointer<ProductVariantsNotifier> self(this);
    try {
        QList<VariantRecord> variants = co_await fetchProductVariants(client, productId);
        if (self)
            self->setState(AsyncValue<QList<VariantRecord>>::data(variants));
    } catch (...) {
        const auto error = std::current_exception();
        qWarning().noquote() << "[ProductVariantsNotifier] load failed:" << currentExceptionText();
        if (self)
            self->setState(AsyncValue<QList<VariantRecord>>::error(currentExceptionText(), error));
    }
}

std::optional<double> parseOptionalAmount(const QString& text)
{
    QString normalized = normalizeDigits(text);
    normalized.remove(u',');
    normalized.remove(u'٬');
    normalized = normalized.trimmed();
    if (normalized.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Whole numbers are tried first: "1,250" becomes 1250, while "2.5" fails here and is read
    // below in the C locale, where the point is the decimal mark whatever the user's locale.
    const qlonglong whole = normalized.toLongLong(&ok);
    if (ok)
        return static_cast<double>(whole);
    const double real = QLocale::c().toDouble(normalized, &ok);
    if (ok && std::isfinite(real))
        return real;
    return std::nullopt;
}

/*
 * Turns the answer of the product list into suggestions, narrows them as the text changes and
 * hands the chosen product to a callback. The read fills m_products; refreshSuggestions then keeps
 * in m_offered the index behind each name it offers, and choose goes back from a row to a product
 * through m_offered. Those indexes hold only for the list they were computed from, so a new
 * m_products needs a refresh before the next choice.
 */
#include "products/product_picker.h"

#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"
#include "resources/suggestion_field.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

QList<ProductSuggestion> readProductSuggestions(const QJsonValue& body)
{
    // Stays empty when the answer is an object whose "data" is absent or null, which gives no
    // products rather than an error.
    QJsonArray list;
    if (body.isArray()) {
        list = body.toArray();
    } else if (body.isObject()) {
        const QJsonValue data = body.toObject().value(QLatin1String("data"));
        if (data.isArray())
            list = data.toArray();
        else if (!data.isUndefined() && !data.isNull())
            throw JsonFormatError("the product list is not a list");
    } else {
        throw JsonFormatError("the product answer is neither a list nor an object");
    }
    QList<ProductSuggestion> products;
    products.reserve(list.size());
    for (const QJsonValue& entry : std::as_const(list)) {
        if (!entry.isObject())
            throw JsonFormatError("a product is not an object");
        const QJsonObject json = entry.toObject();
        ProductSuggestion product;
        product.id = StrictJson::requiredText(json, "_id", "product");
        product.name = StrictJson::requiredText(json, "name", "product");
        // Lower-cased once here, so that matching on each text change does not have to convert
        // every name again.
        product.foldedName = product.name.toLower();
        const QJsonValue price = json.value(QLatin1String("sell_price"));
        // A missing or non-numeric price becomes 0 and does not fail the read, unlike the id and
        // the name.
        product.sellPrice = price.isDouble() ? price.toDouble() : 0;
        product.json = json;
        products.append(std::move(product));
    }
    return products;
}

QList<int> matchProductSuggestions(const QList<ProductSuggestion>& products, const QString& text)
{
    QList<int> rows;
    if (text.isEmpty()) {
        // The type is spelled out because 5 is an int and size() is a qsizetype. With three
        // products the rows are 0, 1 and 2.
        for (int i = 0; i < std::min<qsizetype>(5, products.size()); ++i)
            rows.append(i);
        return rows;
    }
    const QString folded = text.toLower();
    for (qsizetype i = 0; i < products.size(); ++i) {
        if (products[i].foldedName.contains(folded))
            rows.append(int(i));
    }
    return rows;
}

ProductPicker::ProductPicker(const QString& label, std::function<void(const QJsonObject&)> onChosen, QWidget* parent)
    : LoadingSuggestionPicker(label, ProductPickerTexts::loadFailed, parent), m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("productPicker"));
    retryButton()->setObjectName(QStringLiteral("productPickerRetry"));
    connect(field(), &SuggestionField::textChanged, this, &ProductPicker::refreshSuggestions);
    connect(field(), &SuggestionField::optionPicked, this, &ProductPicker::choose);
    connect(field(), &SuggestionField::clearPressed, this, [this] { field()->lineEdit()->clear(); });
    // Loading starts last, when the callback is stored and the signals are connected. The
    // overrides of this class cannot be reached from the base constructor, so the call belongs
    // here.
    startLoading();
}

QString ProductPicker::listPath() const
{
    return QStringLiteral("/product");
}

void ProductPicker::readChoices(const QJsonValue& body)
{
    m_products = readProductSuggestions(body);
}

void ProductPicker::choicesLoaded()
{
    // The user may have typed before the products arrived, so the filter uses the text now in the
    // field.
    refreshSuggestions(field()->lineEdit()->text());
}

void ProductPicker::refreshSuggestions(const QString& text)
{
    // Names are appended in the order of m_offered, one for each index; choose depends on this
    // match between row and index.
    m_offered = matchProductSuggestions(m_products, text);
    QStringList names;
    names.reserve(m_offered.size());
    for (int row : std::as_const(m_offered))
        names.append(m_products[row].name);
    offerNames(names);
}

void ProductPicker::choose(int row)
{
    if (row < 0 || row >= m_offered.size())
        return;
    // A copy, so that the product outlives m_products if the callback destroys the picker.
    const QJsonObject product = m_products[m_offered[row]].json;
    // Becomes null if the callback deletes this picker, for instance by rebuilding its form; the
    // field must not be touched after that.
    QPointer<ProductPicker> self(this);
    if (m_onChosen)
        m_onChosen(product);
    if (!self)
        return;
    field()->lineEdit()->clear();
    field()->lineEdit()->clearFocus();
}

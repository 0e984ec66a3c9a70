#include "products/product_picker.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"
#include "resources/field_box.h"
#include "resources/suggestion_field.h"
#include "resources/thin_progress_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/common/fitted_stack.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

QList<ProductSuggestion> readProductSuggestions(const QJsonValue& body)
{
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
        product.foldedName = product.name.toLower();
        const QJsonValue price = json.value(QLatin1String("sell_price"));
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
    : QWidget(parent), m_onChosen(std::move(onChosen)), m_stack(new QStackedWidget(this)),
      m_field(new SuggestionField(label)), m_error(new QLabel(product_picker_texts::loadFailed)),
      m_retry(new QPushButton(product_picker_texts::retry))
{
    setObjectName(QStringLiteral("productPicker"));
    auto* progress = new ThinProgressBar;
    progress->setAccessibleName(label);

    // The failed state: a frame carrying the label, the error and the retry.
    auto* failedBox = new FieldBox;
    failedBox->setFloatingLabel(label);
    auto* failedInner = new QWidget;
    auto* failedRow = new QHBoxLayout(failedInner);
    failedRow->setContentsMargins(0, 0, 0, 0);
    Theme::setLook(m_error, QStringLiteral("error"));
    m_error->setWordWrap(true);
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setObjectName(QStringLiteral("productPickerRetry"));
    failedRow->addWidget(m_error, 1);
    failedRow->addWidget(m_retry);
    failedBox->setContent(failedInner);

    m_stack->addWidget(progress);
    m_stack->addWidget(failedBox);
    m_stack->addWidget(m_field);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);
    setFocusProxy(m_field->lineEdit());

    connect(m_field, &SuggestionField::textChanged, this, &ProductPicker::refreshSuggestions);
    connect(m_field, &SuggestionField::optionPicked, this, &ProductPicker::choose);
    connect(m_field, &SuggestionField::clearPressed, this, [this] { m_field->lineEdit()->clear(); });
    connect(m_retry, &QPushButton::clicked, this, &ProductPicker::load);
    fitStackToCurrentPage(m_stack);
    showState();
    load();
}

void ProductPicker::load()
{
    m_loading = true;
    m_failed = false;
    showState();
    runDetached(loadProducts(), "[ProductPicker] load");
}

QCoro::Task<void> ProductPicker::loadProducts()
{
    QPointer<ProductPicker> self(this);
    std::optional<QList<ProductSuggestion>> products;
    try {
        ApiClient& client = AppContainer::instance().read(apiClientProvider);
        const ApiResponse response = co_await client.get(QStringLiteral("/product"));
        products = readProductSuggestions(response.body);
    } catch (...) {
        products.reset();
    }
    if (!self)
        co_return;
    m_loading = false;
    m_failed = !products;
    if (products)
        m_products = std::move(*products);
    showState();
    if (products)
        refreshSuggestions(m_field->lineEdit()->text());
    Q_EMIT loadFinished();
}

void ProductPicker::showState()
{
    const bool hadFocus = m_retry->hasFocus();
    m_stack->setCurrentIndex(m_loading ? 0 : m_failed ? 1 : 2);
    if (!m_loading && !m_failed && hadFocus)
        m_field->lineEdit()->setFocus();
}

void ProductPicker::refreshSuggestions(const QString& text)
{
    m_offered = matchProductSuggestions(m_products, text);
    QStringList names;
    names.reserve(m_offered.size());
    for (int row : std::as_const(m_offered))
        names.append(m_products[row].name);
    m_field->setOptions(names);
}

QStringList ProductPicker::suggestedNames() const
{
    return m_field->options();
}

void ProductPicker::choose(int row)
{
    if (row < 0 || row >= m_offered.size())
        return;
    const QJsonObject product = m_products[m_offered[row]].json;
    QPointer<ProductPicker> self(this);
    if (m_onChosen)
        m_onChosen(product);
    if (!self)
        return;
    m_field->lineEdit()->clear();
    m_field->lineEdit()->clearFocus();
}

/*
 * Collects a quantity, a price and, for a product with a unit group, a unit, and posts them as a
 * purchase of one variant. The constructor picks the starting unit and builds the fields, and the
 * unit selector's callback keeps m_unitKey current. save() reads both amounts, builds the body
 * with purchaseBody() and sends it. Success accepts the dialog, while a failure leaves it open
 * with the message shown.
 */
#include "products/quick_purchase_dialog.h"

#include "products/attribute_record.h"
#include "products/product_record.h"
#include "products/variant_generation.h"
#include "products/variant_record.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/decimal.h"
#include "core/util/number_format.h"
#include "products/catalog_feedback.h"
#include "products/catalog_icons.h"
#include "products/stock_texts.h"
#include "products/stock_widgets.h"
#include "products/unit_selector.h"
#include "resources/flow_layout.h"
#include "resources/resource_operations.h"
#include "resources/toggle_switch.h"
#include "widgets/input/amount_input_formatter.h"
#include "widgets/input/decimal_amount_input_formatter.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// An empty key counts as missing: with an empty last unit and the base unit "kg", the result is
// "kg".
std::optional<QString> purchaseStartUnit(const ProductRecord& product)
{
    if (product.lastUnitKey && !product.lastUnitKey->isEmpty())
        return product.lastUnitKey;
    if (product.baseUnitKey && !product.baseUnitKey->isEmpty())
        return product.baseUnitKey;
    return std::nullopt;
}

// A unit key is dropped when the product has no group, since purchaseStartUnit() may return one
// regardless of the group. Price 1200 and quantity 2.5 in "kg" for a grouped product give
// "new_price" 1200, "qty" 2.5 and "unit_key" "kg".
QJsonObject purchaseBody(double price, double quantity, const ProductRecord& product,
                         const std::optional<QString>& unitKey)
{
    QJsonObject body{{QStringLiteral("new_price"), price}, {QStringLiteral("qty"), quantity}};
    if (product.unitGroup && !product.unitGroup->isEmpty() && unitKey)
        body.insert(QStringLiteral("unit_key"), *unitKey);
    return body;
}

// The title reads the variant before it is moved, because the base class is initialised first.
// m_unitKey is derived from the member m_product, not from the moved-from parameter, so m_product
// must stay declared above it.
QuickPurchaseDialog::QuickPurchaseDialog(AppContainer& container, ProductRecord product, VariantRecord variant,
                                         QWidget* parent)
    : VariantDialogFrame(container, StockTexts::purchaseTitle + variant.title, StockTexts::purchaseAction, parent)
    , m_product(std::move(product))
    , m_variant(std::move(variant))
    , m_unitKey(purchaseStartUnit(m_product))
{
    QWidget* host = body()->parentWidget();
    const bool hasGroup = m_product.unitGroup && !m_product.unitGroup->isEmpty();
    if (hasGroup) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(StockTexts::unitRow, host);
        row->addWidget(label);
        // The callback uses m_units, which is null until the selector's constructor has returned,
        // so it may run only after that. It stores the key first and then hands it back, so that
        // the selector shows the unit that will be sent.
        m_units = new UnitSelector(m_container, m_product.unitGroup, m_unitKey, [this](const UnitOfMeasure& unit) {
            m_unitKey = unit.key;
            m_units->setSelection(m_product.unitGroup, m_unitKey);
        }, host);
        m_units->setAccessibleName(StockTexts::unitLabel);
        row->addWidget(m_units, 1);
        body()->addLayout(row);
        body()->addSpacing(4);
    }
    m_quantity = makeAmountField(StockTexts::quantity);
    body()->addWidget(new CaptionedField(StockTexts::quantity, m_quantity, {}, host));
    const QString priceLabel = hasGroup ? StockTexts::pricePerUnit : StockTexts::pricePerPiece;
    m_price = makeAmountField(priceLabel);
    m_priceField = new CaptionedField(priceLabel, m_price, {}, host);
    body()->addWidget(m_priceField);
    body()->addWidget(variantNote(StockTexts::purchaseNote, QStringLiteral("note"), host));
    connect(m_quantity, &QLineEdit::returnPressed, m_price, qOverload<>(&QWidget::setFocus));
    // save() has no busy test of its own, so this one keeps a second Enter from posting the
    // purchase again while the first is under way.
    connect(m_price, &QLineEdit::returnPressed, this, [this] {
        if (!isBusy())
            runDetached(save(), "[QuickPurchaseDialog] save");
    });
    resize(530, 460);
}

QCoro::Task<void> QuickPurchaseDialog::save()
{
    const std::optional<double> price = parseOptionalAmount(m_price->text());
    const std::optional<double> quantity = parseOptionalAmount(m_quantity->text());
    // The price only has to be present, so 0 is accepted, whereas the quantity must be above zero.
    if (!price || !quantity || *quantity <= 0) {
        setError(StockTexts::purchaseInvalid);
        co_return;
    }
    setBusy(true);
    setError({});
    const QJsonObject body = purchaseBody(*price, *quantity, m_product, m_unitKey);
    // The dialog can be destroyed while the request runs. After the co_await, members may be
    // touched only once this guard has been found non-null.
    QPointer<QuickPurchaseDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        co_await client->post(variantsPath(m_product.id) + u'/' + recordPathSegment(m_variant.id) + QStringLiteral("/purchase"), body);
        if (!self)
            co_return;
        // Shown on the parent when there is one, because this dialog is about to close.
        showSnackText(parentWidget() ? parentWidget() : this, StockTexts::purchaseDone);
        setBusy(false);
        accept();
        co_return;
    } catch (...) {
        const auto error = std::current_exception();
        if (!self)
            co_return;
        setError(serverMessageOr(error, StockTexts::purchaseFailed));
    }
    if (self)
        setBusy(false);
}

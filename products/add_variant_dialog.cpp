/*
 * Builds the form for one new variant from the fetched attributes and posts it to the server. The
 * callback on attributesProvider runs render, which builds the form anew for each state, so the
 * user's entries are kept outside the widgets: choices in m_choices, typed texts in m_kept. save
 * collects both kinds of input, then accepts the dialog on success, or shows the error and leaves
 * the dialog open for another try.
 */
#include "products/add_variant_dialog.h"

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

AddVariantDialog::AddVariantDialog(AppContainer& container, ProductRecord product, QWidget* parent)
    : VariantDialogFrame(container, StockTexts::addVariantTitle, StockTexts::save, parent), m_product(std::move(product))
{
    followProvider<AttributesNotifier>(m_container, attributesProvider, this,
                                       [this](AttributesNotifier& notifier) { render(notifier.state()); });
}

QComboBox* AddVariantDialog::valueBox(const QString& attributeId) const
{
    for (const auto& [id, box] : m_boxes) {
        if (id == attributeId)
            return box;
    }
    return nullptr;
}

void AddVariantDialog::render(const AsyncValue<QList<AttributeRecord>>& state)
{
    // m_sell stands for all five fields, since they are set and cleared together. While the
    // loading block or an error is shown there are no fields and m_kept stays as it was, so the
    // texts survive the sequence data, loading, data.
    if (m_sell)
        m_kept = {m_sell->text(), m_stock->text(), m_buy->text(), m_sku->text(), m_barcode->text()};
    clearBody();
    m_boxes.clear();
    // Null means that the field is not on screen; the accessors and the check on m_sell above rely
    // on it.
    m_sell = m_stock = m_buy = m_sku = m_barcode = nullptr;
    m_hint = nullptr;
    QWidget* host = body()->parentWidget();
    if (state.isLoading()) {
        body()->addWidget(variantLoadingBlock(host));
        return;
    }
    if (state.hasError()) {
        body()->addWidget(variantNote(serverMessageOr(state.exception(), StockTexts::attributesFailed), QStringLiteral("errorNote"), host));
        return;
    }
    const QList<AttributeRecord> offered = offeredAttributes(*state.value());
    if (offered.isEmpty()) {
        m_hint = makeNoAttributesHint(this);
        body()->addWidget(m_hint);
        return;
    }
    for (const AttributeRecord& attribute : offered) {
        auto* box = new QComboBox(host);
        // The first row carries an empty text as its data. Choosing it sets the stored choice back
        // to "", which save leaves out.
        box->addItem(StockTexts::noValue, QString());
        for (const QString& value : attribute.values)
            box->addItem(value, value);
        QString current;
        for (const auto& [id, value] : m_choices) {
            if (id == attribute.id)
                current = value;
        }
        box->setCurrentIndex(qMax(0, box->findData(current)));
        const QString id = attribute.id;
        // activated is emitted for the user's selection and not for setCurrentIndex, so rebuilding
        // the form does not write to m_choices. A later choice for the same attribute replaces the
        // value in place, which keeps the first-choice order.
        connect(box, &QComboBox::activated, this, [this, id, box](int) {
            const QString value = box->currentData().toString();
            for (auto& choice : m_choices) {
                if (choice.first == id) {
                    choice.second = value;
                    return;
                }
            }
            m_choices.append({id, value});
        });
        m_boxes.append({attribute.id, box});
        body()->addWidget(new CaptionedField(attribute.name, box, {}, host));
    }
    body()->addSpacing(4);
    m_sell = makeAmountField(StockTexts::sellPrice);
    body()->addWidget(new CaptionedField(StockTexts::sellPrice, m_sell, StockTexts::samePriceHint, host));
    m_stock = makeAmountField(StockTexts::initialStock);
    body()->addWidget(new CaptionedField(StockTexts::initialStock, m_stock, StockTexts::initialStockHint, host));
    m_buy = makeAmountField(StockTexts::initialBuyPrice);
    body()->addWidget(new CaptionedField(StockTexts::initialBuyPrice, m_buy, StockTexts::optional, host));
    m_sku = makeLineEdit(StockTexts::sku);
    body()->addWidget(new CaptionedField(StockTexts::sku, m_sku, StockTexts::optional, host));
    m_barcode = makeLineEdit(StockTexts::barcode);
    body()->addWidget(new CaptionedField(StockTexts::barcode, m_barcode, StockTexts::optional, host));
    // m_kept is empty until a form has been replaced once and then holds five texts in the order
    // of this list. A new field must be added to both lists and to the count.
    if (m_kept.size() == 5) {
        const QList<QLineEdit*> fields{m_sell, m_stock, m_buy, m_sku, m_barcode};
        for (int i = 0; i < 5; ++i)
            fields[i]->setText(m_kept[i]);
    }
    bodyChanged();
}

QCoro::Task<void> AddVariantDialog::save()
{
    QJsonArray options;
    for (const auto& [id, value] : m_choices) {
        // A choice whose attribute is no longer offered has no box and is left out.
        if (!value.isEmpty() && valueBox(id))
            options.append(QJsonObject{{QStringLiteral("attribute_id"), id}, {QStringLiteral("value"), value}});
    }
    // This return also protects the field pointers used below: while no form is shown m_boxes is
    // empty, so no option is collected and the null m_sell is not reached.
    if (options.isEmpty()) {
        setError(StockTexts::chooseOneAttribute);
        co_return;
    }
    setBusy(true);
    setError({});
    QJsonObject body{{QStringLiteral("options"), options}};
    if (const auto price = parseOptionalAmount(m_sell->text()))
        body.insert(QStringLiteral("sell_price"), *price);
    if (const auto stock = parseOptionalAmount(m_stock->text()))
        body.insert(QStringLiteral("initial_stock"), *stock);
    if (const auto buy = parseOptionalAmount(m_buy->text()))
        body.insert(QStringLiteral("buy_price"), *buy);
    if (const QString sku = m_sku->text().trimmed(); !sku.isEmpty())
        body.insert(QStringLiteral("sku"), sku);
    if (const QString barcode = m_barcode->text().trimmed(); !barcode.isEmpty())
        body.insert(QStringLiteral("barcode"), barcode);
    // The dialog can be destroyed while the request is pending, so every path after the co_await
    // checks self before it touches a member.
    QPointer<AddVariantDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        co_await client->post(variantsPath(m_product.id), body);
        if (!self)
            co_return;
        setBusy(false);
        accept();
        co_return;
    } catch (...) {
        const auto error = std::current_exception();
        if (!self)
            co_return;
        setError(serverMessageOr(error, StockTexts::addFailed));
    }
    if (self)
        setBusy(false);
}

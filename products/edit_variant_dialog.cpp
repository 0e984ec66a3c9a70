/*
 * Fills a form from a stored variant and sends the edited values as a PATCH. The constructor
 * remembers the text each amount field shows at first, and requestBody() compares against it to
 * tell an untouched amount from an edited one. save() takes the body before it suspends, then
 * closes the dialog on success or shows the failure and leaves it open. The dialog may be
 * destroyed during the request, so its members are used after the wait only once a guard has been
 * checked.
 */
#include "products/edit_variant_dialog.h"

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

QString storedAmountText(const std::optional<double>& value)
{
    if (!value)
        return {};
    const std::optional<Decimal> exact = Decimal::fromDouble(*value);
    // A double that Decimal cannot take is shown ungrouped with up to 15 significant digits.
    if (!exact)
        return QString::number(*value, 'g', 15);
    const QString whole = groupedNumberFormat().format(Decimal::fromInteger(exact->wholePart()));
    if (exact->isWhole())
        return whole;
    QString fraction = exact->toString().section(u'.', 1);
    // A whole part of zero carries no sign, so -0.5 would read "0.5" without this. For 12500.5 the
    // sign is empty and the parts join as "12,500", "." and "5".
    const QString sign = exact->isNegative() && exact->wholePart() == 0 ? QStringLiteral("-") : QString();
    return sign + whole + u'.' + fraction;
}

QJsonValue editedAmount(const QString& text, const QString& shownAtFirst, const std::optional<double>& stored)
{
    // Comparing texts rather than numbers lets an untouched field return the stored double itself,
    // including digits its text may not show.
    if (text == shownAtFirst)
        return stored ? QJsonValue(*stored) : QJsonValue(QJsonValue::Null);
    // When no number comes out of the text, null is sent in place of the stored amount.
    const std::optional<double> typed = parseOptionalAmount(text);
    return typed ? QJsonValue(*typed) : QJsonValue(QJsonValue::Null);
}

EditVariantDialog::EditVariantDialog(AppContainer& container, QString productId, VariantRecord variant, QWidget* parent)
    : VariantDialogFrame(container, StockTexts::editVariantTitle, StockTexts::save, parent)
    , m_productId(std::move(productId))
    , m_variant(std::move(variant))
{
    QWidget* host = body()->parentWidget();
    m_title = makeLineEdit(StockTexts::title);
    m_title->setText(m_variant.title);
    body()->addWidget(new CaptionedField(StockTexts::title, m_title, {}, host));
    // The two amounts keep their decimals: a stored 12,500.5 shows as such
    // and goes back unchanged unless it is edited.
    m_sellShown = storedAmountText(m_variant.sellPrice);
    m_sell = makeLineEdit(StockTexts::sellPrice);
    // Qt mirrors AlignRight in a right-to-left widget, so the left-to-right direction is what
    // holds the amount at the right edge.
    m_sell->setLayoutDirection(Qt::LeftToRight);
    m_sell->setAlignment(Qt::AlignRight);
    // The formatter is attached before the text is set, so the field may end up with a text other
    // than m_sellShown; the end of the constructor reads it back for that reason.
    DecimalAmountInputFormatter::attach(m_sell);
    m_sell->setText(m_sellShown);
    body()->addWidget(new CaptionedField(StockTexts::sellPrice, m_sell, StockTexts::samePriceHint, host));
    m_minShown = storedAmountText(m_variant.minStock);
    m_min = makeLineEdit(StockTexts::minStock);
    m_min->setLayoutDirection(Qt::LeftToRight);
    m_min->setAlignment(Qt::AlignRight);
    DecimalAmountInputFormatter::attach(m_min);
    m_min->setText(m_minShown);
    body()->addWidget(new CaptionedField(StockTexts::minStock, m_min, StockTexts::optional, host));
    m_sku = makeLineEdit(StockTexts::sku);
    // An absent SKU and an empty one look the same in the field, and requestBody() sends "" for
    // both.
    m_sku->setText(m_variant.sku.value_or(QString()));
    body()->addWidget(new CaptionedField(StockTexts::sku, m_sku, {}, host));
    m_barcode = makeLineEdit(StockTexts::barcode);
    m_barcode->setText(m_variant.barcode.value_or(QString()));
    body()->addWidget(new CaptionedField(StockTexts::barcode, m_barcode, {}, host));

    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* label = new QLabel(StockTexts::active, host);
    Theme::setLook(label, QStringLiteral("strong"));
    texts->addWidget(label);
    texts->addWidget(variantNote(StockTexts::activeNote, QStringLiteral("note"), host));
    row->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch(host);
    // A button that is not checkable ignores setChecked(), so this has to come first.
    toggle->setCheckable(true);
    toggle->setChecked(m_variant.isActive());
    toggle->setAccessibleName(StockTexts::active);
    toggle->setAccessibleDescription(StockTexts::activeNote);
    label->setBuddy(toggle);
    m_active = toggle;
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    body()->addLayout(row);
    // Texts that a stored value could not show (none expected) still compare equal.
    m_sellShown = m_sell->text();
    // If the field had altered the text on entry, the earlier copy would differ from it and an
    // untouched amount would count as edited.
    m_minShown = m_min->text();
}

QJsonObject EditVariantDialog::requestBody() const
{
    // Blank texts are sent as "", whereas blank amounts are sent as null. All six keys are sent on
    // every save, changed or not.
    return {{QStringLiteral("title"), m_title->text().trimmed()},
            {QStringLiteral("sell_price"), editedAmount(m_sell->text(), m_sellShown, m_variant.sellPrice)},
            {QStringLiteral("min_stock"), editedAmount(m_min->text(), m_minShown, m_variant.minStock)},
            {QStringLiteral("sku"), m_sku->text().trimmed()},
            {QStringLiteral("barcode"), m_barcode->text().trimmed()},
            {QStringLiteral("status"), m_active->isChecked() ? QStringLiteral("active") : QStringLiteral("inactive")}};
}

QCoro::Task<void> EditVariantDialog::save()
{
    setBusy(true);
    setError({});
    const QJsonObject body = requestBody();
    // Tracks whether the dialog still exists, since `this` may dangle once the request has been
    // awaited.
    QPointer<EditVariantDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        co_await client->patch(variantsPath(m_productId) + u'/' + recordPathSegment(m_variant.id), body);
        if (!self)
            co_return;
        setBusy(false);
        accept();
        co_return;
    } catch (...) {
        // The exception is captured first, then the guard is tested before the error line is
        // touched.
        const auto error = std::current_exception();
        if (!self)
            co_return;
        setError(serverMessageOr(error, StockTexts::editFailed));
    }
    // Only a failed request gets this far; the form becomes usable again with the entered values
    // in place.
    if (self)
        setBusy(false);
}

/*
 * Lets the user pick attribute values as chips, previews the resulting combinations and posts the
 * choice to the server, which creates the variants. The chosen values in m_selections are the
 * single source of truth: a chip or an all/none button changes them, and refresh then derives the
 * chip states, button labels, action label and preview from them. The attributes provider drives
 * render, which rebuilds the body for loading, failure, no attributes or the full form. Choices
 * and typed amounts live outside the widgets, so they survive a rebuild. Saving checks the choice
 * locally, sends it, and closes the dialog on success or shows the error and stays open.
 */
#include "products/variant_generator_dialog.h"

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

CombinationPreview::CombinationPreview(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("combinationCount"));
    Theme::setLook(m_count, QStringLiteral("accent"));
    layout->addWidget(m_count);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("combinationList"));
    m_list->setUniformItemSizes(true);
    m_list->setFixedHeight(130);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    Theme::setLook(m_list, QStringLiteral("outlinedList"));
    layout->addWidget(m_list);
}

void CombinationPreview::setSelections(const VariantSelections& selections)
{
    const qint64 count = combinationCount(selections);
    // With nothing chosen the whole preview disappears instead of showing a zero.
    setVisible(count > 0);
    m_count->setText(QString::number(count) + StockTexts::variantCount);
    m_list->setAccessibleName(m_count->text());
    const QStringList titles = combinationTitles(selections, kPreviewRows);
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_list->addItems(titles);
    // The extra row accounts for the titles cut by the limit: 600 combinations list 500 titles and
    // a last row that says 100 more.
    if (count > titles.size())
        m_list->addItem(QStringLiteral("… و %1 ترکیب دیگر").arg(count - titles.size()));
    m_list->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- generator

VariantGeneratorDialog::VariantGeneratorDialog(AppContainer& container, ProductRecord product, QWidget* parent)
    : VariantDialogFrame(container, StockTexts::generateTitle, generateActionLabel(0), parent)
    , m_product(std::move(product))
{
    // The constructor adds no body widgets itself; they come from render, which runs with the
    // notifier's state.
    followProvider<AttributesNotifier>(m_container, attributesProvider, this,
                                       [this](AttributesNotifier& notifier) { render(notifier.state()); });
}

// Returns a pointer into m_selections, or null for an unknown attribute. Appending to the list can
// move its entries, so don't keep the pointer across an append.
AttributeSelection* VariantGeneratorDialog::selection(const QString& attributeId)
{
    for (AttributeSelection& s : m_selections) {
        if (s.attributeId == attributeId)
            return &s;
    }
    return nullptr;
}

void VariantGeneratorDialog::render(const AsyncValue<QList<AttributeRecord>>& state)
{
    // The typed texts must be read before clearBody takes the fields away. When the previous state
    // was loading or an error there are no fields, and the texts saved earlier stay as they are.
    if (m_sell) {
        m_sellText = m_sell->text();
        m_minText = m_min->text();
    }
    clearBody();
    // The pointers are reset because the early returns below build no form; save, refresh and the
    // next render test them for null.
    m_sell = m_min = nullptr;
    m_stockNote = nullptr;
    m_preview = nullptr;
    m_hint = nullptr;
    // While this list is empty, refresh has no chips to update and toggleAll changes nothing.
    m_offered.clear();
    QWidget* host = body()->parentWidget();
    if (state.isLoading()) {
        body()->addWidget(variantLoadingBlock(host));
        refresh();
        return;
    }
    if (state.hasError()) {
        auto* error = variantNote(serverMessageOr(state.exception(), StockTexts::attributesFailed), QStringLiteral("errorNote"), host);
        body()->addWidget(error);
        refresh();
        return;
    }
    m_offered = offeredAttributes(*state.value());
    if (m_offered.isEmpty()) {
        m_hint = makeNoAttributesHint(this);
        body()->addWidget(m_hint);
        refresh();
        return;
    }
    body()->addWidget(variantNote(StockTexts::generateNote, QStringLiteral("note"), host));
    QWidget* firstChip = nullptr;
    for (const AttributeRecord& attribute : m_offered) {
        // A newly offered attribute gets an empty entry at the end, which fixes its place in the
        // combination order. A known one keeps its choices except for values no longer offered:
        // with S and M chosen and only M and L offered now, M remains.
        if (!selection(attribute.id))
            m_selections.append({attribute.id, attribute.name, {}});
        else
            selection(attribute.id)->values.removeIf([&](const QString& v) { return !attribute.values.contains(v); });
        auto* row = new QHBoxLayout;
        auto* name = new QLabel(attribute.name, host);
        name->setTextFormat(Qt::PlainText);
        Theme::setLook(name, QStringLiteral("strong"));
        row->addWidget(name);
        row->addStretch();
        auto* all = new QPushButton(host);
        all->setObjectName(QStringLiteral("all:") + attribute.id);
        all->setProperty("variant", QStringLiteral("text"));
        // Push buttons in a dialog are auto-default otherwise, and Enter in an amount field could
        // then press one of them.
        all->setAutoDefault(false);
        // The handlers outlive this loop and the records in m_offered, so they hold their own copy
        // of the id.
        const QString id = attribute.id;
        connect(all, &QPushButton::clicked, this, [this, id] { toggleAll(id); });
        row->addWidget(all);
        body()->addLayout(row);
        auto* chips = new QWidget(host);
        auto* flow = new FlowLayout(chips, 6, 6);
        for (const QString& value : attribute.values) {
            auto* chip = new QPushButton(value, chips);
            // The object name is the lookup key for chip(), just as the "all:" name is for
            // allButton(). A change to either format has to be made in both places.
            chip->setObjectName(QStringLiteral("chip:") + attribute.id + u':' + value);
            chip->setCheckable(true);
            chip->setAutoDefault(false);
            chip->setAccessibleName(attribute.name + u' ' + value);
            chip->setCursor(Qt::PointingHandCursor);
            Theme::setLook(chip, QStringLiteral("choiceChip"));
            connect(chip, &QPushButton::toggled, this, [this, id, value](bool on) { setChosen(id, value, on); });
            flow->addWidget(chip);
            if (!firstChip)
                firstChip = chip;
        }
        body()->addWidget(chips);
    }
    auto* divider = new QFrame(host);
    divider->setFrameShape(QFrame::HLine);
    Theme::setLook(divider, QStringLiteral("divider"));
    body()->addWidget(divider);
    m_preview = new CombinationPreview(host);
    body()->addWidget(m_preview);
    m_sell = makeAmountField(StockTexts::variantsSellPrice);
    // Puts back what was typed before the rebuild.
    m_sell->setText(m_sellText);
    body()->addWidget(new CaptionedField(StockTexts::variantsSellPrice, m_sell, StockTexts::samePriceHint, host));
    m_min = makeAmountField(StockTexts::minStock);
    m_min->setText(m_minText);
    body()->addWidget(new CaptionedField(StockTexts::minStock, m_min, StockTexts::optional, host));
    // The note is for a product that holds stock of its own and has no variants yet; an unknown
    // stock counts as 0 and shows no note.
    if (m_product.currentStock.value_or(0) > 0 && !m_product.hasVariants) {
        m_stockNote = variantNote(StockTexts::stockNote, QStringLiteral("warningNote"), host);
        body()->addWidget(m_stockNote);
    }
    refresh();
    // Focus is moved only in a visible dialog, so a render before it is shown leaves the focus
    // alone.
    if (firstChip && isVisible())
        firstChip->setFocus();
}

// Brings the widgets in line with m_selections and can be called in any state, since missing
// buttons and a missing preview are skipped. It must run after each change to the choices.
void VariantGeneratorDialog::refresh()
{
    setActionLabel(generateActionLabel(combinationCount(m_selections)));
    for (const AttributeRecord& attribute : m_offered) {
        const AttributeSelection* s = selection(attribute.id);
        // Comparing sizes is enough because render drops values that aren't offered and the other
        // methods add a value only when it is absent.
        const bool every = s && s->values.size() == attribute.values.size();
        if (QPushButton* all = allButton(attribute.id)) {
            all->setText(every ? StockTexts::selectNone : StockTexts::selectAll);
            all->setAccessibleName(all->text() + u' ' + attribute.name);
        }
        for (const QString& value : attribute.values) {
            if (QPushButton* c = chip(attribute.id, value)) {
                // Without the blocker, setChecked would emit toggled, which calls setChosen and
                // from there refresh again.
                const QSignalBlocker blocker(c);
                c->setChecked(s && s->values.contains(value));
            }
        }
    }
    if (m_preview)
        m_preview->setSelections(m_selections);
    bodyChanged();
}

// Searches the dialog's children by object name; the result is null when the attribute has no
// button at present.
QPushButton* VariantGeneratorDialog::allButton(const QString& attributeId) const
{
    return findChild<QPushButton*>(QStringLiteral("all:") + attributeId);
}

QPushButton* VariantGeneratorDialog::chip(const QString& attributeId, const QString& value) const
{
    return findChild<QPushButton*>(QStringLiteral("chip:") + attributeId + u':' + value);
}

// Values keep the order of choosing, which the titles and the request follow. Dropping S from S, M
// and choosing it again gives M, S. Repeating a choice changes nothing, and an unknown attribute
// is ignored.
void VariantGeneratorDialog::setChosen(const QString& attributeId, const QString& value, bool chosen)
{
    AttributeSelection* s = selection(attributeId);
    if (!s)
        return;
    if (chosen && !s->values.contains(value))
        s->values.append(value);
    else if (!chosen)
        s->values.removeAll(value);
    setError({});
    refresh();
}

void VariantGeneratorDialog::toggleAll(const QString& attributeId)
{
    AttributeSelection* s = selection(attributeId);
    if (!s)
        return;
    for (const AttributeRecord& attribute : m_offered) {
        if (attribute.id != attributeId)
            continue;
        // A full set is emptied; a partial one is filled up behind the values already chosen. With
        // S, M, L offered and L chosen, the result is L, S, M.
        if (s->values.size() == attribute.values.size()) {
            s->values.clear();
        } else {
            for (const QString& value : attribute.values) {
                if (!s->values.contains(value))
                    s->values.append(value);
            }
        }
    }
    setError({});
    refresh();
}

QCoro::Task<void> VariantGeneratorDialog::save()
{
    // An invalid choice ends here, before the dialog becomes busy and before any request.
    if (const auto error = generationChoiceError(m_selections)) {
        setError(*error);
        co_return;
    }
    setBusy(true);
    setError({});
    QJsonObject body{{QStringLiteral("attributes"), generationAttributes(m_selections)}};
    // The two amount fields are created and reset together, so one test covers both. An amount
    // that yields no value leaves its key out of the body.
    if (m_sell) {
        if (const auto price = parseOptionalAmount(m_sell->text()))
            body.insert(QStringLiteral("sell_price"), *price);
        if (const auto minimum = parseOptionalAmount(m_min->text()))
            body.insert(QStringLiteral("min_stock"), *minimum);
    }
    // The dialog can be destroyed while the request is pending, so after the await no member may
    // be touched until this pointer has been tested.
    QPointer<VariantGeneratorDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        const ApiResponse response = co_await client->post(variantsPath(m_product.id) + QStringLiteral("/generate"), body);
        if (!self)
            co_return;
        // A reply without a numeric created_count counts as 0: it gives the "none created"
        // message, and the dialog still closes as accepted.
        int created = 0;
        if (response.body.isObject() && response.body.toObject().value(QLatin1String("data")).isObject())
            created = response.body.toObject().value(QLatin1String("data")).toObject()
                          .value(QLatin1String("created_count")).toInt(0);
        // The message goes to the parent when there is one, because this dialog is about to close.
        showSnackText(parentWidget() ? parentWidget() : this,
                      created == 0 ? StockTexts::noneCreated : QString::number(created) + StockTexts::createdSuffix);
        setBusy(false);
        accept();
        co_return;
    } catch (...) {
        const auto error = std::current_exception();
        if (!self)
            co_return;
        setError(serverMessageOr(error, StockTexts::generateFailed));
    }
    // Only the failure path gets here, as success has already returned; the buttons come back so
    // the user can try again.
    if (self)
        setBusy(false);
}

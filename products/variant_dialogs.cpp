/*
 * Runs the product variant dialogs: generating combinations, adding one variant, editing one and
 * recording a quick purchase. Each fills the scrollable body of a shared frame, and the frame's
 * action button starts that dialog's save() as a detached coroutine. A save checks or collects the
 * input, sets the busy state, sends one request, and then either closes the dialog or shows the
 * error and releases the buttons. The generate and add dialogs rebuild their body whenever the
 * attributes provider reports a state, so choices and typed texts are kept in members outside the
 * widgets.
 */
#include "products/variant_dialogs.h"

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
#include "widgets/common/progress_ring.h"
#include "widgets/input/amount_input_formatter.h"
#include "widgets/input/decimal_amount_input_formatter.h"
#include "widgets/theme/theme.h"
#include "resources/resource_operations.h"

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

namespace {

// A small note; `look` is "note", "errorNote" or "warningNote".
QLabel* mutedNote(const QString& text, const QString& look, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    // Error notes can carry server text; plain format keeps anything that looks like markup from
    // being rendered.
    note->setTextFormat(Qt::PlainText);
    Theme::setLook(note, look);
    return note;
}

QWidget* spinnerBlock(QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->addWidget(new ProgressRing(32, block), 0, Qt::AlignCenter);
    return block;
}

} // namespace

// ---------------------------------------------------------------- frame

VariantDialogFrame::VariantDialogFrame(AppContainer& container, const QString& title, const QString& actionLabel,
                                       QWidget* parent)
    : QDialog(parent), m_container(container)
{
    setObjectName(QStringLiteral("variantDialog"));
    setWindowTitle(title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    outer->addWidget(m_title);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    m_content = content;
    // The content is 460 wide and the scroll area at least 480, which leaves 20 for the vertical
    // scroll bar. The horizontal bar is off, so wider content would be cut.
    content->setFixedWidth(460);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The body gets a host widget of its own, so clearBody() can empty it while the error line
    // below stays. Dialogs reach this host as body()->parentWidget() and use it as parent for
    // their fields.
    auto* bodyHost = new QWidget(content);
    m_body = new QVBoxLayout(bodyHost);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    column->addWidget(bodyHost);
    m_error = makeErrorLine(content);
    column->addWidget(m_error);
    column->addStretch();
    scroll->setWidget(content);
    scroll->setMinimumWidth(480);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(StockTexts::cancel, this);
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_cancel->setAutoDefault(false);
    m_action = makeBusyButton(actionLabel, this);
    m_action->setObjectName(QStringLiteral("variantDialogAction"));
    // Without this, Enter in any text field could press the button, since push buttons in a
    // QDialog are auto-default. A dialog that wants Enter to save connects it itself, as the
    // purchase dialog does.
    m_action->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_action);
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The busy check keeps a second click from sending the same request twice. save() suspends at
    // its request, so the click handler returns while the request still runs.
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            runDetached(save(), "[VariantDialogFrame] save");
    });
    resize(530, 600);
}

QString VariantDialogFrame::errorText() const
{
    return m_error->text();
}

// A save must pair setBusy(true) with setBusy(false) on each way out where the dialog still
// exists, or the Cancel button stays disabled and the action is refused.
void VariantDialogFrame::setBusy(bool busy)
{
    m_busy = busy;
    setButtonBusy(m_action, busy);
    m_cancel->setEnabled(!busy);
}

void VariantDialogFrame::setError(const QString& error)
{
    setErrorLine(m_error, error);
}

void VariantDialogFrame::setActionLabel(const QString& label)
{
    m_action->setLabel(label);
    // The accessible name is set along with the label, so a screen reader hears the current text,
    // such as a changed combination count.
    m_action->setAccessibleName(label);
}

void VariantDialogFrame::bodyChanged()
{
    // Waits for the next turn of the event loop, when the widgets just added or removed have
    // settled. With this as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, &VariantDialogFrame::fitBody);
}

// Measures the content at its fixed width, because wrapped text needs more height the narrower it
// is, and a plain size hint would not tell. The result becomes the minimum height, so a long body
// scrolls instead of being squeezed.
void VariantDialogFrame::fitBody()
{
    QLayout* layout = m_content->layout();
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(m_content->width())
                                                   : layout->totalSizeHint().height();
    m_content->setMinimumHeight(height);
}

void VariantDialogFrame::clearBody()
{
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so a widget whose own signal is still being
            // handled is not destroyed under it. Hiding it now keeps it from showing beside its
            // replacement until then.
            widget->hide();
            widget->deleteLater();
        }
        else if (QLayout* layout = item->layout())
            delete layout;
        delete item;
    }
}

void VariantDialogFrame::openAttributes()
{
    // reject() may lead to the dialog's destruction, so the callback is taken out first and
    // nothing of the dialog is used afterwards. With no callback set, the dialog just closes.
    std::function<void()> open = m_openAttributes;
    reject();
    if (open)
        open();
}

QWidget* makeNoAttributesHint(VariantDialogFrame* dialog)
{
    // Has no parent until the caller adds it to a layout, which then owns it through the layout's
    // widget.
    auto* hint = new QWidget;
    hint->setObjectName(QStringLiteral("noAttributesHint"));
    auto* layout = new QVBoxLayout(hint);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(12);
    auto* text = new QLabel(StockTexts::noAttributesHint, hint);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    Theme::setLook(text, QStringLiteral("muted"));
    layout->addWidget(text);
    auto* button = new QPushButton(catalogIcon(CatalogIcon::Attributes), StockTexts::manageAttributes, hint);
    button->setObjectName(QStringLiteral("manageAttributesButton"));
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setAutoDefault(false);
    layout->addWidget(button, 0, Qt::AlignCenter);
    // The click handler holds a guarded pointer, so it does nothing once the dialog is gone. The
    // hint as context ends the connection together with the hint.
    QPointer<VariantDialogFrame> frame(dialog);
    QObject::connect(button, &QPushButton::clicked, hint, [frame] {
        if (frame)
            frame->openAttributes();
    });
    return hint;
}

QLineEdit* makeAmountField(const QString& name)
{
    QLineEdit* edit = makeLineEdit(name);
    // Numbers read left to right even in a right-to-left interface. It also makes AlignRight mean
    // the right edge, since Qt mirrors that flag in right-to-left widgets.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignRight);
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    AmountInputFormatter::attach(edit);
    return edit;
}

// ---------------------------------------------------------------- preview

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
    // Lets the view measure one row and reuse its size for the rest; rows must therefore stay
    // equally high.
    m_list->setUniformItemSizes(true);
    m_list->setFixedHeight(130);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    Theme::setLook(m_list, QStringLiteral("outlinedList"));
    layout->addWidget(m_list);
}

// Shows the full number of combinations but lists titles only up to kPreviewRows, since the number
// multiplies with each attribute. If 200 combinations gave 50 titles, one more row would say that
// 150 others follow. With no combination the whole preview is hidden.
void CombinationPreview::setSelections(const VariantSelections& selections)
{
    const qint64 count = combinationCount(selections);
    setVisible(count > 0);
    m_count->setText(QString::number(count) + StockTexts::variantCount);
    m_list->setAccessibleName(m_count->text());
    const QStringList titles = combinationTitles(selections, kPreviewRows);
    // Painting is held back while the rows are replaced, so the list does not flicker through an
    // empty state.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_list->addItems(titles);
    if (count > titles.size())
        m_list->addItem(QStringLiteral("… و %1 ترکیب دیگر").arg(count - titles.size()));
    m_list->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- generator

VariantGeneratorDialog::VariantGeneratorDialog(AppContainer& container, ProductRecord product, QWidget* parent)
    : VariantDialogFrame(container, StockTexts::generateTitle, generateActionLabel(0), parent)
    , m_product(std::move(product))
{
    // render() may run many times in the life of the dialog, once for each state the provider
    // hands over, so it must be able to start from any earlier body.
    followProvider<AttributesNotifier>(m_container, attributesProvider, this,
                                       [this](AttributesNotifier& notifier) { render(notifier.state()); });
}

// The pointer leads into m_selections and holds only until that list next grows. It is null for an
// attribute that render() has not entered yet.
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
    // Typed amounts are saved before their fields go. After "5,000" is typed, a loading state
    // stores it and sets m_sell to null; the next state skips this block, so the text is still
    // there to be put into the new field.
    if (m_sell) {
        m_sellText = m_sell->text();
        m_minText = m_min->text();
    }
    clearBody();
    // These point to widgets that are about to be deleted. refresh() and save() take null to mean
    // that the part is not on screen.
    m_sell = m_min = nullptr;
    m_stockNote = nullptr;
    m_preview = nullptr;
    m_hint = nullptr;
    // An empty list gives refresh() no chips to visit in the loading and error states. The choices
    // in m_selections are left alone and survive a reload.
    m_offered.clear();
    QWidget* host = body()->parentWidget();
    if (state.isLoading()) {
        body()->addWidget(spinnerBlock(host));
        refresh();
        return;
    }
    if (state.hasError()) {
        auto* error = mutedNote(serverMessageOr(state.exception(), StockTexts::attributesFailed), QStringLiteral("errorNote"), host);
        body()->addWidget(error);
        refresh();
        return;
    }
    // value() may be dereferenced here only because the loading and error states have returned
    // above.
    m_offered = offeredAttributes(*state.value());
    if (m_offered.isEmpty()) {
        m_hint = makeNoAttributesHint(this);
        body()->addWidget(m_hint);
        refresh();
        return;
    }
    body()->addWidget(mutedNote(StockTexts::generateNote, QStringLiteral("note"), host));
    QWidget* firstChip = nullptr;
    for (const AttributeRecord& attribute : m_offered) {
        // A new attribute starts with nothing chosen. A known one keeps its choices except values
        // it no longer has: with red and blue chosen and red and green now offered, only red
        // stays.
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
        all->setAutoDefault(false);
        // The handler needs its own copy of the id, because attribute refers into m_offered, which
        // the next render replaces.
        const QString id = attribute.id;
        connect(all, &QPushButton::clicked, this, [this, id] { toggleAll(id); });
        row->addWidget(all);
        body()->addLayout(row);
        auto* chips = new QWidget(host);
        auto* flow = new FlowLayout(chips, 6, 6);
        for (const QString& value : attribute.values) {
            auto* chip = new QPushButton(value, chips);
            // The attribute id is part of the name because two attributes may have a value with
            // the same text. chip() builds the same name, so the two must change together.
            chip->setObjectName(QStringLiteral("chip:") + attribute.id + u':' + value);
            chip->setCheckable(true);
            chip->setAutoDefault(false);
            chip->setAccessibleName(attribute.name + u' ' + value);
            chip->setCursor(Qt::PointingHandCursor);
            Theme::setLook(chip, QStringLiteral("choiceChip"));
            // toggled also fires when code sets the state, not only on a click; refresh() blocks
            // the signal for that reason.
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
    m_sell->setText(m_sellText);
    body()->addWidget(new CaptionedField(StockTexts::variantsSellPrice, m_sell, StockTexts::samePriceHint, host));
    m_min = makeAmountField(StockTexts::minStock);
    m_min->setText(m_minText);
    body()->addWidget(new CaptionedField(StockTexts::minStock, m_min, StockTexts::optional, host));
    // The warning is for a product that holds stock itself and has no variants yet. An unknown
    // stock counts as 0 and gives no warning.
    if (m_product.currentStock.value_or(0) > 0 && !m_product.hasVariants) {
        m_stockNote = mutedNote(StockTexts::stockNote, QStringLiteral("warningNote"), host);
        body()->addWidget(m_stockNote);
    }
    refresh();
    // Focus moves only if the dialog is already on screen, for example when the chips replace the
    // loading ring.
    if (firstChip && isVisible())
        firstChip->setFocus();
}

// Brings the action label, the select-all buttons, the chips and the preview in line with
// m_selections. Every change of the choices ends here, and so does each branch of render(), so it
// must cope with a body that has none of these widgets.
void VariantGeneratorDialog::refresh()
{
    setActionLabel(generateActionLabel(combinationCount(m_selections)));
    for (const AttributeRecord& attribute : m_offered) {
        const AttributeSelection* s = selection(attribute.id);
        // Comparing sizes is enough, because render() drops values that are no longer offered and
        // setChosen() adds none twice. With 3 of 3 chosen the button offers to select none, with 2
        // of 3 to select all.
        const bool every = s && s->values.size() == attribute.values.size();
        if (QPushButton* all = allButton(attribute.id)) {
            all->setText(every ? StockTexts::selectNone : StockTexts::selectAll);
            all->setAccessibleName(all->text() + u' ' + attribute.name);
        }
        for (const QString& value : attribute.values) {
            if (QPushButton* c = chip(attribute.id, value)) {
                // Without the blocker, setChecked() would emit toggled, which calls setChosen()
                // and from there this method again.
                const QSignalBlocker blocker(c);
                c->setChecked(s && s->values.contains(value));
            }
        }
    }
    if (m_preview)
        m_preview->setSelections(m_selections);
    // The preview may have appeared or vanished, which changes the height the body needs.
    bodyChanged();
}

QPushButton* VariantGeneratorDialog::allButton(const QString& attributeId) const
{
    return findChild<QPushButton*>(QStringLiteral("all:") + attributeId);
}

QPushButton* VariantGeneratorDialog::chip(const QString& attributeId, const QString& value) const
{
    return findChild<QPushButton*>(QStringLiteral("chip:") + attributeId + u':' + value);
}

// Values are kept in the order they were picked, not in the attribute's order. Choosing one twice
// adds nothing, and an unknown attribute is ignored. The old error is cleared, as it may no longer
// fit the new choice.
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

// Clears the attribute if all its values are chosen, else adds the missing ones after those
// already there. With blue chosen out of red, blue and green, the result is blue, red, green; the
// next click empties it.
void VariantGeneratorDialog::toggleAll(const QString& attributeId)
{
    AttributeSelection* s = selection(attributeId);
    if (!s)
        return;
    for (const AttributeRecord& attribute : m_offered) {
        if (attribute.id != attributeId)
            continue;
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
    // Checked before the busy state is set, so this way out has nothing to undo.
    if (const auto error = generationChoiceError(m_selections)) {
        setError(*error);
        co_return;
    }
    setBusy(true);
    setError({});
    QJsonObject body{{QStringLiteral("attributes"), generationAttributes(m_selections)}};
    // The choices outlive a reload but the amount fields do not, so the fields can be missing
    // here. m_min is made in the same pass as m_sell and needs no check of its own. An amount that
    // does not parse leaves its key out of the body.
    if (m_sell) {
        if (const auto price = parseOptionalAmount(m_sell->text()))
            body.insert(QStringLiteral("sell_price"), *price);
        if (const auto minimum = parseOptionalAmount(m_min->text()))
            body.insert(QStringLiteral("min_stock"), *minimum);
    }
    // The dialog can be destroyed while the request is under way. After co_await, self must be
    // tested before any member is touched, on success and on failure alike.
    QPointer<VariantGeneratorDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        const ApiResponse response = co_await client->post(variantsPath(m_product.id) + QStringLiteral("/generate"), body);
        if (!self)
            co_return;
        // Stays 0 unless the reply is an object with a data object and a numeric created_count, so
        // a reply of another shape is reported as nothing created.
        int created = 0;
        if (response.body.isObject() && response.body.toObject().value(QLatin1String("data")).isObject())
            created = response.body.toObject().value(QLatin1String("data")).toObject()
                          .value(QLatin1String("created_count")).toInt(0);
        // The message goes to the parent where there is one, because this dialog closes right
        // after.
        showSnackText(parentWidget() ? parentWidget() : this,
                      created == 0 ? StockTexts::noneCreated : QString::number(created) + StockTexts::createdSuffix);
        setBusy(false);
        // Comes last, as closing may end the dialog's life; the coroutine returns without touching
        // it again.
        accept();
        co_return;
    } catch (...) {
        const auto error = std::current_exception();
        if (!self)
            co_return;
        setError(serverMessageOr(error, StockTexts::generateFailed));
    }
    // Reached only after a failure. The buttons work again and the choices and amounts are still
    // in place for another try.
    if (self)
        setBusy(false);
}

// ---------------------------------------------------------------- add

AddVariantDialog::AddVariantDialog(AppContainer& container, ProductRecord product, QWidget* parent)
    : VariantDialogFrame(container, StockTexts::addVariantTitle, StockTexts::save, parent), m_product(std::move(product))
{
    followProvider<AttributesNotifier>(m_container, attributesProvider, this,
                                       [this](AttributesNotifier& notifier) { render(notifier.state()); });
}

// Null means the attribute has no box on screen now; save() uses that to pass over choices that
// cannot be seen.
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
    // The five texts are saved in the order in which the fields list below puts them back. While
    // loading m_sell is null, so the texts of the last complete form are kept.
    if (m_sell)
        m_kept = {m_sell->text(), m_stock->text(), m_buy->text(), m_sku->text(), m_barcode->text()};
    clearBody();
    m_boxes.clear();
    m_sell = m_stock = m_buy = m_sku = m_barcode = nullptr;
    m_hint = nullptr;
    QWidget* host = body()->parentWidget();
    if (state.isLoading()) {
        body()->addWidget(spinnerBlock(host));
        return;
    }
    if (state.hasError()) {
        body()->addWidget(mutedNote(serverMessageOr(state.exception(), StockTexts::attributesFailed), QStringLiteral("errorNote"), host));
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
        // The first entry carries an empty string as data, which save() reads as no choice for
        // this attribute.
        box->addItem(StockTexts::noValue, QString());
        for (const QString& value : attribute.values)
            box->addItem(value, value);
        QString current;
        for (const auto& [id, value] : m_choices) {
            if (id == attribute.id)
                current = value;
        }
        // findData() gives -1 for a value that is not in the box; qMax turns that into 0, the
        // entry for no value.
        box->setCurrentIndex(qMax(0, box->findData(current)));
        const QString id = attribute.id;
        // activated fires only for a pick by the user, so the setCurrentIndex() above does not
        // write to m_choices. The box can be captured as a plain pointer because it is itself the
        // sender.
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
    // Before the form has been shown once, m_kept is empty and the new fields stay blank.
    if (m_kept.size() == 5) {
        const QList<QLineEdit*> fields{m_sell, m_stock, m_buy, m_sku, m_barcode};
        for (int i = 0; i < 5; ++i)
            fields[i]->setText(m_kept[i]);
    }
    bodyChanged();
}

QCoro::Task<void> AddVariantDialog::save()
{
    // The options come from m_choices, not from the boxes. An entry counts if its value is not
    // empty and its attribute has a box now.
    QJsonArray options;
    for (const auto& [id, value] : m_choices) {
        if (!value.isEmpty() && valueBox(id))
            options.append(QJsonObject{{QStringLiteral("attribute_id"), id}, {QStringLiteral("value"), value}});
    }
    // This return also protects the lines below: without the form there are no boxes, so no option
    // is collected and the null field pointers are never read.
    if (options.isEmpty()) {
        setError(StockTexts::chooseOneAttribute);
        co_return;
    }
    setBusy(true);
    setError({});
    QJsonObject body{{QStringLiteral("options"), options}};
    // Each optional field is sent only if it holds something; a blank one leaves its key out
    // instead of sending null or an empty text.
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
    // Guards the code after the request, where the dialog may be gone; the client is fetched
    // beforehand for the same reason.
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
    // After a failure the dialog stays open with its fields as typed, ready for another try.
    if (self)
        setBusy(false);
}

// ---------------------------------------------------------------- edit

QString storedAmountText(const std::optional<double>& value)
{
    if (!value)
        return {};
    // Goes through Decimal so that the decimals are shown exactly. A double it cannot take is
    // written with up to 15 significant digits and without grouping.
    const std::optional<Decimal> exact = Decimal::fromDouble(*value);
    if (!exact)
        return QString::number(*value, 'g', 15);
    // Only the whole part is grouped; the decimals are added as text. For 12500.5 that is
    // "12,500", a point and "5".
    const QString whole = groupedNumberFormat().format(Decimal::fromInteger(exact->wholePart()));
    if (exact->isWhole())
        return whole;
    QString fraction = exact->toString().section(u'.', 1);
    // A whole part of 0 has no sign of its own, so -0.5 would show as 0.5 without this. For -12.5
    // the whole part already brings the minus.
    const QString sign = exact->isNegative() && exact->wholePart() == 0 ? QStringLiteral("-") : QString();
    return sign + whole + u'.' + fraction;
}

// An untouched field sends back the stored number itself, not one read again from its formatted
// text, so saving another field cannot alter it. A changed text is parsed, and one that gives no
// amount becomes null. shownAtFirst must be the text as the field held it after formatting, or an
// untouched field would look edited.
QJsonValue editedAmount(const QString& text, const QString& shownAtFirst, const std::optional<double>& stored)
{
    if (text == shownAtFirst)
        return stored ? QJsonValue(*stored) : QJsonValue(QJsonValue::Null);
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
    m_sell->setLayoutDirection(Qt::LeftToRight);
    m_sell->setAlignment(Qt::AlignRight);
    // Attached before the text is set, so the stored amount passes through the same formatting as
    // typed input.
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
    texts->addWidget(mutedNote(StockTexts::activeNote, QStringLiteral("note"), host));
    row->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch(host);
    toggle->setCheckable(true);
    toggle->setChecked(m_variant.isActive());
    toggle->setAccessibleName(StockTexts::active);
    toggle->setAccessibleDescription(StockTexts::activeNote);
    // Ties the visible label to the switch as its buddy, since the switch carries no text of its
    // own.
    label->setBuddy(toggle);
    m_active = toggle;
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    body()->addLayout(row);
    // Texts that a stored value could not show (none expected) still compare equal.
    m_sellShown = m_sell->text();
    m_minShown = m_min->text();
}

// All six keys are sent each time, unlike in the add dialog, so a cleared SKU or barcode goes out
// as an empty text and a cleared amount as null.
QJsonObject EditVariantDialog::requestBody() const
{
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
    // Built before the first suspension, while the fields surely exist; the request then works on
    // this copy.
    const QJsonObject body = requestBody();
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
        const auto error = std::current_exception();
        if (!self)
            co_return;
        setError(serverMessageOr(error, StockTexts::editFailed));
    }
    if (self)
        setBusy(false);
}

// ---------------------------------------------------------------- quick purchase

std::optional<QString> purchaseStartUnit(const ProductRecord& product)
{
    // The last used unit wins over the base unit, and an empty key counts as missing. With an
    // empty last key and a base key of "pcs" the dialog starts with "pcs"; with neither there is
    // no unit.
    if (product.lastUnitKey && !product.lastUnitKey->isEmpty())
        return product.lastUnitKey;
    if (product.baseUnitKey && !product.baseUnitKey->isEmpty())
        return product.baseUnitKey;
    return std::nullopt;
}

QJsonObject purchaseBody(double price, double quantity, const ProductRecord& product,
                         const std::optional<QString>& unitKey)
{
    QJsonObject body{{QStringLiteral("new_price"), price}, {QStringLiteral("qty"), quantity}};
    // A unit means something only within a group, so a product without one sends no unit_key even
    // if it has a last or base unit.
    if (product.unitGroup && !product.unitGroup->isEmpty() && unitKey)
        body.insert(QStringLiteral("unit_key"), *unitKey);
    return body;
}

// The order of initialisation matters: the base class reads variant.title before variant is moved
// into its member, and the start unit is taken from m_product because the product parameter has
// been moved from by then.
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
        // The selector keeps no choice of its own, so the picked key is stored here and handed
        // back through setSelection(); otherwise the dropdown would not follow the pick. save()
        // reads m_unitKey, not the selector.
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
    body()->addWidget(mutedNote(StockTexts::purchaseNote, QStringLiteral("note"), host));
    // Enter leads from the quantity to the price and from there to saving. The empty qOverload
    // picks the setFocus slot without arguments.
    connect(m_quantity, &QLineEdit::returnPressed, m_price, qOverload<>(&QWidget::setFocus));
    connect(m_price, &QLineEdit::returnPressed, this, [this] {
        // The same guard as on the action button, since Enter can be pressed again while a request
        // runs.
        if (!isBusy())
            runDetached(save(), "[QuickPurchaseDialog] save");
    });
    // Replaces the frame's default height of 600, as this form is short.
    resize(530, 460);
}

QCoro::Task<void> QuickPurchaseDialog::save()
{
    const std::optional<double> price = parseOptionalAmount(m_price->text());
    const std::optional<double> quantity = parseOptionalAmount(m_quantity->text());
    // Both amounts are required. A price of 0 is accepted, as for goods received free, while a
    // quantity of 0 is refused.
    if (!price || !quantity || *quantity <= 0) {
        setError(StockTexts::purchaseInvalid);
        co_return;
    }
    setBusy(true);
    setError({});
    const QJsonObject body = purchaseBody(*price, *quantity, m_product, m_unitKey);
    // The same guard as in the other dialogs: after the request, members are touched only if the
    // dialog still exists.
    QPointer<QuickPurchaseDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        co_await client->post(variantsPath(m_product.id) + u'/' + recordPathSegment(m_variant.id) + QStringLiteral("/purchase"), body);
        if (!self)
            co_return;
        // Shown on the parent if there is one, since a message on this dialog would vanish with
        // it.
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

/*
 * Shows the product attributes as cards and lets the user create, edit, activate, deactivate and
 * delete them. ProductAttributesPage follows attributesProvider and renders each state; the new
 * button and the card menus start the coroutines openAttributeDialog, toggleAttributeStatus and
 * deleteAttribute. These do not edit the cards on screen: after a successful change they
 * invalidate attributesProvider, and the new fetch brings the page up to date. AttributeDialog
 * works on its own copy of the values, m_values, and sends that whole list when it saves.
 */
#include "products/attributes_page.h"

#include "products/card_list_page.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "products/catalog_feedback.h"
#include "products/catalog_icons.h"
#include "products/stock_texts.h"
#include "products/stock_widgets.h"
#include "resources/flow_layout.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"
#include "resources/resource_operations.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Without onRemove the chip is only a text with equal side margins, as on the cards; with it the
// chip gets a remove button, as in the dialog.
QWidget* makeChip(const QString& text, QWidget* parent, std::function<void()> onRemove, const QString& removeName)
{
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("chip"));
    Theme::setLook(chip, QStringLiteral("chip"));
    auto* layout = new QHBoxLayout(chip);
    layout->setContentsMargins(10, 2, onRemove ? 4 : 10, 2);
    layout->setSpacing(4);
    auto* label = new QLabel(text, chip);
    // Values are free text, and QLabel's automatic format would render one that looks like rich
    // text instead of showing it literally.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    if (onRemove) {
        auto* remove = new QToolButton(chip);
        remove->setText(QStringLiteral("✕"));
        remove->setAccessibleName(removeName);
        remove->setToolTip(removeName);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setAutoRaise(true);
        remove->setFixedSize(22, 22);
        Theme::setLook(remove, QStringLiteral("chipRemove"));
        // The lambda holds its own copy of onRemove, because the parameter is gone when the click
        // comes. With chip as the context, the connection ends with the chip.
        QObject::connect(remove, &QToolButton::clicked, chip, [onRemove] { onRemove(); });
        layout->addWidget(remove);
    }
    return chip;
}

// ---------------------------------------------------------------- dialog

AttributeDialog::AttributeDialog(AppContainer& container, std::optional<AttributeRecord> attribute, QWidget* parent)
    : QDialog(parent), m_container(container), m_attribute(std::move(attribute))
{
    const auto& colors = Theme::colors();
    setObjectName(QStringLiteral("attributeDialog"));
    const QString title = m_attribute ? StockTexts::editAttribute : StockTexts::newAttribute;
    setWindowTitle(title);
    setFixedWidth(420);
    // The values are copied, so cancelling has nothing to undo. Without an attribute the list
    // starts empty and save creates a new record.
    if (m_attribute)
        m_values = m_attribute->values;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    outer->addWidget(heading);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);

    m_name = makeLineEdit(StockTexts::attributeName, StockTexts::attributeNameHint);
    m_name->setObjectName(QStringLiteral("attributeName"));
    if (m_attribute)
        m_name->setText(m_attribute->name);
    form->addWidget(new CaptionedField(StockTexts::attributeName, m_name, {}, body));

    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(8);
    m_value = makeLineEdit(StockTexts::addValue, StockTexts::addValueHint);
    m_value->setObjectName(QStringLiteral("attributeValue"));
    valueRow->addWidget(new CaptionedField(StockTexts::addValue, m_value, {}, body), 1);
    m_add = new QToolButton(body);
    m_add->setObjectName(QStringLiteral("attributeAddValue"));
    m_add->setIcon(catalogIcon(CatalogIcon::Plus, colors.onSurface));
    m_add->setIconSize(QSize(20, 20));
    m_add->setFixedSize(40, 40);
    m_add->setAccessibleName(StockTexts::addValue);
    m_add->setToolTip(StockTexts::addValue);
    m_add->setCursor(Qt::PointingHandCursor);
    Theme::setLook(m_add, QStringLiteral("tonalRound"));
    valueRow->addWidget(m_add, 0, Qt::AlignBottom);
    form->addLayout(valueRow);
    connect(m_value, &QLineEdit::returnPressed, this, &AttributeDialog::addTypedValues);
    connect(m_add, &QToolButton::clicked, this, &AttributeDialog::addTypedValues);
    connect(m_name, &QLineEdit::returnPressed, m_value, qOverload<>(&QWidget::setFocus));
    // textEdited is emitted for typing but not for setText. The lambda reads m_error when it runs,
    // so it does not matter that the error line is created further down.
    connect(m_name, &QLineEdit::textEdited, this, [this] { setErrorLine(m_error, {}); });

    m_chips = new QWidget(body);
    // renderChips gets this layout back through m_chips->layout(), so no pointer to it is kept.
    new FlowLayout(m_chips, 6, 6);
    form->addWidget(m_chips);

    if (m_attribute) {
        m_note = new QLabel(StockTexts::usedValueNote, body);
        m_note->setWordWrap(true);
        Theme::setLook(m_note, QStringLiteral("note"));
        form->addWidget(m_note);
    }
    m_error = makeErrorLine(body);
    form->addWidget(m_error);
    form->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(StockTexts::cancel, this);
    m_cancel->setProperty("variant", QStringLiteral("text"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter in a text field
    // would then click it. With this off for both buttons, Enter adds the typed values or moves
    // from the name to the value field.
    m_cancel->setAutoDefault(false);
    m_save = makeBusyButton(StockTexts::save, this);
    m_save->setObjectName(QStringLiteral("attributeSave"));
    m_save->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A slot cannot await, so the coroutine is started detached; a failed request is handled
    // inside save.
    connect(m_save, &QPushButton::clicked, this, [this] { runDetached(save(), "[AttributeDialog] save"); });

    renderChips();
    resize(420, 420);
}

void AttributeDialog::addTypedValues()
{
    m_values = addAttributeValues(m_values, m_value->text());
    // Cleared even when nothing was added, for example after typing a value that is already in the
    // list.
    m_value->clear();
    renderChips();
}

void AttributeDialog::removeValue(const QString& value)
{
    // addAttributeValues adds no duplicates, but a list from the server is taken as it comes;
    // equal values are then removed together.
    m_values.removeAll(value);
    renderChips();
    m_value->setFocus();
}

void AttributeDialog::renderChips()
{
    QLayout* layout = m_chips->layout();
    // This can run from the click of a chip's own remove button, whose handler still holds the
    // value being removed. deleteLater therefore puts the chip's end off until control is back in
    // the event loop, and hide takes it off the screen at once. The layout item belongs to the
    // caller after takeAt and is deleted directly.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const QString& value : m_values) {
        layout->addWidget(makeChip(value, m_chips, [this, value] { removeValue(value); },
                                   StockTexts::removeValue + value));
    }
    // Hidden when empty, so that the form leaves no gap for it.
    m_chips->setVisible(!m_values.isEmpty());
}

QCoro::Task<void> AttributeDialog::save()
{
    // m_busy is set before the first co_await, so a second start during the request returns here
    // and one request runs at a time.
    if (m_busy)
        co_return;
    // Text left in the value field counts as entered, so a value typed but not added is not lost.
    // This comes before the name check, so its chip appears even when the save stops there.
    if (!m_value->text().trimmed().isEmpty())
        addTypedValues();
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        setErrorLine(m_error, StockTexts::attributeNameRequired);
        m_name->setFocus();
        co_return;
    }
    m_busy = true;
    setButtonBusy(m_save, true);
    m_cancel->setEnabled(false);
    setErrorLine(m_error, {});
    // Both requests carry the full list of values, not the changes; a removed value is simply
    // missing from it.
    const JsonFields body{{QStringLiteral("name"), name},
                          {QStringLiteral("values"), QJsonArray::fromStringList(m_values)}};
    // The dialog can be destroyed while the request is pending, so after the co_await its members
    // are used only when self is still set.
    QPointer<AttributeDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        if (m_attribute)
            co_await client->patch(QStringLiteral("/attribute/") + recordPathSegment(m_attribute->id), ApiBody(body));
        else
            co_await client->post(QStringLiteral("/attribute"), ApiBody(body));
        if (!self)
            co_return;
        // Only the flag is reset, because the dialog closes now; after a failure the buttons are
        // restored as well.
        m_busy = false;
        accept();
        co_return;
    } catch (...) {
        const auto error = std::current_exception();
        if (!self)
            co_return;
        setErrorLine(m_error, serverMessageOr(error, StockTexts::attributeSaveFailed));
    }
    if (!self)
        co_return;
    m_busy = false;
    setButtonBusy(m_save, false);
    m_cancel->setEnabled(true);
}

// The container is held by reference across the co_await, so it must outlive the dialog.
QCoro::Task<void> openAttributeDialog(QWidget* context, AppContainer& container, std::optional<AttributeRecord> attribute)
{
    if (!context)
        co_return;
    auto* dialog = new AttributeDialog(container, std::move(attribute), context);
    // Closing deletes the dialog, so it is not touched after the co_await; the outcome comes from
    // dialogFinished.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, unlike exec, so no nested event loop runs while the dialog is shown.
    dialog->open();
    const std::optional<int> result = co_await dialogFinished(dialog);
    // An empty result compares unequal to Accepted, so only an accepted dialog causes a new fetch.
    if (result == QDialog::Accepted)
        container.invalidate(attributesProvider);
}

// The record is taken by value because the cards, and with them the menu action that captured it,
// can be rebuilt while the request is pending.
QCoro::Task<void> toggleAttributeStatus(QWidget* context, AppContainer& container, AttributeRecord attribute)
{
    QPointer<QWidget> screen(context);
    ApiClient* client = &container.read(apiClientProvider);
    // The new status is the opposite of the one in the given record: "active" sends "inactive",
    // and every other text sends "active".
    const QJsonObject body{{QStringLiteral("status"), attribute.isActive() ? QStringLiteral("inactive")
                                                                           : QStringLiteral("active")}};
    try {
        co_await client->patch(QStringLiteral("/attribute/") + recordPathSegment(attribute.id), ApiBody(body));
        // Done even when the screen is gone, because the server has made the change; only the
        // error message needs a living screen.
        container.invalidate(attributesProvider);
    } catch (...) {
        const auto error = std::current_exception();
        if (screen)
            showSnackText(screen, serverMessageOr(error, StockTexts::statusFailed));
    }
}

QCoro::Task<void> deleteAttribute(QWidget* context, AppContainer& container, AttributeRecord attribute)
{
    QPointer<QWidget> screen(context);
    const bool confirmed = co_await confirmDeletion(context, StockTexts::deleteAttributeQuestion.arg(attribute.name));
    // A screen that went away while the question was open cancels the deletion too, even after a
    // yes.
    if (!confirmed || !screen)
        co_return;
    ApiClient* client = &container.read(apiClientProvider);
    try {
        co_await client->del(QStringLiteral("/attribute/") + recordPathSegment(attribute.id));
        // From the request onwards a closed screen loses only the message; the list is still
        // fetched again.
        container.invalidate(attributesProvider);
        if (screen)
            showSnackText(screen, StockTexts::attributeDeleted);
    } catch (...) {
        const auto error = std::current_exception();
        if (screen)
            showSnackText(screen, serverMessageOr(error, StockTexts::attributeDeleteFailed));
    }
}

// ---------------------------------------------------------------- page

ProductAttributesPage::ProductAttributesPage(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("productAttributesPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new CardListPage({.emptyTitle = StockTexts::attributesEmpty,
                               .emptyHint = StockTexts::attributesEmptyHint,
                               .emptyIcon = {},
                               .newLabel = StockTexts::newAttribute,
                               .newObjectName = QStringLiteral("newAttributeButton"),
                               .retryLabel = StockTexts::retry,
                               .listMargins = QMargins(16, 16, 16, 88),
                               .spacing = 10},
                              this);
    layout->addWidget(m_page);
    // Retrying needs no more than an invalidation: the provider then makes a new notifier, whose
    // constructor starts the fetch.
    connect(m_page->retryButton(), &QPushButton::clicked, this, [this] { m_container.invalidate(attributesProvider); });
    connect(m_page->newButton(), &QPushButton::clicked, this,
            [this] { runDetached(openAttributeDialog(this, m_container), "[ProductAttributesPage] new"); });

    // Each opening fetches the list anew.
    if (m_container.exists(attributesProvider))
        m_container.invalidate(attributesProvider);
    // Followed only after the invalidation, so that the page does not begin with the old list. A
    // provider that does not exist yet needs no invalidation, as its first read fetches anyway.
    followProvider<AttributesNotifier>(m_container, attributesProvider, this,
                                       [this](AttributesNotifier& notifier) { render(notifier.state()); });
}

QList<QWidget*> ProductAttributesPage::cards() const
{
    return m_page->cards();
}

QToolButton* ProductAttributesPage::menuButton(const QString& attributeId) const
{
    // The lookup rests on makeCard giving each card the attribute's id as its object name.
    for (QWidget* card : cards()) {
        if (card->objectName() == attributeId)
            return card->findChild<QToolButton*>(QStringLiteral("attributeMenu"));
    }
    return nullptr;
}

void ProductAttributesPage::render(const AsyncValue<QList<AttributeRecord>>& state)
{
    if (state.isLoading()) {
        m_page->showLoading();
        return;
    }
    if (state.hasError()) {
        m_page->showError(serverMessageOr(state.exception(), StockTexts::attributesFailed));
        return;
    }
    QList<QWidget*> cards;
    // The value is dereferenced only after loading and error are ruled out. Inactive attributes
    // get a card too, unlike in offeredAttributes, so that they can be activated again.
    for (const AttributeRecord& attribute : *state.value())
        cards.append(makeCard(attribute));
    m_page->showCards(cards);
}

QWidget* ProductAttributesPage::makeCard(const AttributeRecord& attribute)
{
    const auto& colors = Theme::colors();
    auto* card = new QFrame(m_page->listHost());
    card->setObjectName(attribute.id);
    card->setProperty("card", true);
    card->setAccessibleName(attribute.name);
    Theme::setLook(card, QStringLiteral("outlined"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 10, 12, 12);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* name = new QLabel(attribute.name, card);
    name->setTextFormat(Qt::PlainText);
    Theme::setLook(name, QStringLiteral("cardTitle"));
    top->addWidget(name);
    if (!attribute.isActive()) {
        auto* chip = new QLabel(StockTexts::inactiveChip, card);
        chip->setObjectName(QStringLiteral("inactiveChip"));
        Theme::setLook(chip, QStringLiteral("tag"));
        top->addWidget(chip, 0, Qt::AlignVCenter);
    }
    top->addStretch();
    auto* menuButton = new QToolButton(card);
    menuButton->setObjectName(QStringLiteral("attributeMenu"));
    menuButton->setIcon(catalogIcon(CatalogIcon::More, colors.onSurfaceVariant));
    menuButton->setIconSize(QSize(20, 20));
    menuButton->setFixedSize(36, 36);
    menuButton->setAccessibleName(StockTexts::moreActions + QStringLiteral(" ") + attribute.name);
    menuButton->setToolTip(StockTexts::moreActions);
    // With this mode a click opens the menu at once, so the button needs no clicked handler.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setProperty("iconButton", true);
    Theme::setLook(menuButton, QStringLiteral("menu"));
    // setMenu does not take ownership; the menu is freed through its parent, the button.
    auto* menu = new QMenu(menuButton);
    // Each action copies the attribute as it was when the card was built; after a change the new
    // fetch brings new cards with new copies. The page is checked before use, while the container
    // is a plain pointer and must outlive the menu.
    QPointer<ProductAttributesPage> page(this);
    AppContainer* c = &m_container;
    menu->addAction(StockTexts::edit, this, [page, c, attribute] {
        if (page)
            runDetached(openAttributeDialog(page, *c, attribute), "[ProductAttributesPage] edit");
    });
    // The label and the request follow from the same record, so an action that reads as
    // deactivation sends "inactive".
    menu->addAction(attribute.isActive() ? StockTexts::deactivate : StockTexts::activate, this, [page, c, attribute] {
        if (page)
            runDetached(toggleAttributeStatus(page, *c, attribute), "[ProductAttributesPage] toggle");
    });
    QAction* remove = menu->addAction(StockTexts::remove, this, [page, c, attribute] {
        if (page)
            runDetached(deleteAttribute(page, *c, attribute), "[ProductAttributesPage] delete");
    });
    remove->setObjectName(QStringLiteral("deleteAction"));
    menuButton->setMenu(menu);
    top->addWidget(menuButton);
    layout->addLayout(top);

    if (attribute.values.isEmpty()) {
        auto* none = new QLabel(StockTexts::noValues, card);
        Theme::setLook(none, QStringLiteral("faint"));
        layout->addWidget(none);
    } else {
        // These chips get no remove handler, as values are changed only in the dialog.
        auto* values = new QWidget(card);
        auto* flow = new FlowLayout(values, 6, 6);
        for (const QString& value : attribute.values)
            flow->addWidget(makeChip(value, values));
        layout->addWidget(values);
    }
    return card;
}


/*
 * Shows a product's variants as cards under a summary line and runs the actions on them: edit,
 * purchase, stock adjustment, history, deletion and creation. The browser follows the notifier
 * behind productVariantsProvider and redraws from its state; it does not patch the list itself. A
 * change made in a dialog or by a delete request ends in refreshVariants, whose invalidation makes
 * the browser read the provider again. The dialogs and requests are awaited in coroutines that may
 * outlive the browser, so these keep a guarded pointer to it and their own copies of the container
 * pointer and product id.
 */
#include "products/variants_browser.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "products/attributes_page.h"
#include "products/catalog_feedback.h"
#include "products/catalog_icons.h"
#include "products/product_large_dialog.h"
#include "products/products_resource.h"
#include "products/stock_adjustment.h"
#include "products/stock_history.h"
#include "products/stock_texts.h"
#include "products/add_variant_dialog.h"
#include "products/edit_variant_dialog.h"
#include "products/quick_purchase_dialog.h"
#include "products/variant_generator_dialog.h"
#include "widgets/common/bidi_text.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"
#include "resources/resource_operations.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace VariantTexts {

// Active and inactive variants are both counted. Stock 3 bought at 100 and stock 2 bought at 50
// give a total stock of 5 and a value of 400; the value part is left out when the sum is not above
// 0, as when no buy price is known.
QString summary(const QList<VariantRecord>& variants, const ProductRecord& product)
{
    double stock = 0;
    double value = 0;
    for (const VariantRecord& variant : variants) {
        stock += variant.currentStock;
        value += variant.currentStock * variant.buyPrice;
    }
    QStringList parts{formatFaNumber(variants.size()) + StockTexts::variantCount,
                      StockTexts::totalStock + product.quantityText(stock)};
    if (value > 0)
        parts.append(StockTexts::stockValue + formatFaNumber(value));
    return parts.join(QStringLiteral(" · "));
}

QString subtitle(const VariantRecord& variant, const ProductRecord& product)
{
    QStringList parts{StockTexts::stockPart + product.quantityText(variant.currentStock)};
    if (variant.buyPrice > 0)
        parts.append(StockTexts::buyPart + formatFaNumber(variant.buyPrice));
    // The variant's own price wins, and the product's is shown with a suffix that marks it as
    // inherited. The test is whether a price is set, not whether it is positive, so a sell price
    // of 0 is shown while a buy price of 0 is left out above.
    if (variant.sellPrice)
        parts.append(StockTexts::sellPart + formatFaNumber(*variant.sellPrice));
    else if (product.sellPrice)
        parts.append(StockTexts::sellPart + formatFaNumber(*product.sellPrice) + StockTexts::productPriceSuffix);
    if (variant.sku && !variant.sku->isEmpty())
        parts.append(StockTexts::skuPart + *variant.sku);
    return parts.join(StockTexts::historySeparator);
}

} // namespace VariantTexts

// Invalidates this product's variants and productsProvider as a whole. It needs only the container
// and an id, so callbacks and coroutines can call it after the browser that started them is gone.
void refreshVariants(AppContainer& container, const QString& productId)
{
    container.invalidate(productVariantsProvider, productId);
    container.invalidate(productsProvider);
}

// ---------------------------------------------------------------- sheet

namespace {

// Builds a button whose content is a layout of labels. The button itself has no text, so the
// accessible name and description have to be set by hand.
QPushButton* sheetEntry(const QIcon& icon, const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setProperty("card", true);
    button->setAccessibleName(title);
    button->setAccessibleDescription(subtitle);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    // A push button's size hint comes from its own text and icon, not from a layout placed inside
    // it, and both are unset here, so the height must be given.
    button->setMinimumHeight(64);
    Theme::setLook(button, QStringLiteral("choiceCard"));
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(14);
    auto* iconLabel = new QLabel(button);
    iconLabel->setPixmap(icon.pixmap(26, 26));
    // Without this the icon and the labels would be the targets of mouse events over them, and the
    // button beneath would not show its own cursor and hover handling there.
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(iconLabel);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, button);
    Theme::setLook(titleLabel, QStringLiteral("strong"));
    auto* subtitleLabel = new QLabel(subtitle, button);
    Theme::setLook(subtitleLabel, QStringLiteral("detail"));
    for (QLabel* label : {titleLabel, subtitleLabel}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    layout->addLayout(texts, 1);
    return button;
}

} // namespace

NewVariantSheet::NewVariantSheet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("newVariantSheet"));
    setWindowTitle(StockTexts::newVariant);
    setWindowFlag(Qt::FramelessWindowHint);
    Theme::setLook(this, QStringLiteral("page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(10);
    auto* heading = new QLabel(StockTexts::newVariant, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(heading);
    m_generate = sheetEntry(catalogIcon(CatalogIcon::Magic), StockTexts::generateAll, StockTexts::generateAllHint, this);
    m_addOne = sheetEntry(catalogIcon(CatalogIcon::Plus), StockTexts::addOne, StockTexts::addOneHint, this);
    layout->addWidget(m_generate);
    layout->addWidget(m_addOne);
    connect(m_generate, &QPushButton::clicked, this, [this] {
        // The choice must be stored before accept(), which emits finished; chooseNewVariant reads
        // it in its handler for that signal.
        m_choice = QStringLiteral("generate");
        accept();
    });
    connect(m_addOne, &QPushButton::clicked, this, [this] {
        m_choice = QStringLiteral("one");
        accept();
    });
}

// Places the sheet along the bottom edge of the parent's window, centred and at most 560 wide. A
// window at x 100 and 1200 wide gives width 560 and x 100 + 320 = 420; one 400 wide is filled from
// side to side. Without a parent the dialog keeps its default placement.
void NewVariantSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QWidget* window = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = window->geometry();
        const int width = qMin(area.width(), 560);
        adjustSize();
        resize(width, sizeHint().height());
        // height() is read after the resize, so the bottom edge is worked out from the height the
        // sheet really got, which a minimum size can make larger than the hint.
        move(area.x() + (area.width() - width) / 2, area.y() + area.height() - height());
    }
    m_generate->setFocus();
}

// ---------------------------------------------------------------- browser

ProductVariantsBrowser::ProductVariantsBrowser(AppContainer& container, ProductRecord product, QWidget* parent)
    : QWidget(parent), m_container(container), m_product(std::move(product))
{
    const auto& colors = Theme::colors();
    setObjectName(QStringLiteral("productVariantsBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A bar with the summary and the attributes entry.
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 8, 12, 8);
    m_summary = new QLabel(bar);
    m_summary->setObjectName(QStringLiteral("variantsSummary"));
    // The text holds the product's quantity wording, so it is shown literally and not probed for
    // markup.
    m_summary->setTextFormat(Qt::PlainText);
    Theme::setLook(m_summary, QStringLiteral("muted"));
    barLayout->addWidget(m_summary, 1);
    m_attributes = new QToolButton(bar);
    m_attributes->setObjectName(QStringLiteral("variantsAttributesButton"));
    m_attributes->setIcon(catalogIcon(CatalogIcon::Attributes, colors.onSurface));
    m_attributes->setIconSize(QSize(20, 20));
    m_attributes->setText(StockTexts::manageAttributes);
    m_attributes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_attributes->setMinimumHeight(36);
    m_attributes->setCursor(Qt::PointingHandCursor);
    m_attributes->setToolTip(StockTexts::manageAttributes);
    m_attributes->setAccessibleName(StockTexts::manageAttributes);
    m_attributes->setProperty("iconButton", true);
    barLayout->addWidget(m_attributes);
    layout->addWidget(bar);
    connect(m_attributes, &QToolButton::clicked, this, &ProductVariantsBrowser::openAttributesPage);

    m_page = new CardListPage({.emptyTitle = StockTexts::variantsEmpty,
                               .emptyHint = StockTexts::variantsEmptyHint,
                               .emptyIcon = catalogIcon(CatalogIcon::Variants, colors.outlineVariant),
                               .newLabel = StockTexts::newVariant,
                               .newObjectName = QStringLiteral("newVariantButton"),
                               .retryLabel = StockTexts::retry,
                               .listMargins = QMargins(16, 8, 16, 88),
                               .spacing = 8},
                              this);
    layout->addWidget(m_page, 1);
    // Retrying is an invalidation, not a direct request: the handler connected at the end of this
    // constructor then reads the provider again.
    connect(m_page->retryButton(), &QPushButton::clicked, this, [this] { refreshVariants(m_container, m_product.id); });

    connect(m_page->newButton(), &QPushButton::clicked, this,
            [this] { runDetached(chooseNewVariant(), "[ProductVariantsBrowser] new variant"); });

    // The product's variants are fetched anew each time the browser opens.
    m_container.invalidate(productVariantsProvider, m_product.id);
    AppContainer* c = &m_container;
    const QString id = m_product.id;
    // The connection is shared because follow is copied into the handler below. Each copy must see
    // the connection made by the last run, or an old notifier would stay connected beside the new
    // one.
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto follow = [this, c, id, connection] {
        // On the first run the connection is still empty and this does nothing; later it detaches
        // the browser from the notifier it followed before.
        QObject::disconnect(*connection);
        ProductVariantsNotifier& notifier = c->read(productVariantsProvider, id);
        *connection = connect(&notifier, &Notifier::changed, this, [this, &notifier] { render(notifier.state()); });
        // changed reports only later changes, so the state the notifier already has must be drawn
        // at once.
        render(notifier.state());
    };
    follow();
    // The signal names the provider family and not the product, so a refresh of another product's
    // variants runs follow too; that reconnects and redraws from the current state.
    connect(c, &AppContainer::invalidated, this, [follow](const void* which) {
        if (which == &productVariantsProvider)
            follow();
    });
}

QList<QWidget*> ProductVariantsBrowser::cards() const
{
    return m_page->cards();
}

// Relies on makeCard using the variant id as the card's object name; eventFilter matches cards to
// records in the same way.
QWidget* ProductVariantsBrowser::card(const QString& variantId) const
{
    for (QWidget* c : cards()) {
        if (c->objectName() == variantId)
            return c;
    }
    return nullptr;
}

QList<QAction*> ProductVariantsBrowser::menuActions(const QString& variantId) const
{
    QWidget* c = card(variantId);
    auto* button = c ? c->findChild<QToolButton*>(QStringLiteral("variantMenu")) : nullptr;
    return button && button->menu() ? button->menu()->actions() : QList<QAction*>{};
}

// Draws one of three states. Loading and error clear the summary, so that old totals do not stand
// above a list that is no longer shown, but they leave m_variants as it was.
void ProductVariantsBrowser::render(const AsyncValue<QList<VariantRecord>>& state)
{
    if (state.isLoading()) {
        m_summary->clear();
        m_page->showLoading();
        return;
    }
    if (state.hasError()) {
        m_summary->clear();
        m_page->showError(serverMessageOr(state.exception(), StockTexts::variantsFailed));
        return;
    }
    // The list is stored before the cards are made because a tap on a card is resolved by looking
    // up its id here.
    m_variants = *state.value();
    if (m_variants.isEmpty())
        m_summary->clear();
    else
        m_summary->setText(VariantTexts::summary(m_variants, m_product));
    QList<QWidget*> cards;
    for (const VariantRecord& variant : std::as_const(m_variants))
        cards.append(makeCard(variant));
    m_page->showCards(cards);
}

// Builds one card with its menu. Cards are not updated in place: each data state makes a new set,
// so everything shown on a card is as of that state.
QWidget* ProductVariantsBrowser::makeCard(const VariantRecord& variant)
{
    const auto& colors = Theme::colors();
    const bool low = variantBelowMinimum(variant);
    auto* card = new QFrame(m_page->listHost());
    card->setObjectName(variant.id);
    // The card is a plain frame, which takes no keyboard focus by default; without this policy the
    // Return, Enter and Space handling in eventFilter would not be reached from the keyboard.
    card->setFocusPolicy(Qt::StrongFocus);
    card->setCursor(Qt::PointingHandCursor);
    card->setAccessibleName(variant.title);
    card->setAccessibleDescription(VariantTexts::subtitle(variant, m_product));
    Theme::setLook(card, QStringLiteral("variantCard"));
    Theme::setStyleProperty(card, "inactive", !variant.isActive());
    // A frame has no clicked signal, so its mouse and key events are handled in eventFilter.
    card->installEventFilter(this);
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(14, 8, 8, 8);
    layout->setSpacing(12);
    if (low) {
        auto* warning = new QLabel(card);
        warning->setObjectName(QStringLiteral("belowMinimum"));
        warning->setPixmap(catalogIcon(CatalogIcon::Warning, colors.error).pixmap(22, 22));
        warning->setToolTip(StockTexts::belowMinimum);
        warning->setAccessibleName(StockTexts::belowMinimum);
        layout->addWidget(warning);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto* title = new QLabel(card);
    title->setObjectName(QStringLiteral("variantTitle"));
    title->setTextFormat(Qt::PlainText);
    // The title is cut to 520 pixels before isolateEachPart is applied, so the elision works on
    // the title alone; the tooltip keeps the full text.
    title->setText(isolateEachPart(title->fontMetrics().elidedText(variant.title, Qt::ElideRight, 520)));
    title->setToolTip(variant.title);
    Theme::setLook(title, variant.isActive() ? QStringLiteral("variantTitle") : QStringLiteral("variantTitleInactive"));
    titleRow->addWidget(title);
    if (!variant.isActive()) {
        auto* inactive = new QLabel(StockTexts::inactiveSuffix, card);
        inactive->setObjectName(QStringLiteral("variantInactive"));
        Theme::setLook(inactive, QStringLiteral("faintNote"));
        titleRow->addWidget(inactive);
    }
    titleRow->addStretch();
    texts->addLayout(titleRow);
    auto* subtitle = new QLabel(VariantTexts::subtitle(variant, m_product), card);
    subtitle->setObjectName(QStringLiteral("variantSubtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    Theme::setLook(subtitle, low ? QStringLiteral("detailError") : QStringLiteral("detail"));
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);

    auto* menuButton = new QToolButton(card);
    menuButton->setObjectName(QStringLiteral("variantMenu"));
    menuButton->setIcon(catalogIcon(CatalogIcon::More, colors.onSurfaceVariant));
    menuButton->setIconSize(QSize(20, 20));
    menuButton->setFixedSize(36, 36);
    menuButton->setToolTip(StockTexts::moreActions);
    menuButton->setAccessibleName(StockTexts::moreActions + u' ' + variant.title);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setProperty("iconButton", true);
    Theme::setLook(menuButton, QStringLiteral("menu"));
    auto* menu = new QMenu(menuButton);
    QPointer<ProductVariantsBrowser> self(this);
    AppContainer* c = &m_container;
    // The menu actions capture copies of the product and the variant, not references, because the
    // next data state replaces m_variants while a dialog opened from here may still be up.
    const ProductRecord product = m_product;
    menu->addAction(StockTexts::edit, this, [self, variant] {
        if (self)
            self->openEdit(variant);
    });
    menu->addAction(StockTexts::quickPurchase, this, [self, c, product, variant] {
        if (self)
            runDetached(self->openVariantDialog(new QuickPurchaseDialog(*c, product, variant, self)),
                        "[ProductVariantsBrowser] purchase");
    });
    menu->addAction(StockTexts::adjustStock, this, [self, c, product, variant] {
        if (!self)
            return;
        const QString id = product.id;
        // This dialog does not go through openVariantDialog and reports success through a callback
        // instead. The callback holds only the container pointer and the product id, so it does
        // not depend on the browser. The stock passed along is the one the card was built with.
        auto* dialog = new StockAdjustmentDialog(*c, product, [c, id] { refreshVariants(*c, id); },
                                                 VariantTarget{variant.id, variant.title, variant.currentStock}, self);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    menu->addAction(StockTexts::stockHistory, this, [self, c, product, variant] {
        if (self)
            runDetached(openStockHistorySheet(self, *c, product, variant.id, variant.title),
                        "[ProductVariantsBrowser] history");
    });
    menu->addAction(catalogIcon(CatalogIcon::Warning, colors.error), StockTexts::remove, this, [self, variant] {
        if (self)
            runDetached(self->deleteVariant(variant), "[ProductVariantsBrowser] delete");
    });
    menuButton->setMenu(menu);
    layout->addWidget(menuButton, 0, Qt::AlignVCenter);
    return card;
}

// Treats a left-button release or Return, Enter or Space on a card as a request to edit. Plain
// labels leave mouse events unhandled, so a click on the card's text reaches the card, while the
// menu button consumes its own clicks.
bool ProductVariantsBrowser::eventFilter(QObject* watched, QEvent* event)
{
    auto* card = qobject_cast<QWidget*>(watched);
    const bool tapped = (event->type() == QEvent::MouseButtonRelease
                         && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        || (event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter
                || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space));
    if (card && tapped) {
        // The record is looked up by id instead of being stored on the card. If none matches, the
        // event goes on to the base class as if it had not been a tap.
        for (const VariantRecord& variant : m_variants) {
            if (variant.id == card->objectName()) {
                openEdit(variant);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProductVariantsBrowser::openEdit(const VariantRecord& variant)
{
    runDetached(openVariantDialog(new EditVariantDialog(m_container, m_product.id, variant, this)),
                "[ProductVariantsBrowser] edit");
}

// The common course of the edit, purchase, add and generator dialogs: open, wait, and refresh if
// accepted. The caller hands over a newly made dialog and must not keep its pointer, since the
// dialog deletes itself on closing.
QCoro::Task<void> ProductVariantsBrowser::openVariantDialog(VariantDialogFrame* dialog)
{
    QPointer<ProductVariantsBrowser> self(this);
    // Copied out of the members before the wait, because the browser may be gone when the
    // coroutine resumes; the container has to outlive it.
    AppContainer* c = &m_container;
    const QString id = m_product.id;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOpenAttributes([self] {
        if (self)
            self->openAttributesPage();
    });
    dialog->open();
    const std::optional<int> result = co_await dialogFinished(dialog);
    // An empty result compares unequal to Accepted, so a dialog that ended without an answer
    // causes no refresh, just like a cancelled one.
    if (result == QDialog::Accepted)
        refreshVariants(*c, id);
}

// The variant is taken by value because the coroutine goes on after the caller's menu action has
// returned, and the card that held the record may be replaced meanwhile.
QCoro::Task<void> ProductVariantsBrowser::deleteVariant(VariantRecord variant)
{
    QPointer<ProductVariantsBrowser> self(this);
    AppContainer* c = &m_container;
    const QString id = m_product.id;
    const bool confirmed = co_await confirmDeletion(this, StockTexts::deleteVariantQuestion.arg(variant.title));
    // If the browser is gone by the time the question is answered, nothing is deleted, even on a
    // yes.
    if (!confirmed || !self)
        co_return;
    try {
        co_await c->read(apiClientProvider).del(variantsPath(id) + u'/' + recordPathSegment(variant.id));
        // From here on the server has deleted the variant, so the refresh runs whether or not the
        // browser still exists; only the message needs it.
        refreshVariants(*c, id);
        if (self)
            showSnackText(self, StockTexts::variantDeleted);
    } catch (...) {
        const auto error = std::current_exception();
        if (self)
            showSnackText(self, serverMessageOr(error, StockTexts::variantDeleteFailed));
    }
}

QCoro::Task<void> ProductVariantsBrowser::chooseNewVariant()
{
    QPointer<ProductVariantsBrowser> self(this);
    auto* sheet = new NewVariantSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<NewVariantSheet> guard(sheet);
    QString choice;
    // The sheet deletes itself on closing, so it cannot be asked for its choice after the wait.
    // The handler copies the choice into this coroutine's local while the sheet is still there,
    // and is connected before the sheet opens.
    connect(sheet, &QDialog::finished, sheet, [&choice, guard] {
        if (guard)
            choice = guard->choice();
    });
    sheet->open();
    co_await dialogFinished(sheet);
    // Both dialogs below take this object's members and use it as parent, so the coroutine must
    // stop if the browser went away with the sheet.
    if (!self)
        co_return;
    // A dismissed sheet matches neither text, and the coroutine ends without opening anything.
    if (choice == u"generate")
        co_await openVariantDialog(new VariantGeneratorDialog(m_container, m_product, this));
    else if (choice == u"one")
        co_await openVariantDialog(new AddVariantDialog(m_container, m_product, this));
}

// Reached from the bar's button and from the variant dialogs through setOpenAttributes. The page
// is pushed on the navigator when there is one to use, and otherwise gets a dialog of its own,
// which also covers a browser with no navigator around it.
void ProductVariantsBrowser::openAttributesPage()
{
    // Inside the workspace's large dialog the page opens over it, not in the stack under it.
    Navigator* navigator = qobject_cast<QDialog*>(window()) ? nullptr : Navigator::of(this);
    if (navigator) {
        navigator->push(new PageFrame(StockTexts::attributesTitle, new ProductAttributesPage(m_container)));
        return;
    }
    auto* dialog = new ProductLargeDialog(StockTexts::attributesTitle, new ProductAttributesPage(m_container), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

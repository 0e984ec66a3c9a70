/*
 * Connects the product lists to the screens of product_actions, choosing between a pushed page and
 * a dialog by how the list is presented. Row actions finish as soon as their screen has been
 * opened, not when it closes. Changes return to the list by invalidating productsProvider, from
 * the adjustment callback or when the variants dialog finishes. The attributes entry is a factory,
 * so its button is made later, for whichever parent the list supplies.
 */
#include "products/product_list_hooks.h"
#include "widgets/common/page_app_bar.h"

#include "widgets/nav/navigator.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"
#include "products/catalog_icons.h"
#include "products/product_actions.h"
#include "products/product_large_dialog.h"
#include "products/product_texts.h"
#include "products/products_resource.h"
#include "products/stock_texts.h"
#include "resources/list_bar_buttons.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

// Takes ownership of `page`. Without a navigator above `context` nothing would ever own the
// parentless page, so it is deleted.
void pushPage(QWidget* context, QWidget* page)
{
    if (auto* navigator = Navigator::of(context))
        navigator->push(page);
    else
        delete page;
}

void openAttributes(QWidget* context, AppContainer& container, ProductListPresentation presentation)
{
    if (presentation == ProductListPresentation::page) {
        pushPage(context, new PageFrame(ProductTexts::attributesEntry, createProductAttributesPage(container, nullptr)));
        return;
    }
    auto* dialog = new ProductLargeDialog(ProductTexts::attributesEntry, createProductAttributesPage(container, nullptr),
                                          context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// Shows `control` only while the user holds the attributes permission.
void followPermission(QWidget* control, AppContainer& container)
{
    // The callback holds this reference and reads the current state each time it runs, so a
    // permission gained or lost later shows or hides the control.
    auto& permissions = container.read(currentPermissionsProvider);
    watch(&permissions, control, [control, &permissions] {
        control->setVisible(hasPermission(permissions.state(), kProductAttributesPermission));
    });
}

} // namespace

// The returned dialog deletes itself when closed, so a caller must not keep the bare pointer
// beyond that.
QDialog* openVariantsDialog(QWidget* context, AppContainer& container, const ProductRecord& product)
{
    auto* dialog = new ProductLargeDialog(StockTexts::variantsOf + product.name,
                                          createProductVariantsBrowser(container, product, nullptr), context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    AppContainer* c = &container;
    // finished() comes on accept and reject alike, so the products are invalidated however the
    // dialog is closed, even if no variant changed. The container is the connection's context
    // object, which drops the connection if the container goes first.
    QObject::connect(dialog, &QDialog::finished, c, [c] { c->invalidate(productsProvider); });
    dialog->open();
    return dialog;
}

namespace ProductRowActions {

QCoro::Task<void> adjustStock(const RowActionContext& context, const ProductRecord& product)
{
    // The callback runs after this coroutine has ended, when `context` may be gone, so it captures
    // the container pointer instead of the reference.
    AppContainer* c = context.container;
    openStockAdjustment(context.view, *c, product, [c] { c->invalidate(productsProvider); });
    co_return;
}

QCoro::Task<void> showVariants(const RowActionContext& context, const ProductRecord& product)
{
    // A panel list keeps its place and opens the dialog over it; other presentations push a framed
    // page.
    if (context.presentation == ListPresentation::panel)
        openVariantsDialog(context.view, *context.container, product);
    else
        pushPage(context.view, new PageFrame(StockTexts::variantsOf + product.name,
                                                    createProductVariantsBrowser(*context.container, product, nullptr)));
    co_return;
}

QCoro::Task<void> showStockHistory(const RowActionContext& context, const ProductRecord& product)
{
    openStockHistory(context.view, *context.container, product);
    co_return;
}

} // namespace ProductRowActions

ListControlFactory productAttributesEntry(AppContainer& container, ProductListPresentation presentation)
{
    // The factory outlives this call, so it captures a pointer and the presentation by value; the
    // container has to outlive both the factory and its buttons.
    AppContainer* c = &container;
    return [c, presentation](QWidget* parent) -> QWidget* {
        const auto& colors = Theme::colors();
        // A click can come after the parent is gone, for instance if the button was moved
        // elsewhere; the guarded pointer then turns the click into nothing.
        QPointer<QWidget> context(parent);
        // The panel gets a toolbar button with the icon in the default primary colour, the page an
        // app bar button in onSurface. Both carry the same object name, so lookups and style rules
        // by name match either.
        if (presentation == ProductListPresentation::panel) {
            auto* button = makeToolbarButton(catalogIcon(CatalogIcon::Attributes), ProductTexts::attributesEntry, parent);
            button->setObjectName(QStringLiteral("productAttributesButton"));
            QObject::connect(button, &QPushButton::clicked, button, [c, context, presentation] {
                if (context)
                    openAttributes(context, *c, presentation);
            });
            followPermission(button, *c);
            return button;
        }
        auto* button = makeAppBarButton(catalogIcon(CatalogIcon::Attributes, colors.onSurface),
                                        ProductTexts::attributesEntry, parent);
        button->setObjectName(QStringLiteral("productAttributesButton"));
        QObject::connect(button, &QToolButton::clicked, button, [c, context, presentation] {
            if (context)
                openAttributes(context, *c, presentation);
        });
        // The app bar button follows the permission too, so neither presentation offers the entry
        // without it.
        followPermission(button, *c);
        return button;
    };
}

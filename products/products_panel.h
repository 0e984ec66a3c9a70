#pragma once

#include "products/product_record.h"
#include "resources/resource_panel.h"

class AppContainer;

// The workspace tab "محصولات": the engine's panel over the products, whose
// row actions open the stock adjustment, the variants browser (in a large
// dialog that refreshes the list when it closes) and the stock history, with
// the entry to the attributes page in the toolbar for users who may browse them.
class ProductsPanel : public ResourcePanel<ProductRecord> {
    Q_OBJECT
public:
    explicit ProductsPanel(QWidget* parent = nullptr);
    explicit ProductsPanel(AppContainer& container, QWidget* parent = nullptr);
};

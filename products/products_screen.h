#pragma once

#include "products/product_record.h"
#include "resources/resource_list_screen.h"

class AppContainer;

// The full-screen page "/products": the engine's list page over the products
// (no bottom menu), whose row actions open the stock adjustment, push the
// variants browser and open the stock history, with the attributes entry in
// the app bar for users who may browse them.
class ProductsScreen : public ResourceListScreen<ProductRecord> {
    Q_OBJECT
public:
    explicit ProductsScreen(QWidget* parent = nullptr);
    explicit ProductsScreen(AppContainer& container, QWidget* parent = nullptr);
};

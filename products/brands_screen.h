#pragma once

#include "products/brand_record.h"
#include "resources/resource_list_screen.h"

class AppContainer;

// The full-screen page "/brand": the engine's list page over the brands with
// the bottom main menu, whose taps open the menu's routes.
class BrandsScreen : public ResourceListScreen<BrandRecord> {
    Q_OBJECT
public:
    explicit BrandsScreen(QWidget* parent = nullptr);
    explicit BrandsScreen(AppContainer& container, QWidget* parent = nullptr);
};

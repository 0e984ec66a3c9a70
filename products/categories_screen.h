#pragma once

#include "products/category_record.h"
#include "resources/resource_list_screen.h"

class AppContainer;

// The full-screen page "/category": the engine's list page over the
// categories with the bottom main menu, whose taps open the menu's routes.
class CategoriesScreen : public ResourceListScreen<CategoryRecord> {
    Q_OBJECT
public:
    explicit CategoriesScreen(QWidget* parent = nullptr);
    explicit CategoriesScreen(AppContainer& container, QWidget* parent = nullptr);
};

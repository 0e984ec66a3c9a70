/*
 * Joins the category definition and its page provider to the generic list screen; the shorter
 * constructor delegates to the other with the application's shared container.
 */
#include "products/categories_screen.h"

#include "products/categories_resource.h"

CategoriesScreen::CategoriesScreen(QWidget* parent) : CategoriesScreen(AppContainer::instance(), parent)
{
}

CategoriesScreen::CategoriesScreen(AppContainer& container, QWidget* parent)
    : ResourceListScreen<CategoryRecord>(container, categoriesResource(), categoriesProvider,
                                         {.openAddOnStart = false,
                                          .showMainMenu = true},
                                         parent)
{
}

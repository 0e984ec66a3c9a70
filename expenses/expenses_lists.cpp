/*
 * Builds the expenses panel and page over the same provider, differing in export and main menu;
 * constructors without a container pass on AppContainer::instance().
 */
#include "expenses/expenses_lists.h"


ExpensesPanel::ExpensesPanel(QWidget* parent) : ExpensesPanel(AppContainer::instance(), parent) {}

ExpensesPanel::ExpensesPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<ExpenseRecord>(container, panelDefinition(), expensesProvider, {}, parent)
{
}

ResourceDefinition<ExpenseRecord> ExpensesPanel::panelDefinition()
{
    // Copied because expensesResource() returns a shared constant: export must stay on for the
    // page.
    ResourceDefinition<ExpenseRecord> copy = expensesResource();
    copy.exportable = false;
    return copy;
}

ExpensesScreen::ExpensesScreen(QWidget* parent) : ExpensesScreen(AppContainer::instance(), parent) {}

ExpensesScreen::ExpensesScreen(AppContainer& container, QWidget* parent)
    : ResourceListScreen<ExpenseRecord>(container, expensesResource(), expensesProvider,
                                        {.showMainMenu = true},
                                        parent)
{
}

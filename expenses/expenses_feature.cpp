/*
 * Hands the registry two factories, a route for the expenses page and a workspace panel, each
 * making a new widget per call.
 */
#include "expenses/expenses_feature.h"

#include "expenses/expense_texts.h"
#include "expenses/expenses_lists.h"
#include "shell/app/feature_registry.h"

void registerExpensesFeature(FeatureRegistry& registry)
{
    registry.setRoute(RouteName::Expense, [](const QVariant&) { return new ExpensesScreen; },
                      RouteDoor::forOwner(ExpenseTexts::title));
    registry.setWorkspacePanel(MenuId::Expenses, [] { return new ExpensesPanel; });
}

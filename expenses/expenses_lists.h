#pragma once

#include "expenses/expenses_resource.h"
#include "resources/resource_list_screen.h"
#include "resources/resource_panel.h"

class AppContainer;

// The workspace tab "خرج ها": the engine's panel over the expenses, without export.
class ExpensesPanel : public ResourcePanel<ExpenseRecord> {
    Q_OBJECT
public:
    explicit ExpensesPanel(QWidget* parent = nullptr);
    explicit ExpensesPanel(AppContainer& container, QWidget* parent = nullptr);

    // The panel's copy of the definition: export off.
    static ResourceDefinition<ExpenseRecord> panelDefinition();
};

// The page "/expense": the engine's list page with export and the main menu.
class ExpensesScreen : public ResourceListScreen<ExpenseRecord> {
    Q_OBJECT
public:
    explicit ExpensesScreen(QWidget* parent = nullptr);
    explicit ExpensesScreen(AppContainer& container, QWidget* parent = nullptr);
};

#pragma once

#include "money/customers_resource.h"
#include "resources/list_gate.h"
#include "resources/resource_list_screen.h"
#include "resources/resource_panel.h"

class AppContainer;

// The workspace tab "مشتریان": the engine's panel over the customers (no
// export). "دریافت" and "پرداخت" open their dialogs; when one closes with
// success every customer list is fetched again and the panel says so;
// "سوابق" opens the customer's history dialog.
class CustomersPanel : public ResourcePanel<CustomerRecord> {
    Q_OBJECT
public:
    explicit CustomersPanel(QWidget* parent = nullptr);
    explicit CustomersPanel(AppContainer& container, QWidget* parent = nullptr);
};

// The page "/customers": the first 100 customers are loaded (progress, or
// "خطا: " + the error), then the engine's list page with export and the main
// menu, whose actions push "/customer/receive", "/customer/pay" and
// "/customer/history" with the customer.
class CustomersScreen : public ListGate {
    Q_OBJECT
public:
    explicit CustomersScreen(QWidget* parent = nullptr);
    explicit CustomersScreen(AppContainer& container, QWidget* parent = nullptr);

    ResourceListScreen<CustomerRecord>* list() const;

private:
    void update();

    AppContainer& m_container;
    PreloadWatch<CustomerRecord> m_preload;
};

#pragma once

#include "purchases/purchase_invoice.h"
#include "resources/resource_definition.h"

#include <QList>
#include <QPointer>

#include <optional>

class AppContainer;
class PurchaseInvoiceEditorPanel;
class QPushButton;
class QWidget;

// How the purchase tab reaches the editor and the payment: the editor covers
// the tab's list while it is open (saved: the list shows again and reloads;
// left: the list shows again as it was).
PurchaseInvoiceEditorPanel* showPurchaseEditor(QWidget* panel, AppContainer& container,
                                               std::optional<PurchaseInvoice> invoice);
// The toolbar's "ثبت فاکتور خرید": the editor for a new purchase.
QPushButton* makeNewPurchaseButton(QWidget* panel, AppContainer& container);
// "ویرایش" and "پرداخت" for a purchase that is not closed (paid or cancelled),
// put after the first of `actions` (view).
void insertPurchaseEditingActions(QList<RowAction<PurchaseInvoice>>& actions, QWidget* tab,
                                  AppContainer* container);

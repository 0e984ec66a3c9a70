#pragma once

#include "purchases/purchase_invoice.h"

#include <QWidget>

class AppContainer;

// The full-screen page of one purchase: header, goods receipt, lines and
// totals, with the goods-receipt actions and the cancel. The full-screen
// purchase list pushes it with the invoice fetched afresh; after a successful
// cancel it closes itself with true.
QWidget* buildPurchaseInvoiceDetailPage(AppContainer& container, const PurchaseInvoice& invoice);

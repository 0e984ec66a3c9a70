#pragma once

#include "sales/sales_invoice.h"

#include <QString>

#include <functional>

class AppContainer;
class QWidget;

// The full-screen page of one finished sales invoice: its lines, totals,
// payments and shipping card, with the actions that still apply to it.
QWidget* buildSalesInvoiceDetailPage(AppContainer& container, const SalesInvoice& invoice);

// Fetches the invoice afresh and opens its page on the navigator that shows
// `context`. A failed fetch is told in a snack bar and opens nothing.
// `onClosed` runs when the page closes, with true when the invoice changed
// there (cancelled, its shipping changed or a payment recorded).
void openSalesInvoiceDetail(QWidget* context, AppContainer& container, const QString& invoiceId,
                            std::function<void(bool changed)> onClosed = {});

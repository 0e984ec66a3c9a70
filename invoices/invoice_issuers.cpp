#include "invoices/invoice_issuers.h"

void watchIssuerStaff(AppContainer&, QObject*, std::function<void(QList<IssuerStaff>)> onChange)
{
    onChange({});
}

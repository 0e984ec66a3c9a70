#pragma once

#include <QDialog>
#include <QString>

class PendingCard;

// What an invoice action whose screen is not built yet opens (the view and
// the editor): a card with the screen's title, the invoice it was opened for
// and a line saying that this part is not ready yet, with "بستن". It closes
// without a result, so the list changes nothing.
class InvoiceNotReadyDialog : public QDialog {
    Q_OBJECT
public:
    InvoiceNotReadyDialog(const QString& title, const QString& name, const QString& detail, QWidget* parent = nullptr);

    PendingCard* card() const { return m_card; }

private:
    PendingCard* m_card;
};

/*
 * Shows a modal notice built from one pending card and a centred button, and its constructor does
 * all the work; pressing the button calls reject(), so a caller of exec() gets QDialog::Rejected.
 */
#include "invoices/invoice_not_ready.h"

#include "invoices/invoice_texts.h"
#include "widgets/common/pending_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

InvoiceNotReadyDialog::InvoiceNotReadyDialog(const QString& title, const QString& name, const QString& detail,
                                             QWidget* parent)
    : QDialog(parent)
    , m_card(new PendingCard(title, name, detail, InvoiceTexts::notYet, this))
{
    setObjectName(QStringLiteral("invoiceNotReadyDialog"));
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 16);
    layout->addWidget(m_card);
    auto* row = new QHBoxLayout;
    // This stretch and the equal one after the button share the spare width, which keeps the
    // button centred.
    row->addStretch(1);
    auto* close = new QPushButton(InvoiceTexts::close, this);
    close->setObjectName(QStringLiteral("invoiceNotReadyClose"));
    close->setAccessibleName(InvoiceTexts::close);
    // As the default button it also answers Return.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    row->addStretch(1);
    layout->addLayout(row);
}

#pragma once

#include "money/money_form_kit.h"
#include "money/money_records.h"
#include "sales/sales_invoice.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppContainer;
class QLabel;
class ProgressRing;
template <typename Row>
class PreloadWatch;

// The request body of an invoice payment: "payment_method" ("bank" or
// "cash"), "amount" (a real number) and "method_details" with the one
// account id ("bank_id" or "cashregister_id").
QJsonObject invoicePaymentBody(const QString& method, const QString& accountId, const Decimal& amount);

// The workspace dialog that pays one invoice from a bank account or into a
// cash box, up to its remaining amount: the method, the account of that
// method (the first ten of the server's list), the amount (the whole
// remaining amount at first). A valid press hands the body and the press's
// key to `submit` once; the owner sends it and closes the dialog after
// success. A failed submit leaves the dialog open with its entries; one that
// got no answer says the payment may have been recorded, fetches the
// balances again and keeps the key for the next press of the same payment.
class InvoicePaymentPanelDialog : public MoneyDialogFrame {
    Q_OBJECT
public:
    using Submit = std::function<QCoro::Task<void>(QJsonObject body, QString idempotencyKey)>;
    enum class Accounts { none, loading, failed, ready };

    InvoicePaymentPanelDialog(AppContainer& container, SalesInvoice invoice, Submit onSubmit, QWidget* parent = nullptr);
    ~InvoicePaymentPanelDialog() override;

    const SalesInvoice& invoice() const { return m_invoice; }
    Accounts accounts() const { return m_accounts; }
    MoneyChoice* methodChoice() const { return m_method; }
    QLabel* methodError() const { return m_methodError; }
    MoneyChoice* accountChoice() const { return m_account; }
    QLabel* accountMessage() const { return m_accountMessage; }
    QLabel* accountError() const { return m_accountError; }
    QLabel* remainingLabel() const { return m_remaining; }
    MoneyField* amountField() const { return m_amount; }
    MoneySubmitButton* submitButton() const { return m_submit; }
    MoneySendGuard* guard() const { return m_guard; }

    // As the user does: picks "bank" or "cash" (both account choices are
    // cleared), then an account by id.
    void pickMethod(const QString& method);
    void pickAccount(const QString& id);
    // The submit button, Return: validates; when valid, sends once.
    void submit();
    // The message for an amount above the remaining one (a purchase words it its own way).
    void setAboveRemainingText(QString text) { m_aboveRemaining = std::move(text); }

private:
    void render();
    bool validate();
    static QCoro::Task<void> send(QPointer<InvoicePaymentPanelDialog> self, QJsonObject body);

    AppContainer& m_container;
    SalesInvoice m_invoice;
    Submit m_onSubmit;
    QString m_methodValue;
    QString m_bankId;
    QString m_cashBoxId;
    Accounts m_accounts = Accounts::none;
    std::unique_ptr<PreloadWatch<BankAccountRecord>> m_banks;
    std::unique_ptr<PreloadWatch<CashBoxRecord>> m_cashBoxes;

    QLabel* m_remaining = nullptr;
    MoneyChoice* m_method = nullptr;
    QLabel* m_methodError = nullptr;
    ProgressRing* m_ring = nullptr;
    QLabel* m_accountMessage = nullptr;
    MoneyChoice* m_account = nullptr;
    QLabel* m_accountError = nullptr;
    MoneyField* m_amount = nullptr;
    MoneySubmitButton* m_submit = nullptr;
    MoneySendGuard* m_guard = nullptr;
    std::optional<QString> m_aboveRemaining;
};

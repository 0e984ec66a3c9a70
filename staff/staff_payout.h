#pragma once

#include "core/util/decimal.h"
#include "money/money_form_kit.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

class AppContainer;

// The accounts a payout may come from: those with a balance above 0.
struct PayoutAccounts {
    QList<QJsonObject> cash;
    QList<QJsonObject> banks;
};
// The "data" lists of the GET "/cashregister" and "/bank" answers, without
// the accounts whose balance is 0 or less.
PayoutAccounts fundedPayoutAccounts(const QJsonValue& cashBody, const QJsonValue& bankBody);

// The payout of one earning row: from a cash box or a bank account with a
// positive balance, at most the row's remaining amount. One idempotency key
// is made when the dialog opens and sent with every press in it (header and
// body, through the guard), so a repeat the server already booked is not
// paid twice. One press sends one request; offline, the request goes when
// the connection is back. A press that got no answer says the payout may
// have been booked (not that it failed) and fetches the balances again.
// Accepted when the payout was booked.
class StaffPayoutDialog : public MoneyDialogFrame {
    Q_OBJECT
public:
    StaffPayoutDialog(AppContainer& container, QJsonObject row, PayoutAccounts accounts, QWidget* parent = nullptr);

    QString method() const { return m_method; }
    QString accountId() const { return m_accountId; }
    QString idempotencyKey() const { return m_key; }
    MoneyChoice* methodChoice() const { return m_methodChoice; }
    MoneyChoice* accountChoice() const { return m_accountChoice; }
    MoneyField* amount() const { return m_amount; }
    MoneySubmitButton* submitButton() const { return m_submit; }
    QPushButton* cancelButton() const { return m_cancel; }
    MoneySendGuard* guard() const { return m_guard; }
    void submit();

public Q_SLOTS:
    void reject() override;

private:
    void refresh();
    const QList<QJsonObject>& methodAccounts() const;
    static QCoro::Task<void> send(QPointer<StaffPayoutDialog> self, AppContainer* container, QString path,
                                  QJsonObject body, bool cash);

    AppContainer& m_container;
    QJsonObject m_row;
    PayoutAccounts m_accounts;
    Decimal m_payable;
    QString m_method;
    QString m_accountId;
    QString m_key;
    MoneyChoice* m_methodChoice;
    MoneyChoice* m_accountChoice;
    MoneyField* m_amount;
    QPushButton* m_cancel;
    MoneySubmitButton* m_submit;
    MoneySendGuard* m_guard;
};

#pragma once

#include "core/net/api_request.h"
#include "money/money_form_kit.h"
#include "money/money_records.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AppContainer;
class QFrame;
class QLabel;
class QStackedLayout;
template <typename Row>
class PreloadWatch;

// A payment to a customer or a receipt from one, as the request carries it:
// the customer, whole tomans, "cash" or "bank" and the chosen account (the
// other one none), the description as typed.
struct CustomerMoneyRequest {
    QString customerId;
    qint64 amount = 0;
    QString paymentMethod;
    std::optional<QString> bankId;
    std::optional<QString> cashBoxId;
    QString description;
    friend bool operator==(const CustomerMoneyRequest&, const CustomerMoneyRequest&) = default;
};

// What differs between paying and receiving, and between the two
// presentations.
struct CustomerMoneySetup {
    enum class Kind { pay, receive };
    enum class Presentation { dialog, page };

    Kind kind = Kind::pay;
    Presentation presentation = Presentation::dialog;
    CustomerRecord customer;

    QString title;
    bool showPhone = false;
    // The current debt line: none hides it.
    std::optional<Decimal> debtShown;
    QString amountLabel;
    QString methodLabel;
    // Which accounts are offered, by their current balance (none: unknown).
    std::function<bool(const std::optional<Decimal>& finalBalance)> offered;
    // An amount above the chosen account's balance is refused (payments).
    bool capByAccount = false;
    // The customer's debt that the over-debt warning and question compare
    // with; none: neither is shown (the dialogs, payments).
    std::optional<Decimal> overDebtBase;
    QString summaryHeading;
    QString summaryAmountLine;
    QString summaryMethodLine;
    QString submitText;
    MoneySubmitButton::Tone tone = MoneySubmitButton::Tone::blue;
    QString chooseMethodText;
    QString path;
    std::function<JsonFields(const CustomerMoneyRequest&)> body;
    QString failureText;
    QString doneText;
};

// The payment and receipt form: the account lists (cash boxes first, then
// bank accounts), the amount, the kind of account and the account, the
// description and the summary; on the receipt page the over-debt warning
// and question. One press sends one request.
class CustomerMoneyForm : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, failed, form };

    CustomerMoneyForm(AppContainer& container, CustomerMoneySetup setup, QWidget* parent = nullptr);
    ~CustomerMoneyForm() override;

    const CustomerMoneySetup& setup() const { return m_setup; }
    Shown shown() const { return m_shown; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* debtLabel() const { return m_debt; }
    MoneyField* amountField() const { return m_amount; }
    MoneyField* descriptionField() const { return m_description; }
    MoneyChoice* methodChoice() const { return m_method; }
    MoneyChoice* cashBoxChoice() const { return m_cashChoice; }
    MoneyChoice* bankChoice() const { return m_bankChoice; }
    MoneySummaryBox* summary() const { return m_summary; }
    QFrame* overDebtWarning() const { return m_warning; }
    QLabel* overDebtText() const { return m_warningText; }
    MoneySubmitButton* submitButton() const { return m_submit; }
    MoneySendGuard* guard() const { return m_guard; }
    std::optional<QString> amountError() const { return m_error; }

    // Picks "cash" or "bank" as the user does; then the account by id.
    void pickMethod(const QString& method);
    void pickAccount(const QString& id);
    void submit();

    // The over-debt question's text for an amount and a debt.
    static QString overDebtQuestion(const Decimal& amount, const Decimal& debt);
    static QString overDebtWarningText(const Decimal& amount, const Decimal& debt);

Q_SIGNALS:
    void succeeded();
    void shownChanged();

private:
    void build();
    void listsChanged();
    void validate();
    void refresh();
    void setShown(Shown shown);
    bool isPage() const { return m_setup.presentation == CustomerMoneySetup::Presentation::page; }
    std::optional<Decimal> chosenBalance() const;
    static QCoro::Task<void> press(QPointer<CustomerMoneyForm> self);
    static QCoro::Task<void> send(QPointer<CustomerMoneyForm> self, AppContainer* container, CustomerMoneySetup setup,
                                  CustomerMoneyRequest request);

    AppContainer& m_container;
    CustomerMoneySetup m_setup;
    std::unique_ptr<PreloadWatch<CashBoxRecord>> m_cashWatch;
    std::unique_ptr<PreloadWatch<BankAccountRecord>> m_bankWatch;
    QList<CashBoxRecord> m_cashBoxes;
    QList<BankAccountRecord> m_banks;
    QString m_methodValue;
    QString m_bankId;
    QString m_cashBoxId;
    std::optional<QString> m_error;
    Shown m_shown = Shown::loading;

    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_formPage = nullptr;
    QWidget* m_bottom = nullptr;
    QLabel* m_debt = nullptr;
    MoneyField* m_amount = nullptr;
    QFrame* m_warning = nullptr;
    QLabel* m_warningText = nullptr;
    MoneyChoice* m_method = nullptr;
    MoneyChoice* m_cashChoice = nullptr;
    MoneyChoice* m_bankChoice = nullptr;
    MoneyField* m_description = nullptr;
    MoneySummaryBox* m_summary = nullptr;
    MoneySubmitButton* m_submit = nullptr;
    MoneySendGuard* m_guard = nullptr;
};

// A dialog around a CustomerMoneyForm: closes with true after the request
// succeeded; the close icon or Esc close it with no result.
class CustomerMoneyDialog : public MoneyDialogFrame {
    Q_OBJECT
public:
    CustomerMoneyDialog(AppContainer& container, CustomerMoneySetup setup, QWidget* parent = nullptr);
    CustomerMoneyForm* form() const { return m_form; }

private:
    CustomerMoneyForm* m_form;
};

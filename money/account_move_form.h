#pragma once

#include "core/net/api_request.h"
#include "money/money_form_kit.h"
#include "money/money_records.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AppContainer;
class QLabel;
class QStackedLayout;
template <typename Row>
class PreloadWatch;

// What one movement of money out of an account is: its texts, its
// destination (none, or a bank account), how its amount reads, its checks,
// its request and what it refreshes. The transfer, deposit and withdrawal
// files fill it for each presentation.
struct AccountMoveSetup {
    enum class Presentation { dialog, page };
    // none: a withdrawal. transfer: the bank accounts other than the source,
    // the first chosen by itself. deposit: every bank account; on the page the
    // only one is chosen by itself, in the dialog nothing.
    enum class Destination { none, transfer, deposit };

    Presentation presentation = Presentation::dialog;
    QString title;
    int dialogWidth = 480;
    QString sourceId;
    QString sourceName;
    // Shown and tested (the caller cuts it to a whole number where it must);
    // none when unknown: every amount is refused, nothing is sent.
    std::optional<Decimal> balance;
    // On the cash box pages the source card is headed by the name.
    bool sourceNameAsCardTitle = false;

    Destination destination = Destination::none;
    QString destinationLabel;       // the drop-down's label and card title
    QString noDestinationText;      // the page's text when there is none
    bool noDestinationIsError = false;

    MoneyField::Kind amountKind = MoneyField::Kind::wholeAmount;
    QString amountLabel;
    QString amountHint;
    QString amountCardTitle;        // pages: the amount card's heading
    QString overBalanceText;

    QString summaryHeading;
    // The summary's lines for the destination's name and the amount.
    std::function<QStringList(const QString& destinationName, const Decimal& amount)> summaryLines;

    QString submitText;
    QString chooseDestinationText;  // press with no destination
    QString amountRefusedText;      // press with an amount below 1 or above the balance

    // A question before sending (empty title: none): its text for the
    // destination's name and the amount.
    QString confirmTitle;
    QString confirmYes;
    std::function<QString(const QString& destinationName, const Decimal& amount)> confirmText;

    bool checkConnectivity = false;
    QString path;
    // The body for the destination's id and the amount (the description is
    // the field's text as typed).
    std::function<JsonFields(const QString& destinationId, const Decimal& amount, const QString& description)> body;

    QString failureText;
    bool failureWithServerMessage = false;

    // What money moving here changes (refreshed after every success).
    MoneyPlaces places;
    QString doneText;
    bool greenDone = false;
    QString listRoute;              // pages: the list that takes the page's place
};

// The form of one movement, as a dialog's content or as a whole page. One
// press sends one request: the form is busy from the press (after its checks)
// until the answer, also while NoInternetDialog waits for the connection.
class AccountMoveForm : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, failed, form };

    AccountMoveForm(AppContainer& container, AccountMoveSetup setup, QWidget* parent = nullptr);
    ~AccountMoveForm() override;

    const AccountMoveSetup& setup() const { return m_setup; }
    Shown shown() const { return m_shown; }
    MoneyField* amountField() const { return m_amount; }
    MoneyField* descriptionField() const { return m_description; }
    MoneyChoice* destinationChoice() const { return m_destinationChoice; }
    MoneySummaryBox* summary() const { return m_summary; }
    MoneySubmitButton* submitButton() const { return m_submit; }
    MoneySendGuard* guard() const { return m_guard; }
    // The text shown in place of the form or of the destination drop-down.
    QLabel* messageLabel() const { return m_message; }
    QLabel* destinationMessage() const { return m_destinationMessage; }
    QPushButton* retryButton() const { return m_retry; }
    // The chosen destination's id, or "".
    QString destinationId() const { return m_destinationId; }
    // The amount error shown under the field.
    std::optional<QString> amountError() const;

    // Presses the submit button (Return in a field does the same).
    void submit();

Q_SIGNALS:
    // The request succeeded (the lists have been refreshed).
    void succeeded();
    void shownChanged();

private:
    void build();
    QWidget* buildForm(QWidget* parent);
    void candidatesChanged();
    void amountEdited();
    void refresh();
    void setShown(Shown shown);
    bool wholeForm() const { return m_setup.amountKind == MoneyField::Kind::wholeAmount; }
    bool isPage() const { return m_setup.presentation == AccountMoveSetup::Presentation::page; }
    std::optional<QString> computedError() const;
    // The amount against the balance: above it, or the balance unknown.
    std::optional<QString> capError(const Decimal& amount) const;
    QString destinationName() const;
    static QCoro::Task<void> press(QPointer<AccountMoveForm> self);
    static QCoro::Task<void> send(QPointer<AccountMoveForm> self, QPointer<AppContainer> container, AccountMoveSetup setup,
                                  QString destinationId, Decimal amount, QString description);

    AppContainer& m_container;
    AccountMoveSetup m_setup;
    std::unique_ptr<PreloadWatch<BankAccountRecord>> m_banks;
    QList<BankAccountRecord> m_candidates;
    QString m_destinationId;
    std::optional<QString> m_storedError;
    Shown m_shown = Shown::form;

    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_formPage = nullptr;
    QWidget* m_bottom = nullptr;
    MoneyChoice* m_destinationChoice = nullptr;
    QLabel* m_destinationMessage = nullptr;
    QWidget* m_destinationLoading = nullptr;
    QPushButton* m_retry = nullptr;
    MoneyField* m_amount = nullptr;
    MoneyField* m_description = nullptr;
    MoneySummaryBox* m_summary = nullptr;
    MoneySubmitButton* m_submit = nullptr;
    MoneySendGuard* m_guard = nullptr;
};

// A dialog around an AccountMoveForm: closes with true after the request
// succeeded; the close icon or Esc close it with no result.
class AccountMoveDialog : public MoneyDialogFrame {
    Q_OBJECT
public:
    AccountMoveDialog(AppContainer& container, AccountMoveSetup setup, QWidget* parent = nullptr);
    AccountMoveForm* form() const { return m_form; }

private:
    AccountMoveForm* m_form;
};

#pragma once

#include "appointments/appointment_record.h"
#include "appointments/appointment_booking.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContainer;
struct BankAccountRecord;
struct CashBoxRecord;
class MoneyChoice;
class MoneyField;
class MoneySendGuard;
class MoneySubmitButton;
class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
template <typename Row>
class PreloadWatch;

// Issuing an appointment's invoice: the price (the service's, changeable),
// an optional discount and whether the amount is paid now or left on the
// customer's account. One request (POST "/appointment/<id>/invoice"); the
// server makes the invoice and records the payment.

// The new invoice, and the server's text when its payment was not recorded.
struct AppointmentInvoiceResult {
    QString invoiceId;
    std::optional<QString> paymentError;
};

// The form, the content of AppointmentCheckoutDialog and AppointmentCheckoutSheet.
// The dialog sends a payment without an account (recorded as cash); the
// sheet makes the user pick a bank account or a cash box.
class AppointmentCheckoutForm : public QWidget {
    Q_OBJECT
public:
    AppointmentCheckoutForm(AppContainer& container, BookingPresentation presentation, AppointmentRecord record,
                            QWidget* parent = nullptr);
    ~AppointmentCheckoutForm() override;

    MoneyField* priceField() const { return m_price; }
    MoneyField* discountField() const { return m_discount; }
    QPushButton* paidButton() const { return m_paid; }
    QPushButton* onAccountButton() const { return m_onAccount; }
    QPushButton* bankCard() const { return m_bankCard; }
    QPushButton* cashCard() const { return m_cashCard; }
    // The drop-down of the chosen method's accounts.
    MoneyChoice* accountChoice() const { return m_method == QLatin1String("bank") ? m_bankChoice : m_cashChoice; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* noteLabel() const { return m_note; }
    QLabel* errorLabel() const { return m_error; }
    MoneySubmitButton* submitButton() const { return m_submit; }
    bool payNow() const { return m_payNow; }
    std::optional<QString> method() const { return m_method; }
    QString errorText() const;

    // The submit action; a press while one runs sends nothing.
    QCoro::Task<void> issue();

Q_SIGNALS:
    void issued(AppointmentInvoiceResult result);
    // Rows were shown or hidden (the sheet takes the new height).
    void contentChanged();

private:
    bool isSheet() const { return m_presentation == BookingPresentation::sheet; }
    void setPayNow(bool payNow);
    void setMethod(const QString& method);
    void listsChanged();
    void refresh();
    void setError(const QString& text);
    QJsonObject requestBody() const;
    QCoro::Task<void> send();

    AppContainer* m_container;
    BookingPresentation m_presentation;
    AppointmentRecord m_record;
    bool m_payNow = true;
    std::optional<QString> m_method;
    std::optional<QString> m_bankId;
    std::optional<QString> m_cashBoxId;
    bool m_hasBanks = false;
    bool m_hasCash = false;
    bool m_loading = false;

    MoneyField* m_price = nullptr;
    MoneyField* m_discount = nullptr;
    QPushButton* m_paid = nullptr;
    QPushButton* m_onAccount = nullptr;
    QLabel* m_customerHint = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_note = nullptr;
    QWidget* m_methods = nullptr;
    QPushButton* m_bankCard = nullptr;
    QPushButton* m_cashCard = nullptr;
    MoneyChoice* m_bankChoice = nullptr;
    MoneyChoice* m_cashChoice = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_error = nullptr;
    MoneySubmitButton* m_submit = nullptr;
    MoneySendGuard* m_guard = nullptr;
    std::unique_ptr<PreloadWatch<BankAccountRecord>> m_bankWatch;
    std::unique_ptr<PreloadWatch<CashBoxRecord>> m_cashWatch;
};

class AppointmentCheckoutDialog : public QDialog {
    Q_OBJECT
public:
    AppointmentCheckoutDialog(AppContainer& container, const AppointmentRecord& record, QWidget* parent = nullptr);
    AppointmentCheckoutForm* form() const { return m_form; }
    std::optional<AppointmentInvoiceResult> result() const { return m_result; }

private:
    AppointmentCheckoutForm* m_form;
    std::optional<AppointmentInvoiceResult> m_result;
};

class AppointmentCheckoutSheet : public BottomSheet {
    Q_OBJECT
public:
    AppointmentCheckoutSheet(AppContainer& container, const AppointmentRecord& record, QWidget* parent = nullptr);
    AppointmentCheckoutForm* form() const { return m_form; }
    std::optional<AppointmentInvoiceResult> result() const { return m_result; }

private:
    AppointmentCheckoutForm* m_form;
    std::optional<AppointmentInvoiceResult> m_result;
};

QCoro::Task<std::optional<AppointmentInvoiceResult>> showAppointmentCheckout(QWidget* context, AppContainer& container,
                                                                             BookingPresentation presentation,
                                                                             AppointmentRecord record);

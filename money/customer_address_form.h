#pragma once

#include "widgets/common/busy_button.h"
#include "money/customer_address.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class ToggleSwitch;

namespace AddressFormTexts {
inline const QString heading = QStringLiteral("آدرس جدید");
inline const QString title = QStringLiteral("عنوان (مثلاً خانه، محل کار)");
inline const QString province = QStringLiteral("استان");
inline const QString city = QStringLiteral("شهر");
inline const QString address = QStringLiteral("آدرس کامل *");
inline const QString plate = QStringLiteral("پلاک");
inline const QString unit = QStringLiteral("واحد");
inline const QString postalCode = QStringLiteral("کد پستی");
inline const QString receiverName = QStringLiteral("نام گیرنده");
inline const QString receiverPhone = QStringLiteral("موبایل گیرنده");
inline const QString note = QStringLiteral("نام و موبایل گیرنده خالی باشد، از اطلاعات مشتری استفاده می‌شود.");
inline const QString makeDefault = QStringLiteral("آدرس پیش‌فرض مشتری");
inline const QString save = QStringLiteral("ثبت آدرس");
inline const QString addressTooShort = QStringLiteral("آدرس حداقل ۵ کاراکتر باشد");
inline const QString postalCodeLength = QStringLiteral("کد پستی ۱۰ رقم است");
inline const QString saveFailed = QStringLiteral("خطا در ثبت آدرس");
} // namespace AddressFormTexts

// Persian and Arabic-Indic digits made ASCII, then surrounding blanks removed.
QString normalizeAddressDigits(const QString& text);

// The form that adds an address to a customer. With `forceDefault` the
// default switch is on and locked. A successful save emits `created`; a
// failed one shows a red snack bar on `snackScreen` (the screen beneath)
// and keeps what was typed.
class CustomerAddressForm : public QWidget {
    Q_OBJECT
public:
    CustomerAddressForm(QString customerId, bool forceDefault, QWidget* snackScreen, QWidget* parent = nullptr);

    QLineEdit* titleInput() const { return m_title; }
    QLineEdit* provinceInput() const { return m_province; }
    QLineEdit* cityInput() const { return m_city; }
    QPlainTextEdit* addressInput() const { return m_address; }
    QLineEdit* plateInput() const { return m_plate; }
    QLineEdit* unitInput() const { return m_unit; }
    QLineEdit* postalCodeInput() const { return m_postalCode; }
    QLineEdit* receiverNameInput() const { return m_receiverName; }
    QLineEdit* receiverPhoneInput() const { return m_receiverPhone; }
    ToggleSwitch* defaultSwitch() const { return m_default; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* addressError() const { return m_addressError; }
    QLabel* postalCodeError() const { return m_postalError; }
    bool isSaving() const { return m_saving; }

    // What the save button does.
    void save();
    // The address the inputs describe now (trimmed and normalised).
    CustomerAddress enteredAddress() const;

Q_SIGNALS:
    void created(const CustomerAddress& address);

private:
    bool validate();
    void setSaving(bool saving);
    QCoro::Task<void> send(CustomerAddress address);

    QString m_customerId;
    QPointer<QWidget> m_snackScreen;
    QLineEdit* m_title;
    QLineEdit* m_province;
    QLineEdit* m_city;
    QPlainTextEdit* m_address;
    QLineEdit* m_plate;
    QLineEdit* m_unit;
    QLineEdit* m_postalCode;
    QLineEdit* m_receiverName;
    QLineEdit* m_receiverPhone;
    ToggleSwitch* m_default;
    BusyButton* m_save;
    QLabel* m_addressError;
    QLabel* m_postalError;
    bool m_saving = false;
};

// Opens the form in a sheet over `context`; the created address, or none
// when the sheet is dismissed.
QCoro::Task<std::optional<CustomerAddress>> showCustomerAddressForm(QWidget* context, QString customerId,
                                                                   bool forceDefault);

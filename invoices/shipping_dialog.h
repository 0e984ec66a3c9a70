#pragma once

#include "money/customer_address.h"
#include "sales/shipping_records.h"
#include "widgets/common/bottom_sheet.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class BusyButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The carrier choice that stands for a carrier not in the options' list.
inline const QString kOtherCarrier = QStringLiteral("__other__");

// Whether a shipping may go from `current` (none: it is being started) to
// `target`: forward only (steps may be skipped), its own status again, or
// "canceled"; nothing leaves "delivered" or "canceled", and a start cannot
// be a cancel.
bool canChangeShippingStatus(const std::optional<QString>& current, const QString& target);
// The status chips the dialog offers for a current status, in step order.
QList<QString> offeredShippingStatuses(const std::optional<QString>& current);
// The address of a shipping already sent (or done, or cancelled) stays as it is.
bool shippingAddressLocked(const std::optional<InvoiceShipping>& shipping);
// The tracking code's hint shows for "shipped" with a carrier that is neither
// "پیک" nor "تحویل حضوری" ("سایر..." counts as such a carrier).
bool showsTrackingHint(const QString& status, const std::optional<QString>& carrier);

// What the user set in the dialog.
struct ShippingDialogValues {
    QString status;
    std::optional<QString> carrier;   // a carrier label, kOtherCarrier, or none
    QString otherCarrier;
    QString trackingCode;
    QString note;
    std::optional<QDate> date;        // a local calendar day
    std::optional<CustomerAddress> pickedAddress;
};

// The dialog's values at opening.
ShippingDialogValues initialShippingValues(const std::optional<InvoiceShipping>& shipping,
                                           const std::optional<QDateTime>& deliveryDate,
                                           const ShippingOptions& options,
                                           const std::optional<QString>& initialStatus);
// The change body: only what differs from the stored shipping (none: every
// stored value is none), "status" "canceled" with `cancel`. Cleared texts
// and a removed date go as null; an empty object means nothing changed.
QJsonObject buildShippingPatch(const ShippingDialogValues& values, const std::optional<InvoiceShipping>& shipping,
                               const std::optional<QDateTime>& deliveryDate, bool cancel);

// The sheet where a shipping is started, moved on, changed or cancelled. It
// sends nothing: it closes accepted with patch() (only what changed), or
// rejected when nothing changed or it was dismissed.
class ShippingDialog : public BottomSheet {
    Q_OBJECT
public:
    ShippingDialog(std::optional<InvoiceShipping> shipping, std::optional<QDateTime> deliveryDate,
                   ShippingOptions options, std::optional<QString> initialStatus,
                   std::optional<QString> customerId, QWidget* parent = nullptr);

    const QJsonObject& patch() const { return m_patch; }
    const ShippingDialogValues& values() const { return m_values; }

    QList<QPushButton*> statusChips() const { return m_chips; }
    QComboBox* carrierChoice() const { return m_carrier; }
    QLineEdit* otherCarrierField() const { return m_otherCarrier; }
    QPushButton* addressTile() const { return m_address; }
    QLineEdit* trackingField() const { return m_tracking; }
    QLabel* trackingHint() const { return m_hint; }
    QPushButton* dateTile() const { return m_date; }
    QToolButton* dateClearButton() const { return m_dateClear; }
    QPlainTextEdit* noteField() const { return m_note; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelShippingButton() const { return m_cancelShipping; }

    // Builds the body from what is set and closes with it.
    void finish(bool cancel);
    // What the tiles and the cancel button open; public for the tests.
    QCoro::Task<void> pickAddress();
    QCoro::Task<void> pickDate();
    QCoro::Task<void> askCancel();
    void setDate(const std::optional<QDate>& day);
    void setPickedAddress(const CustomerAddress& address);

private:
    void render();

    std::optional<InvoiceShipping> m_shipping;
    std::optional<QDateTime> m_deliveryDate;
    ShippingOptions m_options;
    std::optional<QString> m_customerId;
    ShippingDialogValues m_values;
    QJsonObject m_patch;

    QList<QPushButton*> m_chips;
    QComboBox* m_carrier = nullptr;
    QWidget* m_otherRow = nullptr;
    QLineEdit* m_otherCarrier = nullptr;
    QPushButton* m_address = nullptr;
    QLabel* m_addressLock = nullptr;
    QLineEdit* m_tracking = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_date = nullptr;
    QToolButton* m_dateClear = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancelShipping = nullptr;
};

// Opens the dialog and gives its body, or none (nothing changed, dismissed).
QCoro::Task<std::optional<QJsonObject>> showShippingDialog(QWidget* context, std::optional<QString> customerId,
                                                           std::optional<QDateTime> deliveryDate,
                                                           std::optional<QString> initialStatus,
                                                           ShippingOptions options,
                                                           std::optional<InvoiceShipping> shipping);

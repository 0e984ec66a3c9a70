#pragma once

#include "money/customer_address.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;
class MoneyChoice;
class MoneyField;
class QLabel;
class QPushButton;
class QToolButton;
class ToggleSwitch;

// What the user chose in the shipping section of a new invoice.
struct ShippingChoices {
    bool on = false;
    std::optional<QString> carrier;   // the carrier's label ("پیک"); none for "بعداً"
    QString trackingCode;
    QString note;
    std::optional<QDate> deliveryDate;   // a local calendar day
    std::optional<CustomerAddress> address;
};

// "delivery_date" of a day: 12:00 local time in UTC, "yyyy-MM-ddTHH:mm:ss.zzzZ".
QString deliveryDateText(QDate day);
// Adds what the choices send to the body of a new invoice: with the switch
// on, "shipping" (carrier, trimmed tracking code and note, address id, each
// only when it has a value; an empty object when none has) and
// "delivery_date" when a day is chosen. With the switch off, nothing.
void addShippingToBody(QJsonObject& body, const ShippingChoices& choices);

// The shipping section of the desktop invoice editor (new invoices only):
// "ارسال" with the switch "این سفارش ارسال دارد"; when on, the address tile
// (with a customer), the carrier drop-down, the tracking code, the delivery
// date tile and the note. Values stay while the switch is off and come back
// when it is turned on again.
class InvoiceShippingSection : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceShippingSection(AppContainer& container, QWidget* parent = nullptr);

    const ShippingChoices& choices() const { return m_choices; }
    // The editor's customer: a different id drops the chosen address.
    void setCustomer(const std::optional<QString>& customerId);

    ToggleSwitch* toggle() const { return m_switch; }
    QLabel* customerHint() const { return m_hint; }
    QPushButton* addressTile() const { return m_address; }
    MoneyChoice* carrierChoice() const { return m_carrier; }
    MoneyField* trackingField() const { return m_tracking; }
    QPushButton* dateTile() const { return m_date; }
    QToolButton* dateClearButton() const { return m_dateClear; }
    MoneyField* noteField() const { return m_note; }

    // What the tiles open; public for the tests.
    QCoro::Task<void> pickAddress();
    QCoro::Task<void> pickDate();
    void setAddress(const std::optional<CustomerAddress>& address);
    void setDeliveryDate(const std::optional<QDate>& day);

private:
    void render();
    void fillCarriers();

    AppContainer& m_container;
    ShippingChoices m_choices;
    std::optional<QString> m_customerId;
    ToggleSwitch* m_switch = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_fields = nullptr;
    QPushButton* m_address = nullptr;
    MoneyChoice* m_carrier = nullptr;
    MoneyField* m_tracking = nullptr;
    QPushButton* m_date = nullptr;
    QToolButton* m_dateClear = nullptr;
    MoneyField* m_note = nullptr;
};

#pragma once

#include "invoices/invoice_detail_sections.h"
#include "sales/sales_invoice.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class BusyButton;
class QLabel;
class QToolButton;

// An action that reaches the server, and the host's connection guard that
// runs it (offline: once the connection is back, while the host is shown).
using AsyncAction = std::function<QCoro::Task<void>()>;
using RunWhenConnected = std::function<void(AsyncAction)>;
// The guard of a screen: runs the action at once when the computer is online
// and `host` is still shown; offline, the no-connection notice runs it when
// the connection is back.
RunWhenConnected runWhenConnectedFor(QWidget* host);

// A shipping can still change: neither delivered nor cancelled, on an invoice that is not cancelled.
bool shippingEditable(const SalesInvoice& invoice);
// The step after the shipping's status (none after "shipped", for the last
// two statuses and for a status outside the steps).
std::optional<QString> nextShippingStatus(const QString& status);

// How one of the five steps is drawn.
struct ShippingStepLook {
    QString status;
    bool done = false;
    bool current = false;   // bold label
    QColor circle;
    std::optional<QDateTime> at;   // the first time the shipping reached it
};
QList<ShippingStepLook> shippingStepLooks(const InvoiceShipping& shipping, const ShippingOptions& options);

// The shipping of one sales invoice: its status as a badge and five steps,
// the carrier, tracking code, date, address and note, and the one place
// where a shipping is started, changed, moved on, cancelled or told to the
// customer. After a save the host gets the answered invoice (onUpdated) and
// hands it back through setInvoice().
class InvoiceShippingCard : public DetailSectionCard {
    Q_OBJECT
public:
    InvoiceShippingCard(AppContainer& container, SalesInvoice invoice, RunWhenConnected runWhenConnected,
                        std::function<void(const SalesInvoice&)> onUpdated, QWidget* parent = nullptr);

    void setInvoice(const SalesInvoice& invoice);
    const SalesInvoice& invoice() const { return m_invoice; }
    bool saving() const { return m_saving; }
    bool sharing() const { return m_sharing; }

    // The controls while shown (null otherwise).
    BusyButton* startButton() const { return m_start; }
    BusyButton* editButton() const { return m_edit; }
    BusyButton* sendButton() const { return m_send; }
    BusyButton* nextButton() const { return m_next; }
    QToolButton* copyButton() const { return m_copy; }
    QToolButton* trackButton() const { return m_track; }
    QLabel* statusBadge() const { return m_badge; }
    // The labels of the information rows in order.
    QStringList infoRowLabels() const { return m_rowLabels; }

    // What the controls run; public for the tests and the success message.
    QCoro::Task<void> openShippingDialog(std::optional<QString> initialStatus = std::nullopt);
    QCoro::Task<void> saveShipping(QJsonObject body);
    QCoro::Task<void> notifyCustomer();
    void copyTrackingCode();
    QCoro::Task<void> openTrackingLink();

private:
    void rebuild();
    void buildWithout();
    void buildWith(const InvoiceShipping& shipping);
    void addInfoRow(const QString& icon, const QString& label, const QString& value, QWidget* trailing = nullptr);
    void updateBusy();
    const ShippingOptions& options() const;

    AppContainer& m_container;
    SalesInvoice m_invoice;
    RunWhenConnected m_runWhenConnected;
    std::function<void(const SalesInvoice&)> m_onUpdated;
    bool m_saving = false;
    bool m_sharing = false;

    QWidget* m_body = nullptr;
    BusyButton* m_start = nullptr;
    BusyButton* m_edit = nullptr;
    BusyButton* m_send = nullptr;
    BusyButton* m_next = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_track = nullptr;
    QLabel* m_badge = nullptr;
    QStringList m_rowLabels;
};

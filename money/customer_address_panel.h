#pragma once

#include "money/customer_address.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace AddressPanelTexts {
inline const QString heading = QStringLiteral("آدرس ارسال");
inline const QString loadFailed = QStringLiteral("خطا در دریافت آدرس‌ها");
inline const QString retry = QStringLiteral("تلاش مجدد");
inline const QString empty = QStringLiteral("این مشتری هنوز آدرسی ندارد.");
inline const QString defaultBadge = QStringLiteral("پیش‌فرض");
inline const QString add = QStringLiteral("افزودن آدرس جدید");
} // namespace AddressPanelTexts

// Whether a new address must be the customer's default: only when the list
// has loaded and every address in it is the legacy one (or there is none).
// While the list is loading or has failed nothing is known, so the user
// decides.
bool newAddressForcedDefault(const AsyncValue<QList<CustomerAddress>>& addresses);

// The sheet in which an invoice's shipping address is chosen: the
// customer's addresses (the selected one, or with none every default one,
// marked), a row chosen closes the sheet with it; "افزودن آدرس جدید" adds one
// and closes the sheet with it.
class CustomerAddressesPanel : public QWidget {
    Q_OBJECT
public:
    CustomerAddressesPanel(QString customerId, std::optional<QString> selectedId, QWidget* parent = nullptr);
    ~CustomerAddressesPanel() override;

    QListWidget* list() const { return m_list; }
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* addButton() const { return m_add; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* emptyLabel() const { return m_empty; }
    const AsyncValue<QList<CustomerAddress>>& state() const;
    // Rows marked as selected, in order.
    QList<bool> selectionMarks() const;

    void choose(int row);
    // What the add button does.
    QCoro::Task<void> addAddressFromSheet();

Q_SIGNALS:
    // The sheet is to close with this address.
    void addressChosen(const CustomerAddress& address);
    void rendered();

private:
    void attach();
    void render();
    bool isSelected(const CustomerAddress& address) const;

    QString m_customerId;
    std::optional<QString> m_selectedId;
    std::shared_ptr<CustomerAddressesNotifier> m_notifier;
    QMetaObject::Connection m_watch;
    QStackedWidget* m_stack;
    QLabel* m_error;
    QPushButton* m_retry;
    QLabel* m_empty;
    QListWidget* m_list;
    QPushButton* m_add;
    QList<CustomerAddress> m_shown;
};

// Opens the address sheet over `context`: the address tapped or created, or
// none when it was dismissed.
QCoro::Task<std::optional<CustomerAddress>> showCustomerAddressesPanel(QWidget* context, QString customerId,
                                                                      std::optional<QString> selectedId);

#pragma once

#include "core/net/api_request.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "money/money_records.h"

#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContainer;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// One page of a customer's payments and receipts: 20 a page, optionally one
// kind ("withdrawal": received from the customer, "deposit": paid to the
// customer). The limit takes no part in equality.
struct CustomerPaymentsQuery {
    QString customerId;
    int page = 1;
    int limit = 20;
    std::optional<QString> type;

    friend bool operator==(const CustomerPaymentsQuery& a, const CustomerPaymentsQuery& b)
    {
        return a.customerId == b.customerId && a.page == b.page && a.type == b.type;
    }
};
size_t qHash(const CustomerPaymentsQuery& query, size_t seed = 0) noexcept;

// "page", "limit" and, only when set, "type".
QueryParams customerPaymentsParameters(const CustomerPaymentsQuery& query);

// One page as the server answered it (GET "/customer/<id>/payments"): the
// answer's JSON object; loading, or failed with the error's text.
class CustomerPaymentsEntry : public StateNotifier<AsyncValue<QJsonObject>> {
    Q_OBJECT
public:
    CustomerPaymentsEntry(AppContainer& container, CustomerPaymentsQuery query);

private:
    static QCoro::Task<void> load(QPointer<CustomerPaymentsEntry> self, AppContainer* container,
                                  CustomerPaymentsQuery query);
};

// The pages are kept for the run, and fetched again after every payment or
// receipt (refreshAfterMoneyMoved), so a new movement always shows.
inline const ProviderFamily<CustomerPaymentsEntry, CustomerPaymentsQuery> customerPaymentsProvider{
    [](AppContainer& container, const CustomerPaymentsQuery& query) {
        return makeShared<CustomerPaymentsEntry>(container, query);
    }};

// One movement as the list shows it.
struct CustomerPaymentRow {
    bool paid = false;          // "action" "deposit": paid to the customer
    Decimal amount;
    QString dateText;           // jalaliLongDate of "created_at"
    QString description;        // empty when absent or blank
};
// The rows of an answer's "data" (elements that are not objects skipped).
QList<CustomerPaymentRow> readCustomerPayments(const QJsonObject& answer);
// "meta"."pages", 1 when absent or below 1.
int customerPaymentPages(const QJsonObject& answer);

// The page of "/customer/payment" (and the body of CustomerPaymentsDialog): "سوابق پرداخت‌های " + the name; the kind
// filter ("نوع تراکنش": "دریافت", "پرداخت") with "حذف فیلتر", the movements
// as cards, and the pager ("قبلی", "صفحه n از m", "بعدی").
class CustomerPaymentsScreen : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, failed, list };

    explicit CustomerPaymentsScreen(const CustomerRecord& customer, QWidget* parent = nullptr);
    CustomerPaymentsScreen(AppContainer& container, const CustomerRecord& customer, QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    int page() const { return m_query.page; }
    std::optional<QString> type() const { return m_query.type; }
    QComboBox* kindBox() const { return m_kind; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QLabel* errorLabel() const { return m_error; }
    const QList<CustomerPaymentRow>& rows() const { return m_rows; }
    QList<QWidget*> rowWidgets() const { return m_rowWidgets; }

    void setPage(int page);
    void setType(const std::optional<QString>& type);

Q_SIGNALS:
    void shownChanged();

private:
    void watch();
    void render();

    AppContainer& m_container;
    CustomerRecord m_customer;
    CustomerPaymentsQuery m_query;
    std::shared_ptr<CustomerPaymentsEntry> m_entry;
    QMetaObject::Connection m_connection;
    Shown m_shown = Shown::loading;
    QList<CustomerPaymentRow> m_rows;
    QList<QWidget*> m_rowWidgets;

    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_list = nullptr;
    QComboBox* m_kind = nullptr;
    QPushButton* m_clear = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_pageLabel = nullptr;
};

// The customer's payments list in the workspace: the page's content in a
// dialog, closed by "بستن" or Escape.
class CustomerPaymentsDialog : public QDialog {
    Q_OBJECT
public:
    CustomerPaymentsDialog(AppContainer& container, const CustomerRecord& customer, QWidget* parent = nullptr);

    CustomerPaymentsScreen* screen() const { return m_screen; }
    QPushButton* closeButton() const { return m_close; }

private:
    CustomerPaymentsScreen* m_screen;
    QPushButton* m_close;
};

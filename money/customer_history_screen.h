#pragma once

#include "money/money_records.h"

#include <QDialog>
#include <QJsonObject>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;
class ApiClient;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class ProgressRing;

// GET "/customer/<id>/summary": the answer's "data" object as it is. Throws
// the client's error, or JsonFormatError when "data" is not an object.
QCoro::Task<QJsonObject> fetchCustomerSummary(ApiClient& client, QString customerId);

// What both presentations of a customer's history share: the summary, fetched
// afresh each time a view opens (so a payment recorded since shows), a
// loading ring, and "خطا: " with the error when the fetch failed.
class CustomerHistoryView : public QWidget {
    Q_OBJECT
public:
    enum class Style { Page, Dialog };
    CustomerHistoryView(AppContainer& container, CustomerRecord customer, Style style, QWidget* parent = nullptr);

    const std::optional<QJsonObject>& summary() const { return m_summary; }
    bool loading() const { return m_loading; }
    const CustomerRecord& customer() const { return m_customer; }

Q_SIGNALS:
    void loaded();

private:
    void load();
    void render();
    QWidget* pageContent();
    QWidget* dialogContent();

    AppContainer& m_container;
    CustomerRecord m_customer;
    Style m_style;
    QStackedLayout* m_stack = nullptr;
    bool m_loading = true;
    QString m_error;
    std::optional<QJsonObject> m_summary;
    QWidget* m_content = nullptr;
};

// The full-screen page of a customer's history, with "خروجی PDF" (share).
class CustomerHistoryScreen : public QWidget {
    Q_OBJECT
public:
    CustomerHistoryScreen(AppContainer& container, const CustomerRecord& customer, QWidget* parent = nullptr);

    CustomerHistoryView* view() const { return m_view; }
    QToolButton* exportButton() const { return m_export; }
    bool exporting() const { return m_exporting; }

    void exportPdf();

private:
    QCoro::Task<void> runExport(QJsonObject summary);
    void renderExport();

    AppContainer& m_container;
    CustomerHistoryView* m_view = nullptr;
    QToolButton* m_export = nullptr;
    ProgressRing* m_ring = nullptr;
    bool m_exporting = false;
};

// The workspace's dialog of a customer's history, with "چاپ" and "اشتراک‌گذاری".
// A failed print or share says what failed.
class CustomerHistoryDialog : public QDialog {
    Q_OBJECT
public:
    CustomerHistoryDialog(AppContainer& container, const CustomerRecord& customer, QWidget* parent = nullptr);

    CustomerHistoryView* view() const { return m_view; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* shareButton() const { return m_share; }
    // The line under the buttons that says what failed ("" when nothing did).
    QString failureText() const;

private:
    void run(bool print);

    AppContainer& m_container;
    CustomerHistoryView* m_view = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_share = nullptr;
    class QLabel* m_failure = nullptr;
    bool m_busy = false;
};

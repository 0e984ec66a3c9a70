#pragma once

#include "staff/staff_earnings.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class AppContainer;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// The full-screen page "سهم درآمد کارمندان": the commissions of one Jalali
// month with their totals, month by month, and the payout of a row's
// remaining amount. F5 fetches the month again (the desktop's pull to
// refresh); so do a month change, a retry and a successful payout.
class StaffEarningsScreen : public QWidget {
    Q_OBJECT
public:
    explicit StaffEarningsScreen(QWidget* parent = nullptr);
    StaffEarningsScreen(AppContainer& container, QWidget* parent = nullptr);

    EarningsMonth month() const { return m_month; }
    bool isLoading() const;
    // Requests the month again.
    void refresh();
    void shiftMonth(int delta);
    QLabel* monthLabel() const { return m_monthLabel; }
    // The totals lines, in order.
    QStringList totalsLines() const;
    // The shown rows' cards, in order.
    QList<QWidget*> rowCards() const { return m_rowCards; }
    QPushButton* retryButton() const { return m_retry; }
    // Opens the payout of a row (its "پرداخت" button).
    void openPayout(const QJsonObject& row);

Q_SIGNALS:
    // The month's answer (or its failure) has been shown.
    void monthShown();

private:
    void build();
    void render(const QJsonObject& body);
    QWidget* makeRowCard(const QJsonObject& row);
    static QCoro::Task<void> fetch(QPointer<StaffEarningsScreen> self, int request);
    static QCoro::Task<void> payout(QPointer<StaffEarningsScreen> self, QJsonObject row);

    AppContainer& m_container;
    EarningsMonth m_month;
    int m_request = 0;
    bool m_payoutOpening = false;
    QStackedLayout* m_stack;
    QWidget* m_loading;
    QWidget* m_failure;
    QPushButton* m_retry;
    QWidget* m_scroll;
    QWidget* m_content;
    QLabel* m_monthLabel;
    QList<QLabel*> m_totals;
    QLabel* m_emptyRows;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_rowCards;
};

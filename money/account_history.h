#pragma once

#include "money/account_transactions.h"
#include "money/money_records.h"

#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class AppContainer;
class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// Where a history is shown: a dialog over the workspace, or a full-screen page.
enum class HistoryPresentation { dialog, page };

// The history of one account: the month ("ماه": "همه" and the twelve Jalali
// months of the current year) and kind ("نوع تراکنش": "همه", "برداشت",
// "واریز") dropdowns, then the transactions of the current page (20) with the
// pager. Choosing a month or a kind goes back to page 1. Each change of page
// or filter fetches afresh; an answer for an earlier query is dropped.
//
// The four presentations draw rows and pager as the history screens do: the
// dialogs a bordered row with a coloured badge and the unsigned amount and an
// always-shown pager; the bank page a card with a signed amount ("-" for a
// withdrawal, "+" otherwise); the cash box page a shadowed box with "+ " for a
// deposit and "− " otherwise, the description, "قبلی"/"بعدی", "تلاش مجدد"
// after a failure and a refresh (F5); the pages show the pager only from two
// pages on. The cash box presentations show a transaction's description.
class AccountHistoryView : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, error, empty, rows };

    AccountHistoryView(AppContainer& container, AccountKind kind, HistoryPresentation presentation,
                       QString accountId, QWidget* parent = nullptr);

    State state() const { return m_state; }
    int page() const { return m_page; }
    int pageCount() const { return m_pages; }
    int month() const { return m_month; }
    QString kindFilter() const { return m_kind; }
    QComboBox* monthBox() const { return m_monthBox; }
    QComboBox* kindBox() const { return m_kindBox; }
    QAbstractButton* previousButton() const { return m_previous; }
    QAbstractButton* nextButton() const { return m_next; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QWidget* pager() const { return m_pager; }
    QLabel* errorLabel() const { return m_errorText; }
    QPushButton* retryButton() const { return m_retry; }
    // The rows shown, in order.
    QList<QWidget*> rowWidgets() const { return m_rowWidgets; }
    const QList<TransactionRow>& rows() const { return m_rows; }

    // The day whose Jalali year the months belong to (today unless a test sets it).
    void setToday(QDate today);
    // Fetches the current query again.
    void reload();

Q_SIGNALS:
    void stateChanged();

private:
    void requery();
    void apply(int generation, const QJsonObject& answer);
    void fail(int generation, const QString& message);
    void setState(State state);
    QWidget* makeRow(const TransactionRow& row);
    void updatePager();
    static QCoro::Task<void> load(QPointer<AccountHistoryView> self, AppContainer* container, AccountKind kind,
                                  int generation, QString accountId, int page, int month, QString type, QDate today);

    AppContainer& m_container;
    AccountKind m_accountKind;
    HistoryPresentation m_presentation;
    QString m_accountId;
    QDate m_today;
    int m_page = 1;
    int m_pages = 1;
    int m_month = 0;
    QString m_kind;
    int m_generation = 0;
    State m_state = State::loading;
    QList<TransactionRow> m_rows;
    QList<QWidget*> m_rowWidgets;

    QComboBox* m_monthBox = nullptr;
    QComboBox* m_kindBox = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loadingPage = nullptr;
    QWidget* m_errorPage = nullptr;
    QWidget* m_emptyPage = nullptr;
    QWidget* m_rowsPage = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_pager = nullptr;
    QAbstractButton* m_previous = nullptr;
    QAbstractButton* m_next = nullptr;
    QLabel* m_pageLabel = nullptr;
};

// The workspace dialogs of "سوابق" (at most 640 × 720): "تراکنش‌های " + the
// account's name with a close button, the history below. They give nothing back.
class BankHistoryPanel : public QDialog {
    Q_OBJECT
public:
    BankHistoryPanel(AppContainer& container, const BankAccountRecord& account, QWidget* parent = nullptr);
    AccountHistoryView* history() const { return m_history; }

private:
    AccountHistoryView* m_history;
};

class CashHistoryPanel : public QDialog {
    Q_OBJECT
public:
    CashHistoryPanel(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent = nullptr);
    AccountHistoryView* history() const { return m_history; }

private:
    AccountHistoryView* m_history;
};

// The pages of "/bank/transactions" and "/cash/transactions": an app bar with
// "سوابق " + the name and the back arrow, the history below.
class BankHistoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit BankHistoryScreen(const BankAccountRecord& account, QWidget* parent = nullptr);
    BankHistoryScreen(AppContainer& container, const BankAccountRecord& account, QWidget* parent = nullptr);
    AccountHistoryView* history() const { return m_history; }

private:
    AccountHistoryView* m_history;
};

class CashHistoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit CashHistoryScreen(const CashBoxRecord& cashBox, QWidget* parent = nullptr);
    CashHistoryScreen(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent = nullptr);
    AccountHistoryView* history() const { return m_history; }

private:
    AccountHistoryView* m_history;
};

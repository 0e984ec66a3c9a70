#pragma once

#include "reports/report_periods.h"

#include <QWidget>

#include <memory>

class AppContainer;
class QButtonGroup;
class QVBoxLayout;
class ReportPeriodControls;
class ReportsController;
class QPushButton;

// The kinds of report, in the order of the panel's chips and the page's tabs.
enum class ReportKind { MonthlySales, PaymentStatus, TopProducts, OpenInvoices, ExpenseMonthly };
QString reportKindLabel(ReportKind kind);

// The workspace tab "گزارشات": one report at a time, chosen with chips, over
// the shared reports state. On opening it loads every report; the period row
// (for the two monthly reports) reloads those two. Each load it starts first
// clears an earlier error, so a failure does not hide the reports once a
// later load has been asked for.
class ReportsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReportsPanel(QWidget* parent = nullptr);
    explicit ReportsPanel(AppContainer& container, QWidget* parent = nullptr);

    ReportKind kind() const { return m_kind; }
    void setKind(ReportKind kind);
    QPushButton* chip(ReportKind kind) const;
    ReportPeriodControls* periodControls() const { return m_period; }
    QWidget* body() const { return m_body; }

private:
    void render();
    void reloadPeriod();

    std::shared_ptr<ReportsController> m_controller;
    ReportKind m_kind = ReportKind::MonthlySales;
    QButtonGroup* m_chips;
    ReportPeriodControls* m_period;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
};

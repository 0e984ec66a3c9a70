#pragma once

#include "reports/report_periods.h"
#include "reports/reports_panel.h"

#include <QWidget>

#include <memory>

class AppContainer;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class ReportsController;

// The page "/reports": the five reports as five tabs over the shared state,
// a reload button in the app bar, the period cards on the two monthly tabs.
// Opening, reloading and retrying run every load after clearing the error; a
// period change clears the error and reloads the two monthly reports.
class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget* parent = nullptr);
    explicit ReportsScreen(AppContainer& container, QWidget* parent = nullptr);

    QTabBar* tabBar() const { return m_tabs; }
    QToolButton* reloadButton() const { return m_reload; }
    QWidget* body() const { return m_body; }
    const PeriodChoice& choice() const { return m_choice; }
    int year() const { return m_year; }
    void reloadAll();

private:
    void render();
    QWidget* tabPage(ReportKind kind);

    std::shared_ptr<ReportsController> m_controller;
    PeriodChoice m_choice;
    int m_year;
    QTabBar* m_tabs;
    QToolButton* m_reload;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
};

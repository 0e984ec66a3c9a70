#pragma once

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>

class AppContainer;
class DashboardNotifier;
class QVBoxLayout;

// One tappable card of the dashboard: a title and lines below it; the whole
// card is one button (Enter and Space press it too).
class DashboardCard : public QPushButton {
    Q_OBJECT
public:
    DashboardCard(const QString& title, const QStringList& lines, bool large, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QStringList lines() const { return m_lines; }
    // As tall as its texts: a push button's own hint knows only its label,
    // and the style's button height would squash the card to one line.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QString m_title;
    QStringList m_lines;
};

// The owner's first workspace tab "داشبورد": bank and cash balances,
// debtors and creditors, open and part-paid invoices, profit and loss, each
// card opening the tab its figures come from (by side-menu group, through the
// workspace's open-tab callback), and the update banner. It asks the summary
// again every time it opens; an error shows until the next opening. With the
// brand or category module switched on (moduleSettingsProvider, off by
// default) a "برندها" / "دسته‌بندی‌ها" card opens that list; a switch shows at
// once.
class DashboardPanel : public QWidget {
    Q_OBJECT
public:
    explicit DashboardPanel(QWidget* parent = nullptr);
    explicit DashboardPanel(AppContainer& container, QWidget* parent = nullptr);

    QWidget* body() const { return m_body; }
    QList<DashboardCard*> cards() const;

private:
    void render();
    QWidget* page();

    AppContainer& m_container;
    std::shared_ptr<DashboardNotifier> m_notifier;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
};

#pragma once

#include "widgets/common/line_icons.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppContainer;
class QVariantAnimation;
struct CurrentUser;

// The bottom bar of full-screen pages: "خانه", "ثبت فاکتور", "تنظیمات" (not for
// staff, nor while the user is still loading) and "پشتیبانی". It follows the
// current user; the selected item shows its filled icon, slightly enlarged and
// raised, the others outlined icons and dimmed labels. A tap reports the
// item's position among the items shown.
class AppBottomNav : public QWidget {
    Q_OBJECT
public:
    using TapCallback = std::function<void(int position)>;

    static inline const QString homeLabel = QStringLiteral("خانه");
    static inline const QString newInvoiceLabel = QStringLiteral("ثبت فاکتور");
    static inline const QString settingsLabel = QStringLiteral("تنظیمات");
    static inline const QString supportLabel = QStringLiteral("پشتیبانی");
    static constexpr int emphasisDurationMs = 250;

    AppBottomNav(int selectedIndex, TapCallback onTap, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // The labels of the items shown, in order.
    QStringList labels() const;
    QAbstractButton* itemAt(int position) const;
    int count() const { return static_cast<int>(m_items.size()); }

private:
    void render(const CurrentUser& user);

    int m_selected;
    TapCallback m_onTap;
    QList<QAbstractButton*> m_items;
    QList<QString> m_shown;
};

// The route of each item the bar shows to `user`, in the bar's order.
QStringList bottomNavRoutes(const CurrentUser& user);

// Pushes the route of the bar's item at `position` on top of `context`'s page,
// for the current user of `container` (a user still loading counts as staff).
// "خانه" instead goes back to the workspace when one is below the page (its
// tabs as they were). A position outside the bar does nothing.
void openBottomNavTab(QWidget* context, AppContainer& container, int position);

// Makes AppBottomNav the main menu of full-screen pages (widgets/common/
// main_menu_bar.h), its first item selected, and MainMenuNavigation their
// default tap handler. Called once at start.
void installAppBottomNav();

// The bar's tap handler bound to one screen; usable as an AppBottomNav::TapCallback.
class MainMenuNavigation {
public:
    explicit MainMenuNavigation(QWidget* screen) : m_screen(screen) {}
    void operator()(int position) const;

private:
    QPointer<QWidget> m_screen;
};

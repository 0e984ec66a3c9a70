#pragma once

#include <QWidget>

class AppContainer;
class QAbstractButton;
class QLabel;
class QVBoxLayout;

// The two module switches, each on a card: "نمایش دسته‌بندی" and
// "نمایش برندها". A switch moves once the store holds its new value.
class ModuleSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ModuleSettingsPanel(AppContainer& container, QWidget* parent = nullptr);

    QAbstractButton* categoriesSwitch() const { return m_categories; }
    QAbstractButton* brandsSwitch() const { return m_brands; }

private:
    QAbstractButton* m_categories = nullptr;
    QAbstractButton* m_brands = nullptr;
};

// The full-screen page of route "/settings": for the owner, the entries
// "تنظیمات ماژول‌ها" and "تنظیمات فاکتور", each opening its own full-screen
// page on top; for anyone else (and while the profile loads) a line saying
// there is nothing to show.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    explicit SettingsPage(AppContainer& container, QWidget* parent = nullptr);

    // The entries shown (none for a staff member).
    QList<QAbstractButton*> entries() const;
    QLabel* emptyText() const { return m_empty; }

private:
    void render();

    AppContainer& m_container;
    QWidget* m_body;
    QVBoxLayout* m_list;
    QLabel* m_empty = nullptr;
    QList<QAbstractButton*> m_entries;
    bool m_owner = false;
    bool m_rendered = false;
};

// The full-screen pages the owner opens from "/settings".
QWidget* makeModuleSettingsPage(AppContainer& container);
QWidget* makeInvoiceSettingsPage(AppContainer& container);

#pragma once

#include "widgets/common/line_icons.h"

#include <QAbstractButton>
#include <QWidget>

class QLabel;
struct CurrentUser;

// One entry of the account area: its icon and label in one row (the icon
// alone while the menu is narrow). Space, Enter and Return press it.
class AccountEntry : public QAbstractButton {
    Q_OBJECT
public:
    AccountEntry(LineIcon icon, const QString& label, QWidget* parent = nullptr);

    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    LineIcon m_icon;
    bool m_narrow = false;
};

// The foot of the side menu: the signed-in user's name and the doors to the
// shell's own pages, "پروفایل" (which holds the sign-out), "پشتیبانی" and
// "تغییرات نسخه", each opened full-screen over the workspace (its back arrow
// returns with the tabs as they were). It follows the current user and the
// menu's width.
class AccountArea : public QWidget {
    Q_OBJECT
public:
    // Shown until the profile has loaded, and when it gives no name.
    static inline const QString fallbackName = QStringLiteral("حساب کاربری");

    explicit AccountArea(QWidget* parent = nullptr);

    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }
    QString shownName() const;
    AccountEntry* profileEntry() const { return m_profile; }
    AccountEntry* supportEntry() const { return m_support; }
    AccountEntry* versionChangesEntry() const { return m_versionChanges; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render(const CurrentUser& user);
    AccountEntry* addEntry(LineIcon icon, const QString& label, QLatin1String route);

    bool m_narrow = false;
    QString m_name;
    QLabel* m_avatar;
    QLabel* m_nameLabel;
    AccountEntry* m_profile = nullptr;
    AccountEntry* m_support = nullptr;
    AccountEntry* m_versionChanges = nullptr;
};

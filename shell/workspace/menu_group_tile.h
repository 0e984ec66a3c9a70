#pragma once

#include "widgets/common/line_icons.h"

#include <QAbstractButton>
#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;

// A group's header row: its icon and, while the menu is wide, its label and a
// chevron that shows whether the group is open.
class MenuGroupHeader : public QAbstractButton {
    Q_OBJECT
public:
    MenuGroupHeader(LineIcon icon, const QString& label, QWidget* parent = nullptr);

    void setOpen(bool open);
    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    LineIcon m_icon;
    bool m_open = false;
    bool m_narrow = false;
};

// An item of a group: one tappable row with its label.
class MenuItemRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit MenuItemRow(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// One group of the side menu: its header and, below it, its item, which is
// shown only while the group is open and the menu is wide. The item appears
// and disappears with a short cross-fade and takes no space while hidden.
class MenuGroupTile : public QWidget {
    Q_OBJECT
public:
    MenuGroupTile(LineIcon icon, const QString& label, const QString& itemLabel, QWidget* parent = nullptr);

    MenuGroupHeader* header() const { return m_header; }
    MenuItemRow* item() const { return m_item; }
    // Whether the item is (or is becoming) shown.
    bool itemsShown() const { return m_itemsShown; }

    // The group's open flag and the menu's width state; `animate` cross-fades the item.
    void setState(bool open, bool narrow, bool animate);

    static constexpr int fadeDurationMs = 200;

Q_SIGNALS:
    void headerTapped();
    void itemTapped();

private:
    void showItems(bool shown, bool animate);

    MenuGroupHeader* m_header;
    QWidget* m_items;
    MenuItemRow* m_item;
    QGraphicsOpacityEffect* m_fade;
    QVariantAnimation m_fadeAnimation;
    bool m_itemsShown = false;
};

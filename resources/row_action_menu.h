#pragma once

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QKeyEvent;
class QMenu;
class QWidget;

// The menu of a row's actions, the one way every list (the grid's rows, the
// page's cards) offers them from the keyboard: the Menu key or Shift+F10
// opens it at the row, the keyboard starts on the first action and a screen
// reader says each action by its label as the keyboard reaches it.
namespace RowActionMenu {

struct Item {
    QString label;
    QIcon icon;
    std::function<void()> run;
};

// Whether `event` asks for the row's menu: the Menu key, or Shift+F10.
bool isMenuKey(const QKeyEvent* event);

// A menu of `items` in `parent`'s direction, named for screen readers; null
// when there are none. The caller shows it (or hands it to `popup`).
QMenu* make(const QList<Item>& items, QWidget* parent);

// Shows `menu` at `globalPos`, deleted once it closes, with the keyboard on
// its first action.
void popup(QMenu* menu, const QPoint& globalPos);

} // namespace RowActionMenu

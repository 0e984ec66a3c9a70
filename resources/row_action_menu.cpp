/*
 * Recognises the keys that ask for a row's menu, builds that menu from a list of items and opens
 * it. popup uses its menu without a null check, so a caller must first test what make returned.
 */
#include "resources/row_action_menu.h"

#include "resources/engine_texts.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace RowActionMenu {

bool isMenuKey(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Menu)
        return true;
    // Shift is tested as one bit, so Ctrl+Shift+F10 counts too.
    return event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier);
}

QMenu* make(const QList<Item>& items, QWidget* parent)
{
    if (items.isEmpty())
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("rowActionMenu"));
    menu->setLayoutDirection(parent ? parent->layoutDirection() : Qt::RightToLeft);
    menu->setAccessibleName(EngineTexts::rowActionsTitle);
    for (const Item& item : items) {
        QAction* action = menu->addAction(item.icon, item.label);
        // What a screen reader says when the keyboard reaches it.
        action->setToolTip(item.label);
        // Each action holds its own copy of run, so the item list may be gone by the time an
        // action is chosen.
        QObject::connect(action, &QAction::triggered, menu, [run = item.run] {
            if (run)
                run();
        });
    }
    return menu;
}

void popup(QMenu* menu, const QPoint& globalPos)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    if (!menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().constFirst());
}

} // namespace RowActionMenu

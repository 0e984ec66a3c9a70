/*
 * Sets up the push buttons and round icon buttons of list bars through fixed sizes and the dynamic
 * properties that style sheets select on, with makeAppBarButton passing its new button to
 * styleAppBarButton so that both routes end in the same setup.
 */
#include "resources/list_bar_buttons.h"

#include "widgets/common/icon_button.h"

#include <QIcon>
#include <QPushButton>
#include <QToolButton>

QPushButton* makeToolbarButton(const QIcon& icon, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(icon, text, parent);
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setProperty("toolbarButton", true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(18, 18));
    return button;
}

QToolButton* makeAppBarButton(const QIcon& icon, const QString& label, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    styleAppBarButton(button, icon, label);
    return button;
}

void styleAppBarButton(QToolButton* button, const QIcon& icon, const QString& label)
{
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    // The fixed square leaves 9 px around the 22 px icon on each side, (40 - 22) / 2.
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    labelIconButton(button, label);
    button->setProperty("iconButton", QStringLiteral("round"));
}

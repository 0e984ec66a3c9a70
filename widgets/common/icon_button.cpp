/*
 * Also sets StrongFocus, so the button takes focus by both Tab and click.
 */
#include "widgets/common/icon_button.h"

#include <QAbstractButton>

void labelIconButton(QAbstractButton* button, const QString& label)
{
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setProperty("iconButton", true);
    button->setFocusPolicy(Qt::StrongFocus);
}

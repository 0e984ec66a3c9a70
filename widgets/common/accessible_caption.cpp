/*
 * Sets the accessible name of an input, then, for a combo box that has a parent, finds or creates
 * the sibling label tied to it and writes the caption there.
 */
#include "widgets/common/accessible_caption.h"

#include <QComboBox>
#include <QLabel>

void setAccessibleCaption(QWidget* input, const QString& caption)
{
    if (!input)
        return;
    input->setAccessibleName(caption);
    QWidget* parent = input->parentWidget();
    if (!qobject_cast<QComboBox*>(input) || !parent)
        return;
    // Qt finds a widget's labels among its siblings (QLabel::buddy).
    QLabel* label = nullptr;
    for (QLabel* sibling : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (sibling->buddy() == input) {
            label = sibling;
            break;
        }
    }
    if (!label) {
        // The parent owns the new label, and a later call finds it by its buddy instead of adding
        // another.
        label = new QLabel(parent);
        label->setObjectName(QStringLiteral("accessibleCaption"));
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(input);
        label->hide();
    }
    label->setText(caption);
}

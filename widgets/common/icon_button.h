#pragma once

#include <QString>

class QAbstractButton;

// Gives a button that shows only an icon the label it would otherwise show:
// its tooltip and its accessible name, and marks it for the style sheet's
// icon-button look (`iconButton` property: no frame, a tint on hover, a ring
// on keyboard focus).
void labelIconButton(QAbstractButton* button, const QString& label);

#pragma once

#include <QString>

class QWidget;

// Gives an input its caption for screen readers, whatever draws the caption
// (a floating label painted on a field box, a placeholder). The input's
// accessible name is the caption; a combo box, which Qt reads by its current
// value on Linux and names through a label relation instead, also gets a
// hidden label sibling whose buddy it is, so that "وضعیت" is read as
// "وضعیت" and not as its choice "فعال". Calling it again renames.
void setAccessibleCaption(QWidget* input, const QString& caption);

#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// Line icons of the resource lists, drawn in any colour and sharp at any size.
enum class ListIcon {
    search,
    clear,
    add,
    edit,
    remove,   // a waste bin
    download,
    emptyBox, // the empty state of a list
    error,    // a circle with "!"
};

QIcon listIcon(ListIcon icon, const QColor& color);
QPixmap listIconPixmap(ListIcon icon, int size, const QColor& color, qreal devicePixelRatio = 2.0);

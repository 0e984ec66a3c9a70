#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

// The workspace's icons: simple line drawings on a 24-unit grid, drawn with
// QPainter so they take any colour of the theme and stay sharp at any scale.
enum class LineIcon {
    Dashboard,
    Invoice,
    People,
    Product,
    CashBox,
    Bank,
    Expense,
    Cheque,
    Reports,
    Calendar,
    Settings,
    Home,
    Support,
    MenuOpen,   // the side menu is wide (tap narrows it)
    Menu,       // the side menu is narrow (tap widens it)
    ChevronDown,
    ChevronUp,
    Close,
    Back,
    EmptyTabs,
    Preparing,
    Search,     // "رفتن به صفحه"
    Person,     // the signed-in user, the profile
    News,       // the version changes
};

struct LineIconStyle {
    QColor color;
    // Filled: the shape is filled with `color` and its inner lines are drawn
    // in `detailColor` (the bottom bar's selected item).
    bool filled = false;
    QColor detailColor = Qt::white;
    // Mirrored left to right (arrows in a right-to-left interface).
    bool mirrored = false;
    qreal strokeWidth = 1.7;   // in grid units
};

void paintLineIcon(QPainter& painter, const QRectF& box, LineIcon icon, const LineIconStyle& style);
QPixmap lineIconPixmap(LineIcon icon, int size, const LineIconStyle& style, qreal devicePixelRatio = 2.0);
QIcon lineIconIcon(LineIcon icon, int size, const LineIconStyle& style);

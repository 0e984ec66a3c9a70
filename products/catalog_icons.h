#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the product screens (products/icons/*.svg).
enum class CatalogIcon {
    AdjustStock, Variants, StockHistory, Attributes,
    TrendUp, TrendDown, More, Plus, Warning, Inventory, Magic,
};

// The icon drawn in `color` (the theme's primary colour when none is given).
QIcon catalogIcon(CatalogIcon icon, const QColor& color = {});

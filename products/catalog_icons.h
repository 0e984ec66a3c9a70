#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the product screens (products/icons/*.svg).
enum class CatalogIcon { AdjustStock, Variants, StockHistory, Attributes };

// The icon drawn in `color` (the theme's primary colour when none is given).
QIcon catalogIcon(CatalogIcon icon, const QColor& color = {});

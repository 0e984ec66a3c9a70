/*
 * Maps each icon value to an SVG resource and has it tinted in the requested colour.
 */
#include "products/catalog_icons.h"

#include "widgets/theme/theme.h"
#include "resources/engine_icons.h"


namespace {

QString fileName(CatalogIcon icon)
{
    switch (icon) {
    case CatalogIcon::AdjustStock: return QStringLiteral("adjust_stock");
    case CatalogIcon::Variants: return QStringLiteral("variants");
    case CatalogIcon::StockHistory: return QStringLiteral("stock_history");
    case CatalogIcon::Attributes: return QStringLiteral("attributes");
    case CatalogIcon::TrendUp: return QStringLiteral("trend_up");
    case CatalogIcon::TrendDown: return QStringLiteral("trend_down");
    case CatalogIcon::More: return QStringLiteral("more");
    case CatalogIcon::Plus: return QStringLiteral("plus");
    case CatalogIcon::Warning: return QStringLiteral("warning");
    case CatalogIcon::Inventory: return QStringLiteral("inventory");
    case CatalogIcon::Magic: return QStringLiteral("magic");
    }
    // Reached for a value outside the enumerators. A new enumerator needs its own case above, or
    // its path would have no file name.
    return {};
}

} // namespace

QIcon catalogIcon(CatalogIcon icon, const QColor& color)
{
    // Plus becomes ":/products/icons/plus.svg". The default argument is an invalid QColor, which
    // selects the primary colour of the theme at the time of the call.
    return tintedSvgIcon(QStringLiteral(":/products/icons/") + fileName(icon) + QStringLiteral(".svg"),
                         color.isValid() ? color : Theme::colors().primary);
}

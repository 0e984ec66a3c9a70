/*
 * Turns an icon value and a colour into a tinted QIcon by mapping the value to an SVG name under
 * the ":/money/icons/" resource prefix.
 */
#include "money/money_icons.h"

#include "resources/engine_icons.h"
#include "widgets/theme/theme.h"

namespace {

QString fileName(MoneyIcon icon)
{
    switch (icon) {
    case MoneyIcon::Withdraw: return QStringLiteral("withdraw");
    case MoneyIcon::Deposit: return QStringLiteral("deposit");
    case MoneyIcon::Transfer: return QStringLiteral("transfer");
    case MoneyIcon::History: return QStringLiteral("history");
    case MoneyIcon::Copy: return QStringLiteral("copy");
    case MoneyIcon::Empty: return QStringLiteral("receipt_empty");
    case MoneyIcon::Error: return QStringLiteral("error");
    // The chevrons follow right-to-left reading: going back points right and going forward points
    // left.
    case MoneyIcon::PreviousPage: return QStringLiteral("chevron_right");
    case MoneyIcon::NextPage: return QStringLiteral("chevron_left");
    case MoneyIcon::Close: return QStringLiteral("close");
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets compilers
    // warn about an unhandled one.
    return {};
}

} // namespace

QIcon moneyIcon(MoneyIcon icon, const QColor& color)
{
    // A default-constructed QColor is invalid, which is how an omitted colour selects the theme's
    // primary.
    return tintedSvgIcon(QStringLiteral(":/money/icons/") + fileName(icon) + QStringLiteral(".svg"),
                         color.isValid() ? color : Theme::colors().primary);
}

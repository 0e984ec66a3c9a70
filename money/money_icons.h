#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the money screens (money/icons/*.svg).
enum class MoneyIcon {
    Withdraw,
    Deposit,
    Transfer,
    History,
    Copy,
    Empty,
    Error,
    PreviousPage,
    NextPage,
    Close
};

// The icon drawn in `color` (the theme's primary colour when none is given).
QIcon moneyIcon(MoneyIcon icon, const QColor& color = {});

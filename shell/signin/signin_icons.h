#pragma once

#include <QColor>
#include <QIcon>

// Small line icons of the sign-in pages, drawn so they follow the theme.
namespace SigninIcons {
QIcon eye(const QColor& color, bool crossedOut);
QIcon error(const QColor& color);
} // namespace SigninIcons

#include "core/app/app_routes.h"

#include "core/i18n/language_choice_screen.h"
#include "core/nav/route_table.h"

RouteTable buildAppRouteTable()
{
    RouteTable table;
    // "/" opens the language choice until the start-up screen exists.
    table.add(QStringLiteral("/"), [](const QVariant&) { return new LanguageChoiceScreen; });
    table.add(QStringLiteral("/language"), [](const QVariant&) { return new LanguageChoiceScreen; });
    return table;
}

/*
 * Keeps the routes in the order they were added and searches them from the front by name. add()
 * appends even when the name is taken, so the earlier entry hides the later one, while set()
 * changes the first match in place and build() calls its factory.
 */
#include "widgets/nav/route_table.h"

#include "widgets/nav/route_not_found_page.h"

#include <QStringList>

void RouteTable::add(const QString& name, PageFactory factory, bool keepSettings)
{
    m_routes.push_back({name, std::move(factory), keepSettings});
}

void RouteTable::set(const QString& name, PageFactory factory, bool keepSettings)
{
    for (auto& route : m_routes) {
        if (route.name == name) {
            route.factory = std::move(factory);
            route.keepSettings = keepSettings;
            return;
        }
    }
    add(name, std::move(factory), keepSettings);
}

bool RouteTable::contains(const QString& name) const
{
    for (const auto& route : m_routes)
        if (route.name == name)
            return true;
    return false;
}

QStringList RouteTable::names() const
{
    QStringList names;
    for (const auto& route : m_routes)
        names << route.name;
    return names;
}

RouteTable::Built RouteTable::build(const RouteSettings& settings) const
{
    for (const auto& route : m_routes) {
        if (route.name == settings.name) {
            // The factory gets only the argument; the name goes on only in the settings copied for
            // a keepSettings route.
            Built built{route.factory(settings.argument), std::nullopt};
            if (route.keepSettings)
                built.settings = settings;
            return built;
        }
    }
    return {new RouteNotFoundPage(settings.name), std::nullopt};
}

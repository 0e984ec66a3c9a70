/*
 * Keeps a global pointer to the current container: construction replaces it, and destroying the
 * current container restores its predecessor.
 */
#include "core/state/app_container.h"

#include "platform/plugin_registry.h"

namespace {
AppContainer* g_current = nullptr;
}

AppContainer::AppContainer(PluginRegistry* plugins, QObject* parent)
    : QObject(parent), m_plugins(plugins), m_previous(g_current)
{
    g_current = this;
}

AppContainer::~AppContainer()
{
    m_values.clear();
    // Destroying an older container first leaves the newer one current.
    if (g_current == this)
        g_current = m_previous;
}

AppContainer& AppContainer::instance()
{
    Q_ASSERT_X(g_current, "AppContainer::instance", "no container has been created");
    return *g_current;
}

bool AppContainer::hasInstance()
{
    return g_current != nullptr;
}

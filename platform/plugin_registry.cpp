/*
 * Keeps plug-ins by name as guarded pointers and as children of the registry; one destroyed
 * elsewhere reads as null.
 */
#include "platform/plugin_registry.h"

PluginRegistry::PluginRegistry(QObject* parent) : QObject(parent) {}

void PluginRegistry::registerPlugin(const QString& name, QObject* plugin)
{
    // Registering the same object again must not delete it. A replaced one lives until the event
    // loop handles its deletion.
    if (auto old = m_plugins.value(name); old && old != plugin)
        old->deleteLater();
    if (plugin)
        plugin->setParent(this);
    m_plugins.insert(name, plugin);
}

QObject* PluginRegistry::plugin(const QString& name) const
{
    return m_plugins.value(name).data();
}

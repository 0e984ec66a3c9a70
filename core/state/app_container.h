#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QPointer>

#include <any>
#include <unordered_map>

#include "platform/plugin_registry.h"

// The app-wide state container: one per process, created by the entry point
// and never destroyed before exit. Providers are created lazily on first read
// and shared; invalidating one makes the next read create it anew. Tests make
// their own container and may override providers before the first read.
class AppContainer : public QObject {
    Q_OBJECT
public:
    explicit AppContainer(PluginRegistry* plugins, QObject* parent = nullptr);
    ~AppContainer() override;

    // The container of this process (the last one created and still alive).
    static AppContainer& instance();
    static bool hasInstance();

    PluginRegistry& plugins() const { return *m_plugins; }

    template <typename T>
    T& read(const Provider<T>& provider) { return *get(provider); }

    template <typename T>
    std::shared_ptr<T> get(const Provider<T>& provider)
    {
        const void* key = &provider;
        if (auto it = m_values.find(key); it != m_values.end())
            return std::static_pointer_cast<T>(it->second);
        auto factoryIt = m_overrides.find(key);
        std::shared_ptr<T> value = factoryIt != m_overrides.end()
            ? std::any_cast<const typename Provider<T>::Factory&>(factoryIt->second)(*this)
            : provider.create(*this);
        m_values.emplace(key, value);
        return value;
    }

    template <typename T, typename Arg>
    T& read(const ProviderFamily<T, Arg>& family, const Arg& arg) { return *get(family, arg); }

    template <typename T, typename Arg>
    std::shared_ptr<T> get(const ProviderFamily<T, Arg>& family, const Arg& arg)
    {
        auto& members = familyMembers(family);
        if (auto it = members.find(arg); it != members.end())
            return it.value();
        auto value = family.create(*this, arg);
        members.insert(arg, value);
        return value;
    }

    template <typename T>
    bool exists(const Provider<T>& provider) const { return m_values.count(&provider) != 0; }

    template <typename T>
    void invalidate(const Provider<T>& provider)
    {
        if (m_values.erase(&provider))
            Q_EMIT invalidated(&provider);
    }

    // Drops every member of the family (or one member).
    template <typename T, typename Arg>
    void invalidate(const ProviderFamily<T, Arg>& family)
    {
        familyMembers(family).clear();
        Q_EMIT invalidated(&family);
    }
    template <typename T, typename Arg>
    void invalidate(const ProviderFamily<T, Arg>& family, const Arg& arg)
    {
        familyMembers(family).remove(arg);
        Q_EMIT invalidated(&family);
    }

    template <typename T>
    void overrideProvider(const Provider<T>& provider, typename Provider<T>::Factory factory)
    {
        m_overrides[&provider] = std::move(factory);
        m_values.erase(&provider);
    }

Q_SIGNALS:
    // A provider (or family) was invalidated; watchers read it again.
    void invalidated(const void* provider);

private:
    template <typename T, typename Arg>
    QHash<Arg, std::shared_ptr<T>>& familyMembers(const ProviderFamily<T, Arg>& family)
    {
        using Members = QHash<Arg, std::shared_ptr<T>>;
        auto& slot = m_values[&family];
        if (!slot)
            slot = std::make_shared<Members>();
        return *std::static_pointer_cast<Members>(slot);
    }

    QPointer<PluginRegistry> m_plugins;
    std::unordered_map<const void*, std::shared_ptr<void>> m_values;
    std::unordered_map<const void*, std::any> m_overrides;
    AppContainer* m_previous = nullptr;
};

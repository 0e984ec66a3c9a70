#pragma once

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

class AppContainer;

// A provider: how the container creates one shared object on first read. The
// provider object's address is its identity, so define providers as
// namespace-scope `inline const` values next to the type they provide.
template <typename T>
struct Provider {
    using Factory = std::function<std::shared_ptr<T>(AppContainer&)>;
    Factory create;
};

// A family of providers keyed by value (a list query, an id). Arg needs
// operator== and qHash.
template <typename T, typename Arg>
struct ProviderFamily {
    using Factory = std::function<std::shared_ptr<T>(AppContainer&, const Arg&)>;
    Factory create;
};

// Deleter for QObjects held by the container: never delete an object while
// one of its own signals may be on the stack.
struct DeleteLater {
    template <typename T>
    void operator()(T* object) const
    {
        if constexpr (std::is_base_of_v<QObject, T>)
            object->deleteLater();
        else
            delete object;
    }
};

template <typename T, typename... Args>
std::shared_ptr<T> makeShared(Args&&... args)
{
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), DeleteLater{});
}

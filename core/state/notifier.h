#pragma once

#include <QObject>

#include <concepts>
#include <utility>

// A state holder that screens watch: connect to `changed` and re-render from
// `state()`.
class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

template <typename S>
class StateNotifier : public Notifier {
public:
    explicit StateNotifier(S initial = S{}, QObject* parent = nullptr) : Notifier(parent), m_state(std::move(initial)) {}

    const S& state() const { return m_state; }

protected:
    // Listeners are told only when the state really changes.
    void setState(S next)
    {
        if constexpr (std::equality_comparable<S>) {
            if (next == m_state)
                return;
        }
        m_state = std::move(next);
        Q_EMIT changed();
    }

private:
    S m_state;
};

// Calls `onChange` (and once at once when `now` is true) whenever the
// notifier changes, for as long as `context` lives.
template <typename N, typename F>
QMetaObject::Connection watch(N* notifier, QObject* context, F&& onChange, bool now = true)
{
    auto connection = QObject::connect(notifier, &Notifier::changed, context, onChange);
    if (now)
        onChange();
    return connection;
}

#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QString>

#include <memory>
#include <utility>

// A plain value that screens write on every edit and read when they act.
template <typename T>
class ValueHolder : public StateNotifier<T> {
public:
    using StateNotifier<T>::StateNotifier;
    void set(T value) { this->setState(std::move(value)); }
};
using TextHolder = ValueHolder<QString>;
using FlagHolder = ValueHolder<bool>;

// The outcome of a sign-in request: loading; data with a text; or an error
// with its message text.
using AsyncText = AsyncValue<QString>;

// Base of the request state holders: starts as data with the empty text.
class AsyncTextNotifier : public StateNotifier<AsyncText> {
    Q_OBJECT
public:
    explicit AsyncTextNotifier(QObject* parent = nullptr) : StateNotifier(AsyncText::data(QString()), parent) {}

protected:
    using StateNotifier::setState;
};

// Calls `onChange(previous, next)` for each later change of the notifier's
// state, for as long as `context` lives. The state held now is not replayed.
template <typename N, typename F>
QMetaObject::Connection listenTransitions(N* notifier, QObject* context, F onChange)
{
    auto previous = std::make_shared<AsyncText>(notifier->state());
    return QObject::connect(notifier, &Notifier::changed, context, [notifier, previous, onChange] {
        const AsyncText next = notifier->state();
        const AsyncText before = std::exchange(*previous, next);
        onChange(before, next);
    });
}

// The phone field of the routed registration page, trimmed.
inline const Provider<TextHolder> registerPhoneProvider{[](AppContainer&) { return makeShared<TextHolder>(); }};
// The phone field of the first-start registration page, trimmed.
inline const Provider<TextHolder> firstStartPhoneProvider{[](AppContainer&) { return makeShared<TextHolder>(); }};
// Set at every press of the first-start send button; never cleared.
inline const Provider<FlagHolder> firstStartSubmittedProvider{[](AppContainer&) { return makeShared<FlagHolder>(false); }};
// The phone field of the code login page, trimmed.
inline const Provider<TextHolder> otpLoginPhoneProvider{[](AppContainer&) { return makeShared<TextHolder>(); }};
// The phone field of the password login page, trimmed. (The password itself
// stays in the page's field and is never kept app-wide.)
inline const Provider<TextHolder> passwordLoginPhoneProvider{[](AppContainer&) { return makeShared<TextHolder>(); }};
// Set at every press of the login button of the password page; never cleared.
inline const Provider<FlagHolder> passwordLoginSubmittedProvider{
    [](AppContainer&) { return makeShared<FlagHolder>(false); }};

#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <optional>

// Remote data: loading, data or error. While reloading, or after a failed
// reload, the previous value may be kept (`value`).
template <typename T>
class AsyncValue {
public:
    enum class Kind { Loading, Data, Error };

    static AsyncValue loading(std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.m_kind = Kind::Loading;
        v.m_value = std::move(previous);
        return v;
    }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_kind = Kind::Data;
        v.m_value = std::move(value);
        return v;
    }
    static AsyncValue error(QString message, std::exception_ptr exception = nullptr,
                            std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.m_kind = Kind::Error;
        v.m_error = std::move(message);
        v.m_exception = exception;
        v.m_value = std::move(previous);
        return v;
    }

    Kind kind() const { return m_kind; }
    bool isLoading() const { return m_kind == Kind::Loading; }
    bool hasData() const { return m_kind == Kind::Data; }
    bool hasError() const { return m_kind == Kind::Error; }
    // The value of a Data state, or the value kept through loading or error.
    const std::optional<T>& value() const { return m_value; }
    const QString& errorMessage() const { return m_error; }
    std::exception_ptr exception() const { return m_exception; }

    bool operator==(const AsyncValue& other) const requires std::equality_comparable<T>
    {
        return m_kind == other.m_kind && m_value == other.m_value && m_error == other.m_error
            && m_exception == other.m_exception;
    }

private:
    Kind m_kind = Kind::Loading;
    std::optional<T> m_value;
    QString m_error;
    std::exception_ptr m_exception;
};

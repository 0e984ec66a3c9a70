#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// What the user reads when an answer held a record that could not be read
// (the details go to the log).
inline const QString kUnreadableRecordText = QStringLiteral("یکی از ردیف‌های این فهرست از سرور خوانا نبود");

// A server answer that does not have the shape the program reads: a missing
// member, a member of the wrong type. Strict readers throw it; the provider
// that fetched the answer reports it as its error.
class JsonFormatError : public std::runtime_error {
public:
    explicit JsonFormatError(const std::string& what)
        : std::runtime_error(what)
    {
    }
};

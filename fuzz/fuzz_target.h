#pragma once

#include "core/util/json_format_error.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>

// Every fuzz target defines this entry point, the one libFuzzer calls; the
// standalone driver (standalone_driver.cpp) calls it the same way. It returns
// 0; a fault is a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace Fuzz {

inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input read as a JSON document, as the HTTP client decodes an answer.
inline QJsonDocument json(const std::uint8_t* data, std::size_t size)
{
    return QJsonDocument::fromJson(bytes(data, size));
}

// Runs one strict reader: a refusal (JsonFormatError) is the reader's answer
// to bad input, not a fault; anything else escapes and fails the target.
template <typename Read>
void tryRead(Read&& read)
{
    try {
        read();
    } catch (const JsonFormatError&) {
    }
}

} // namespace Fuzz

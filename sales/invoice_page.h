#pragma once

#include "core/util/json_format_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <cmath>
#include <limits>
#include <utility>

// One page of a paged invoice list: the records of "data" in the server's
// order and the four integers of "meta".
template <typename T>
struct InvoicePage {
    QList<T> items;
    int total = 0;
    int page = 1;
    int limit = 10;
    int pages = 1;

    // Reads {"data": [record...], "meta": {"total", "page", "limit", "pages"}}.
    // Qt's JSON keeps every number as a double, so a whole number written as
    // 12.0 cannot be told from 12: integral values are accepted, any other
    // number fails. Throws JsonFormatError (or what `readRecord` throws); one
    // bad record fails the page.
    template <typename ReadRecord>
    static InvoicePage fromJson(const QJsonObject& body, ReadRecord&& readRecord)
    {
        const QJsonValue data = body.value(QLatin1String("data"));
        if (!data.isArray())
            throw JsonFormatError("invoice list: \"data\" is missing or not a list");
        const QJsonValue meta = body.value(QLatin1String("meta"));
        if (!meta.isObject())
            throw JsonFormatError("invoice list: \"meta\" is missing or not an object");
        InvoicePage result;
        const QJsonArray array = data.toArray();
        result.items.reserve(array.size());
        for (const QJsonValue& element : array) {
            if (!element.isObject())
                throw JsonFormatError("invoice list: an element of \"data\" is not an object");
            result.items.append(readRecord(element.toObject()));
        }
        const QJsonObject metaObject = meta.toObject();
        result.total = integer(metaObject, "total");
        result.page = integer(metaObject, "page");
        result.limit = integer(metaObject, "limit");
        result.pages = integer(metaObject, "pages");
        return result;
    }
    static InvoicePage fromJson(const QJsonObject& body)
    {
        return fromJson(body, [](const QJsonObject& object) { return T::fromJson(object); });
    }

    friend bool operator==(const InvoicePage&, const InvoicePage&) = default;

private:
    static int integer(const QJsonObject& meta, const char* key)
    {
        const QJsonValue value = meta.value(QLatin1String(key));
        const double number = value.toDouble();
        if (!value.isDouble() || std::trunc(number) != number || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            throw JsonFormatError(std::string("invoice list: \"meta\".\"") + key + "\" is missing or not an integer");
        return int(number);
    }
};

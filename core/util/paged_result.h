#pragma once

#include "core/util/json_format_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>
#include <utility>

// One page of a server list: the records in the server's order, the body's
// "success" flag and its "meta" object as it stands (consumers read "pages"
// from it; none means no paging information).
template <typename T>
class PagedResult {
public:
    PagedResult() = default;
    PagedResult(QList<T> data, bool success, std::optional<QJsonObject> meta)
        : m_data(std::move(data))
        , m_success(success)
        , m_meta(std::move(meta))
    {
    }

    // Reads a list answer strictly: "data" must be a list of objects, each read
    // by `readRecord` (a callable QJsonObject -> T that throws when it cannot
    // read one), "success" must be a flag, "meta" an object or absent/null.
    // Throws JsonFormatError otherwise (or what readRecord throws); there is no
    // partial result.
    template <typename ReadRecord>
    static PagedResult fromJson(const QJsonObject& body, ReadRecord&& readRecord)
    {
        const QJsonValue data = body.value(QLatin1String("data"));
        if (!data.isArray())
            throw JsonFormatError("list answer: \"data\" is missing or not a list");
        const QJsonArray array = data.toArray();
        QList<T> records;
        records.reserve(array.size());
        for (const QJsonValue& element : array) {
            if (!element.isObject())
                throw JsonFormatError("list answer: an element of \"data\" is not an object");
            records.append(readRecord(element.toObject()));
        }
        const QJsonValue success = body.value(QLatin1String("success"));
        if (!success.isBool())
            throw JsonFormatError("list answer: \"success\" is missing or not a flag");
        const QJsonValue meta = body.value(QLatin1String("meta"));
        std::optional<QJsonObject> metaObject;
        if (meta.isObject())
            metaObject = meta.toObject();
        else if (!meta.isNull() && !meta.isUndefined())
            throw JsonFormatError("list answer: \"meta\" is not an object");
        return PagedResult(std::move(records), success.toBool(), std::move(metaObject));
    }
    // The same with the record type's own reader, T::fromJson.
    static PagedResult fromJson(const QJsonObject& body)
    {
        return fromJson(body, [](const QJsonObject& object) { return T::fromJson(object); });
    }

    const QList<T>& data() const { return m_data; }
    bool success() const { return m_success; }
    const std::optional<QJsonObject>& meta() const { return m_meta; }

    friend bool operator==(const PagedResult&, const PagedResult&) = default;

private:
    QList<T> m_data;
    bool m_success = false;
    std::optional<QJsonObject> m_meta;
};

#pragma once

#include "core/util/query_parameters.h"

#include <QString>

#include <optional>

// One page of a server list: page number (from 1), page size, search text,
// sort field and direction, extra filters. It is the key of the list provider
// families: equal queries share one cached fetch, so == and qHash agree.
class ListQuery {
public:
    ListQuery(int page, int limit, QString search, std::optional<QString> sort, bool ascending,
              QueryParameters filters);

    int page() const { return m_page; }
    int limit() const { return m_limit; }
    // Empty means no search.
    const QString& search() const { return m_search; }
    // None means the server's order.
    const std::optional<QString>& sort() const { return m_sort; }
    // Only meaningful with a sort field.
    bool ascending() const { return m_ascending; }
    const QueryParameters& filters() const { return m_filters; }

    // In order: "page", "limit", "search" (only when not empty, not trimmed),
    // "sort" and "order" ("asc"/"desc", both only with a sort field), then every
    // filter in its own order; a filter named like one of the above replaces
    // that value in its place.
    QueryParameters toQueryParameters() const;
    // toQueryParameters as one encoded text: "page=1&limit=20&search=a%20b".
    QString toQueryString() const;

    // Equal fields; the filters by content, in any order.
    friend bool operator==(const ListQuery& a, const ListQuery& b);

private:
    int m_page;
    int m_limit;
    QString m_search;
    std::optional<QString> m_sort;
    bool m_ascending;
    QueryParameters m_filters;
};

size_t qHash(const ListQuery& query, size_t seed = 0);

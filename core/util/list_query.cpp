/*
 * Describes one list page as a value that serves both as request parameters and as a hash key.
 * Equality and qHash cover the same fields and ignore the order of the filters, so a field added
 * to one must be considered in the other.
 */
#include "core/util/list_query.h"

#include <QHashFunctions>

ListQuery::ListQuery(int page, int limit, QString search, std::optional<QString> sort, bool ascending,
                     QueryParameters filters)
    : m_page(page)
    , m_limit(limit)
    , m_search(std::move(search))
    , m_sort(std::move(sort))
    , m_ascending(ascending)
    , m_filters(std::move(filters))
{
}

QueryParameters ListQuery::toQueryParameters() const
{
    QueryParameters parameters;
    parameters.set(QStringLiteral("page"), m_page);
    parameters.set(QStringLiteral("limit"), m_limit);
    if (!m_search.isEmpty())
        parameters.set(QStringLiteral("search"), m_search);
    if (m_sort) {
        parameters.set(QStringLiteral("sort"), *m_sort);
        parameters.set(QStringLiteral("order"), m_ascending ? QStringLiteral("asc") : QStringLiteral("desc"));
    }
    // Filters are set last, so they win over the built-in parameters of the same name.
    for (const auto& [key, value] : m_filters)
        parameters.set(key, value);
    return parameters;
}

QString ListQuery::toQueryString() const
{
    return toQueryParameters().toQueryString();
}

bool operator==(const ListQuery& a, const ListQuery& b)
{
    // The direction counts even without a sort field, so two queries that send the same parameters
    // can still be different keys.
    return a.m_page == b.m_page && a.m_limit == b.m_limit && a.m_search == b.m_search && a.m_sort == b.m_sort
        && a.m_ascending == b.m_ascending && a.m_filters.sameContent(b.m_filters);
}

size_t qHash(const ListQuery& query, size_t seed)
{
    // value_or makes no sort and an empty sort text look alike, so has_value is mixed in to keep
    // them apart, as == does.
    return qHashMulti(seed, query.page(), query.limit(), query.search(), query.sort().has_value(),
                      query.sort().value_or(QString()), query.ascending(), query.filters().contentHash());
}

/*
 * Holds the transitions of a list's request state; a new sort, search or filter set returns to
 * page 1, since the old page number may not exist in the new result.
 */
#include "resources/resource_list_state.h"

ListQuery ResourceListState::currentListQuery(int limit) const
{
    return ListQuery(page, limit, search, sortKey, ascending, filters);
}

void ResourceListState::nextPage()
{
    ++page;
}

void ResourceListState::previousPage()
{
    --page;
}

void ResourceListState::sortBy(const QString& key)
{
    // An unset sortKey equals no key, so the first sort is ascending.
    if (sortKey == key) {
        ascending = !ascending;
    } else {
        sortKey = key;
        ascending = true;
    }
    page = 1;
}

void ResourceListState::applySearch()
{
    search = searchInput;
    page = 1;
}

void ResourceListState::clearSearch()
{
    searchInput.clear();
    applySearch();
}

void ResourceListState::replaceFilters(QueryParameters next)
{
    filters = std::move(next);
    page = 1;
}

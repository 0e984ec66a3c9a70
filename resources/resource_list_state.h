#pragma once

#include "core/util/list_query.h"
#include "core/util/query_parameters.h"

#include <QString>

#include <optional>

// Rows a page asks the server for: the full-screen page and the workspace panel.
inline constexpr int kResourceScreenPageLimit = 10;
inline constexpr int kResourcePanelPageLimit = 20;

// What one shown list remembers: page, search, sort and filters. Both
// presentations keep one from the screen's creation to its disposal and form
// their list request from it; each transition below is a change the screen
// re-renders after.
struct ResourceListState {
    int page = 1;                  // from 1
    QString search;                // applied search text
    std::optional<QString> sortKey;
    bool ascending = true;
    QueryParameters filters;       // replaced as a whole by the filter controls
    QString searchInput;           // the search box's current text

    // The request for the current page with `limit` rows a page.
    ListQuery currentListQuery(int limit) const;

    void nextPage();
    void previousPage();
    // Same key: the direction flips; another key: sorts by it ascending. Back to page 1.
    void sortBy(const QString& key);
    // The search becomes the box's text as typed (not trimmed). Back to page 1.
    void applySearch();
    // Empties the box, then applySearch.
    void clearSearch();
    // Replaces every filter. Back to page 1.
    void replaceFilters(QueryParameters next);
};

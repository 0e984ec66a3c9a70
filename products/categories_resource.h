#pragma once

#include "products/category_record.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"

inline const QString kCategoriesPath = QStringLiteral("/category");

// The categories' list pages (GET "/category" with the query).
inline const ResourceListProvider<CategoryRecord> categoriesProvider =
    makeResourceListProvider<CategoryRecord>(resourcePageLoader<CategoryRecord>(kCategoriesPath));

// Categories: title "دسته بندی", path "/category", the column "نام", the
// fields name and description, the engine's edit and delete, no filters, row
// actions or export.
const ResourceDefinition<CategoryRecord>& categoriesResource();

// Name: empty, or fewer than 3 characters. Description: optional, but when
// given at least 5 characters. Both on the trimmed text.
std::optional<QString> validateCategoryName(const QString& trimmed);
std::optional<QString> validateCategoryDescription(const QString& trimmed);

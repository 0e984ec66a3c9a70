#pragma once

#include "products/brand_record.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"

inline const QString kBrandsPath = QStringLiteral("/brand");

// The brands' list pages (GET "/brand" with the query).
inline const ResourceListProvider<BrandRecord> brandsProvider =
    makeResourceListProvider<BrandRecord>(resourcePageLoader<BrandRecord>(kBrandsPath));

// Brands: title "برندها", path "/brand", one column and one field ("نام"),
// the engine's edit and delete, no filters, row actions or export.
const ResourceDefinition<BrandRecord>& brandsResource();

// The brand name check on the trimmed text: empty, or fewer than 3 characters.
std::optional<QString> validateBrandName(const QString& trimmed);

/*
 * Describes brands to the generic resource engine: one name column, one required name field and
 * the check behind it.
 */
#include "products/brands_resource.h"

#include "products/product_texts.h"

// Expects text already trimmed, as spaces would count towards the length: "ab" is too short, "abc"
// passes. No value means the name is accepted.
std::optional<QString> validateBrandName(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return ProductTexts::brandNameRequired;
    if (trimmed.size() < 3)
        return ProductTexts::brandNameTooShort;
    return std::nullopt;
}

const ResourceDefinition<BrandRecord>& brandsResource()
{
    namespace txt = ProductTexts;
    // Built on the first call and kept for the program's life, so callers may hold the reference.
    static const ResourceDefinition<BrandRecord> definition{
        .title = txt::brandsTitle,
        .apiPath = kBrandsPath,
        .columns = {{.title = txt::nameColumn,
                     .type = ColumnType::text,
                     .value = [](const BrandRecord& b) { return QVariant(b.name); },
                     .sortKey = QStringLiteral("name")}},
        .formFields = {{.key = QStringLiteral("name"),
                        .label = txt::brandNameLabel,
                        .type = FieldType::text,
                        .required = true,
                        .hint = txt::brandNameHint,
                        .validator = validateBrandName}},
        .crudActions = true,
        .exportable = false,
    };
    return definition;
}

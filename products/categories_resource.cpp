/*
 * Describes categories to the generic resource engine: one sortable name column and two form
 * fields. The validators are handed over as plain functions, and a result of nullopt means the
 * text is accepted.
 */
#include "products/categories_resource.h"

#include "products/product_texts.h"

std::optional<QString> validateCategoryName(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return ProductTexts::categoryNameRequired;
    // The length counts UTF-16 units: "ab" is refused and "abc" passes.
    if (trimmed.size() < 3)
        return ProductTexts::categoryNameTooShort;
    return std::nullopt;
}

std::optional<QString> validateCategoryDescription(const QString& trimmed)
{
    // Empty text passes because the field is optional; four characters are refused and five
    // accepted.
    if (!trimmed.isEmpty() && trimmed.size() < 5)
        return ProductTexts::categoryDescriptionTooShort;
    return std::nullopt;
}

const ResourceDefinition<CategoryRecord>& categoriesResource()
{
    namespace txt = ProductTexts;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const ResourceDefinition<CategoryRecord> definition{
        .title = txt::categoriesTitle,
        .apiPath = kCategoriesPath,
        .columns = {{.title = txt::nameColumn,
                     .type = ColumnType::text,
                     .value = [](const CategoryRecord& c) { return QVariant(c.name); },
                     .sortKey = QStringLiteral("name")}},
        .formFields = {{.key = QStringLiteral("name"),
                        .label = txt::categoryNameLabel,
                        .type = FieldType::text,
                        .required = true,
                        .hint = txt::categoryNameHint,
                        .validator = validateCategoryName},
                       {.key = QStringLiteral("description"),
                        .label = txt::categoryDescriptionLabel,
                        .type = FieldType::text,
                        .validator = validateCategoryDescription}},
        .crudActions = true,
        .exportable = false,
    };
    return definition;
}

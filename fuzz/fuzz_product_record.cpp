// One product record (and brand, category, unit group records) read from any
// object; a product that reads must give its derived values and write back
// what it read.

#include "core/util/json_format_error.h"
#include "fuzz/fuzz_target.h"
#include "products/brand_record.h"
#include "products/category_record.h"
#include "products/product_record.h"
#include "products/unit_of_measure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document = Fuzz::json(data, size);
    if (!document.isObject())
        return 0;
    const QJsonObject json = document.object();
    Fuzz::tryRead([&] {
        const ProductRecord product = ProductRecord::fromJson(json);
        product.effectiveBaseUnitKey();
        product.baseUnitFactor();
        product.baseUnitLabel();
        product.stockInBaseUnit();
        product.sellPriceInBaseUnit();
        product.buyPriceInBaseUnit();
        product.stockDisplayText();
        product.toJson();
    });
    Fuzz::tryRead([&] { BrandRecord::fromJson(json); });
    Fuzz::tryRead([&] { CategoryRecord::fromJson(json); });
    Fuzz::tryRead([&] { UnitOfMeasure::fromJson(json); });
    Fuzz::tryRead([&] { UnitGroup::fromJson(json); });
    return 0;
}

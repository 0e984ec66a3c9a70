// A list answer read strictly (PagedResult) with the product and brand
// readers, and the page count the pager takes from its "meta".

#include "core/util/json_number.h"
#include "core/util/paged_result.h"
#include "fuzz/fuzz_target.h"
#include "products/brand_record.h"
#include "products/product_record.h"

#include <climits>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document = Fuzz::json(data, size);
    if (!document.isObject())
        return 0;
    const QJsonObject body = document.object();
    try {
        const auto page = PagedResult<ProductRecord>::fromJson(body);
        // The results are dropped: what counts is that each product that was read can also be
        // displayed and written.
        for (const ProductRecord& product : page.data()) {
            product.stockDisplayText();
            product.toJson();
        }
        if (page.meta()) {
            const QJsonValue pages = page.meta()->value(QLatin1String("pages"));
            // Only a JSON number is tried as a page count, and it is floored first, so 2.7 is
            // passed on as 2.
            if (pages.isDouble())
                JsonNumber::boundedInt(std::floor(pages.toDouble()), 0, INT_MAX, 1);
            JsonNumber::intNumber(page.meta()->value(QLatin1String("total")));
        }
    } catch (const JsonFormatError&) {
    }
    // A separate try, so that a body refused by the product reader still reaches the brand reader.
    try {
        PagedResult<BrandRecord>::fromJson(body);
    } catch (const JsonFormatError&) {
    }
    return 0;
}

/*
 * Gives the product code its Persian interface texts as inline constants, one shared object for
 * each across the source files that include the header. Most are complete labels or messages,
 * while currentStockPrefix is a fragment that the caller completes with a stock text. Several
 * messages state a limit in words, such as a minimum of three characters, so a text and the check
 * it describes must change together. Equal wordings under different names are separate constants,
 * and changing one leaves the others as they are.
 */
#pragma once

#include <QString>

// The texts of products, brands, categories and units, each in one place
// (tests reuse them).
namespace ProductTexts {

// Unit groups
inline const QString weightGroup = QStringLiteral("وزنی");
// The group labels are for display. ProductUnitTable finds its groups by keys such as "volume", so
// rewording a label does not affect any lookup.
inline const QString volumeGroup = QStringLiteral("حجمی");
inline const QString countGroup = QStringLiteral("شمارشی");
// Has no entry in ProductUnitTable. A product with neither group nor base unit key converts by
// factor 1 and shows no unit label.
inline const QString noUnitGroup = QStringLiteral("بدون واحد (پیش‌فرض فعلی)");

// Products: definition
inline const QString productTitle = QStringLiteral("محصول");
// Also the title given to the products route in registerProductsFeature, so a change here shows
// there too.
inline const QString productsTabTitle = QStringLiteral("محصولات");
inline const QString nameColumn = QStringLiteral("نام");
// The heading says "per chosen unit" because rows can differ: one price may be per kilogram and
// the next per piece.
inline const QString sellPriceColumn = QStringLiteral("قیمت فروش (هر واحد انتخابی محصول)");
inline const QString stockColumn = QStringLiteral("موجودی");
// A dash keeps a missing price distinct from a price of 0.
inline const QString noPrice = QStringLiteral("-");

// Products: form
inline const QString nameLabel = QStringLiteral("نام محصول");
inline const QString nameHint = QStringLiteral("نام محصول را وارد کنید");
inline const QString nameRequired = QStringLiteral("نام محصول الزامی است");
inline const QString nameTooShort = QStringLiteral("نام محصول باید حداقل ۳ کاراکتر باشد");
inline const QString buyPriceLabel = QStringLiteral("قیمت خرید");
inline const QString optionalHint = QStringLiteral("اختیاری");
inline const QString sellPriceLabel = QStringLiteral("قیمت فروش");
// Asks for the price per base unit, the same scale in which ProductRecord::toJson hands prices to
// the form.
inline const QString sellPriceHint = QStringLiteral("قیمت هر واحد پایه‌ی انتخابی را وارد کنید");
inline const QString sellPriceRequired = QStringLiteral("قیمت فروش الزامی است");
inline const QString stockLabel = QStringLiteral("موجودی فعلی");
inline const QString barcodeLabel = QStringLiteral("بارکد");
inline const QString barcodeHint = QStringLiteral("در صورت داشتن بارکد وارد کنید");
inline const QString unitGroupLabel = QStringLiteral("گروه واحد");
// The label of a form field. ProductRecord::baseUnitLabel has the same name but returns the label
// of a unit, such as "کیلوگرم".
inline const QString baseUnitLabel = QStringLiteral("واحد ورود موجودی و قیمت");
inline const QString baseUnitHint = QStringLiteral("مثلاً کیلوگرم یا لیتر");
// Describes the relation that ProductUnitTable::groupHasUnit tests: "liter" under the group
// "weight" is a mismatch.
inline const QString baseUnitMismatch = QStringLiteral("یک واحد پایه متناسب با گروه انتخاب کنید");
inline const QString descriptionLabel = QStringLiteral("توضیحات");
inline const QString statusLabel = QStringLiteral("وضعیت");
// A display word only; the record's status holds the code "active" or "inactive", which must not
// be compared with this text.
inline const QString statusActive = QStringLiteral("فعال");
inline const QString statusInactive = QStringLiteral("غیرفعال");
inline const QString categoryLabel = QStringLiteral("دسته‌بندی");
inline const QString brandLabel = QStringLiteral("برند");

inline const QString buyPriceHelp = QStringLiteral(
    "قیمت را برای واحد پایه‌ی انتخاب‌شده وارد کنید. برنامه برای محاسبات داخلی به واحد canonical تبدیل می‌کند. "
    "مثال: واحد پایه کیلوگرم، قیمت خرید هر کیلو را وارد کنید.");
// In the example, 500,000 per kilogram equals 500 per gram, since "kg" has factor 1000; the
// record's sellPrice is on the gram scale.
inline const QString sellPriceHelp = QStringLiteral(
    "قیمت به واحد انتخابی محصول وارد می‌شود و برنامه آن را خودکار برای محاسبات داخلی تبدیل می‌کند. "
    "مثال: واحد پایه کیلوگرم و قیمت ۵۰۰٬۰۰۰ تومان/کیلو؛ در فاکتور فروش کیلو یا گرم انتخاب کنید.");
// The 200 kilograms of the example are 200,000 in the record's currentStock, which counts grams
// for this group.
inline const QString stockHelp = QStringLiteral(
    "موجودی را با واحد پایه‌ای که انتخاب می‌کنید وارد کنید. مثال: اگر واحد پایه کیلوگرم است، برای ۲۰۰ کیلو، "
    "۲۰۰ وارد کنید. سیستم خودش آن را برای محاسبات به گرم تبدیل می‌کند.");
// The closing warning corresponds to ProductRecord::hasUnitHistory, which marks group and base
// unit as fixed. The examples name kilogram and litre, so they rely on both staying in
// ProductUnitTable.
inline const QString unitGroupHelp = QStringLiteral(
    "اول نوع کالا را انتخاب کنید، بعد واحد ورود موجودی و قیمت را مشخص کنید. مثلاً برای گوشت، وزنی و کیلوگرم؛ "
    "برای شیر، حجمی و لیتر. واحدهای معادل مثل گرم و میلی‌لیتر در فاکتور هم قابل انتخاب‌اند و تبدیل خودکار انجام "
    "می‌شود. ⚠️ بعد از اولین خرید یا ثبت موجودی برای این محصول، این گزینه دیگر قابل تغییر نیست.");
// Mentions the same lock as unitGroupHelp; if the rule changes, both texts need the change.
inline const QString baseUnitHelp = QStringLiteral(
    "این انتخاب تعیین می‌کند موجودی و قیمت محصول را با چه واحدی وارد کنید. واحدهای معادل مثل گرم و کیلوگرم "
    "همچنان در فاکتورها قابل انتخاب هستند. پس از ثبت خرید یا موجودی، برای حفظ دقت این انتخاب قفل می‌شود.");

// Products: filters
inline const QString activeFilter = QStringLiteral("فعال");
inline const QString inactiveFilter = QStringLiteral("غیرفعال");
inline const QString inStockFilter = QStringLiteral("دارای موجودی");

// Products: row actions and the attributes entry
inline const QString adjustStockAction = QStringLiteral("اصلاح موجودی");
inline const QString variantsAction = QStringLiteral("تنوع‌ها");
inline const QString stockHistoryAction = QStringLiteral("سابقه اصلاح موجودی");
// Has to make sense without other text around it, because on the page it is the tooltip of a
// button that shows only an icon.
inline const QString attributesEntry = QStringLiteral("ویژگی‌های محصول");

// The dialogs that stand in for the stock, history, variant and attribute
// screens until they are built.
inline const QString currentStockPrefix = QStringLiteral("موجودی فعلی: ");
inline const QString close = QStringLiteral("بستن");

// Brands
inline const QString brandsTitle = QStringLiteral("برندها");
inline const QString brandNameLabel = QStringLiteral("نام");
inline const QString brandNameHint = QStringLiteral("نام برند");
inline const QString brandNameRequired = QStringLiteral("نام برند الزامی است");
inline const QString brandNameTooShort = QStringLiteral("نام برند باید حداقل ۳ کاراکتر باشد");

// Categories (the list's title has a plain space, the product form's field a ZWNJ)
inline const QString categoriesTitle = QStringLiteral("دسته بندی");
// The page "/category" as "رفتن به صفحه" lists it.
inline const QString categoriesPageTitle = QStringLiteral("دسته‌بندی‌ها");
inline const QString categoryNameLabel = QStringLiteral("نام");
// Written with a plain space, like the list's title, and so are the two name messages below; a
// search for the ZWNJ spelling misses them.
inline const QString categoryNameHint = QStringLiteral("نام دسته بندی");
inline const QString categoryNameRequired = QStringLiteral("نام دسته بندی الزامی است");
inline const QString categoryNameTooShort = QStringLiteral("نام دسته بندی باید حداقل ۳ کاراکتر باشد");
inline const QString categoryDescriptionLabel = QStringLiteral("توضیحات");
// The minimum here is five characters, against three for the product, brand and category names.
inline const QString categoryDescriptionTooShort = QStringLiteral("توضیحات باید حداقل ۵ کاراکتر باشد");

} // namespace ProductTexts

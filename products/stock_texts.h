/*
 * Holds the Persian wording of these screens as named constants, so that code refers to a name and
 * the text stands in one place. The constants are inline, so the source files that include the
 * header share one object per text. Some texts are whole sentences, some are prefixes or suffixes
 * whose edge spaces belong to the value, and the two delete questions are patterns with a %1 for
 * QString::arg. Many words contain zero-width non-joiners, which editors rarely show and which
 * must survive an edit. Some names, such as close and remove, are also C library functions, so use
 * the StockTexts:: qualifier and not a using-directive.
 */
#pragma once

#include <QString>

// The texts of the stock adjustment, stock history, attribute and variant screens.
namespace StockTexts {

// Shared
inline const QString cancel = QStringLiteral("انصراف");
inline const QString confirm = QStringLiteral("تأیید");
inline const QString save = QStringLiteral("ذخیره");
inline const QString retry = QStringLiteral("تلاش دوباره");
inline const QString close = QStringLiteral("بستن");

// Stock adjustment
inline const QString adjustTitle = QStringLiteral("اصلاح موجودی — ");
// The trailing space separates the prefix from the amount, and inBaseUnit brings its own leading
// space to follow it. Trimming either would run words and number together.
inline const QString currentStock = QStringLiteral("موجودی فعلی: ");
inline const QString inBaseUnit = QStringLiteral(" (بر حسب واحد پایه)");
inline const QString reasonsFailed = QStringLiteral("دریافت لیست دلایل با خطا مواجه شد");
// The asterisk marks a required field and is part of the text, so it has to go if the field
// becomes optional. reasonRequired is the message for a choice left empty.
inline const QString reasonLabel = QStringLiteral("دلیل *");
inline const QString reasonRequired = QStringLiteral("انتخاب دلیل الزامی است");
inline const QString reasonPlaceholder = QStringLiteral("یک دلیل انتخاب کنید");
inline const QString unitLabel = QStringLiteral("واحد");
// Two captions for the same kind of entry: this one says that the amount counts in the chosen
// unit, the next leaves the unit out.
inline const QString deltaLabelUnit = QStringLiteral("مقدار تغییر (بر حسب واحد انتخاب‌شده) *");
inline const QString deltaLabel = QStringLiteral("مقدار تغییر *");
// States the same rule as deltaMustBeNegative, here as help and there as an error. deltaHelp is
// for reasons that take either sign: -2 lowers the stock by 2, and 2 raises it.
inline const QString deltaHelpNegative = QStringLiteral("برای این دلیل باید منفی باشد، مثلاً -2");
inline const QString deltaHelp = QStringLiteral("کاهش: منفی (-2)، افزایش: مثبت (2)");
inline const QString noteLabel = QStringLiteral("یادداشت");
// The reason in quotation marks is written out here and in noteRequired, so both have to match the
// label that the user sees in the list of reasons.
inline const QString noteHelp = QStringLiteral("اختیاری — برای دلیل «سایر» الزامی است");
inline const QString noteRequired = QStringLiteral("برای دلیل «سایر» یادداشت الزامی است");
inline const QString submit = QStringLiteral("ثبت");
// This message and the next three separate the faults of one entry: not a number, a fraction such
// as 2.5 for goods counted by the piece, zero, and a positive amount where the reason demands a
// negative one.
inline const QString deltaInvalid = QStringLiteral("یک مقدار عددی معتبر وارد کنید");
inline const QString deltaWhole = QStringLiteral("برای کالای شمارشی عدد صحیح وارد کنید");
inline const QString deltaZero = QStringLiteral("مقدار نمی‌تواند صفر باشد");
inline const QString deltaMustBeNegative = QStringLiteral("برای این دلیل، مقدار باید منفی باشد");
inline const QString adjustFailed = QStringLiteral("خطا در ثبت اصلاح موجودی");
inline const QString adjustDone = QStringLiteral("اصلاح موجودی با موفقیت ثبت شد");

// Stock history
inline const QString historyHeading = QStringLiteral("سابقه اصلاح موجودی: ");
inline const QString historyEmpty = QStringLiteral("سابقه‌ای ثبت نشده است");
inline const QString historyMore = QStringLiteral("بیشتر");
inline const QString historyFailed = QStringLiteral("خطا در دریافت سابقه");
// Frames two amounts together with historyTo: this prefix, 5, historyTo and 3 read as "from 5 to
// 3". The spaces are in the texts, so the amounts need none.
inline const QString historyFrom = QStringLiteral("از ");
inline const QString historyTo = QStringLiteral(" به ");
inline const QString historySeparator = QStringLiteral("  ·  ");

// Attributes
inline const QString attributesTitle = QStringLiteral("ویژگی‌های محصول");
inline const QString newAttribute = QStringLiteral("ویژگی جدید");
inline const QString attributesFailed = QStringLiteral("خطا در دریافت ویژگی‌ها");
inline const QString attributesEmpty = QStringLiteral("هنوز ویژگی‌ای تعریف نشده.");
inline const QString attributesEmptyHint = QStringLiteral("مثلاً «رنگ» با مقادیر قرمز، آبی، مشکی یا «سایز» با S، M، L");
inline const QString inactiveChip = QStringLiteral("غیرفعال");
inline const QString noValues = QStringLiteral("بدون مقدار");
inline const QString edit = QStringLiteral("ویرایش");
inline const QString deactivate = QStringLiteral("غیرفعال کردن");
inline const QString activate = QStringLiteral("فعال کردن");
inline const QString remove = QStringLiteral("حذف");
inline const QString moreActions = QStringLiteral("عملیات");
inline const QString editAttribute = QStringLiteral("ویرایش ویژگی");
inline const QString attributeName = QStringLiteral("نام ویژگی");
inline const QString attributeNameHint = QStringLiteral("مثلاً رنگ");
inline const QString addValue = QStringLiteral("افزودن مقدار");
inline const QString addValueHint = QStringLiteral("قرمز، آبی، مشکی");
// Ends in a space so that the name of the value can follow directly.
inline const QString removeValue = QStringLiteral("حذف مقدار ");
inline const QString usedValueNote = QStringLiteral("مقداری که در تنوع محصولی استفاده شده قابل حذف نیست.");
inline const QString attributeNameRequired = QStringLiteral("نام ویژگی الزامی است");
inline const QString attributeSaveFailed = QStringLiteral("خطا در ذخیره ویژگی");
inline const QString statusFailed = QStringLiteral("خطا در تغییر وضعیت");
// The attribute's name replaces %1 through QString::arg. A new wording has to keep the marker,
// because arg() on a text without one only logs a warning and the name is lost.
inline const QString deleteAttributeQuestion = QStringLiteral("ویژگی «%1» حذف شود؟");
inline const QString attributeDeleted = QStringLiteral("ویژگی حذف شد");
inline const QString attributeDeleteFailed = QStringLiteral("خطا در حذف ویژگی");

// Variants
inline const QString variantsOf = QStringLiteral("تنوع‌های ");
inline const QString manageAttributes = QStringLiteral("مدیریت ویژگی‌ها");
inline const QString variantsFailed = QStringLiteral("خطا در دریافت تنوع‌ها");
inline const QString variantsEmpty = QStringLiteral("این محصول تنوعی ندارد.");
inline const QString variantsEmptyHint = QStringLiteral("با دکمه‌ی پایین، تنوع‌ها (مثلاً رنگ × سایز) را بسازید.");
// A suffix with a leading space, for a number placed before it. Persian keeps the noun singular
// after a number, so 1 and 12 need no separate forms.
inline const QString variantCount = QStringLiteral(" تنوع");
inline const QString totalStock = QStringLiteral("موجودی کل: ");
inline const QString stockValue = QStringLiteral("ارزش موجودی: ");
inline const QString belowMinimum = QStringLiteral("موجودی کمتر از حداقل");
// Has no leading space, unlike productPriceSuffix, so code that appends it to a title has to add
// one.
inline const QString inactiveSuffix = QStringLiteral("(غیرفعال)");
inline const QString stockPart = QStringLiteral("موجودی: ");
inline const QString buyPart = QStringLiteral("خرید: ");
inline const QString sellPart = QStringLiteral("فروش: ");
// Marks a price as the product's own, which fits samePriceHint: a variant whose price is left
// empty has the product's price.
inline const QString productPriceSuffix = QStringLiteral(" (محصول)");
inline const QString skuPart = QStringLiteral("SKU: ");
inline const QString quickPurchase = QStringLiteral("خرید (افزایش موجودی)");
inline const QString adjustStock = QStringLiteral("اصلاح موجودی");
inline const QString stockHistory = QStringLiteral("سابقه اصلاح موجودی");
inline const QString deleteVariantQuestion = QStringLiteral("تنوع «%1» حذف شود؟");
inline const QString variantDeleted = QStringLiteral("تنوع حذف شد");
inline const QString variantDeleteFailed = QStringLiteral("خطا در حذف تنوع");
inline const QString newVariant = QStringLiteral("تنوع جدید");
inline const QString generateAll = QStringLiteral("ساخت خودکار همه‌ی ترکیب‌ها");
// The example multiplies the numbers of values, 3 × 4 = 12, in Persian digits. Change one number
// and the result has to change too.
inline const QString generateAllHint = QStringLiteral("مثلاً ۳ رنگ × ۴ سایز = ۱۲ تنوع");
inline const QString addOne = QStringLiteral("افزودن یک تنوع خاص");
inline const QString addOneHint = QStringLiteral("با امکان ثبت موجودی اولیه");
inline const QString noAttributesHint = QStringLiteral("ابتدا باید حداقل یک ویژگی (مثلاً رنگ یا سایز) با مقادیرش تعریف کنید.");

// Generation
inline const QString generateTitle = QStringLiteral("ساخت خودکار تنوع‌ها");
inline const QString generateAction = QStringLiteral("ساخت");
// Because existing combinations are skipped, a run can create fewer variants than the product of
// the chosen values: of 12 combinations with 5 already present, 7 are new. noneCreated is for the
// case where all 12 exist.
inline const QString generateNote = QStringLiteral("مقادیر موردنظر هر ویژگی را انتخاب کنید؛ همه‌ی ترکیب‌ها ساخته می‌شوند. ترکیب‌های تکراری نادیده گرفته می‌شوند.");
inline const QString selectNone = QStringLiteral("هیچ‌کدام");
inline const QString selectAll = QStringLiteral("همه");
inline const QString variantsSellPrice = QStringLiteral("قیمت فروش تنوع‌ها");
inline const QString samePriceHint = QStringLiteral("خالی = همان قیمت محصول");
inline const QString minStock = QStringLiteral("حداقل موجودی (هشدار)");
inline const QString optional = QStringLiteral("اختیاری");
// A warning, not a refusal: the text leaves the check for zero product stock to the server.
inline const QString stockNote = QStringLiteral("⚠️ این محصول الان موجودی دارد. برای فعال شدن تنوع‌ها موجودی محصول باید صفر باشد (سرور بررسی می‌کند).");
inline const QString chooseOneValue = QStringLiteral("حداقل یک مقدار از یک ویژگی انتخاب کنید");
// The limit is written into the sentence as a Persian digit, so a limit changed in code has to be
// changed here as well.
inline const QString atMostFive = QStringLiteral("حداکثر ۵ ویژگی قابل ترکیب است");
inline const QString noneCreated = QStringLiteral("ترکیب جدیدی ساخته نشد (همه از قبل وجود داشتند)");
inline const QString createdSuffix = QStringLiteral(" تنوع ساخته شد");
inline const QString generateFailed = QStringLiteral("خطا در ساخت تنوع‌ها");

// Adding and editing
inline const QString addVariantTitle = QStringLiteral("افزودن تنوع");
inline const QString editVariantTitle = QStringLiteral("ویرایش تنوع");
inline const QString noValue = QStringLiteral("—");
inline const QString sellPrice = QStringLiteral("قیمت فروش");
inline const QString initialStock = QStringLiteral("موجودی اولیه");
// Asks for the base unit, whereas pricePerUnit below speaks of the selected unit.
inline const QString initialStockHint = QStringLiteral("اختیاری (بر حسب واحد پایه)");
inline const QString initialBuyPrice = QStringLiteral("قیمت خرید موجودی اولیه");
inline const QString sku = QStringLiteral("کد کالا (SKU)");
inline const QString barcode = QStringLiteral("بارکد");
inline const QString title = QStringLiteral("عنوان");
inline const QString active = QStringLiteral("فعال");
inline const QString activeNote = QStringLiteral("تنوع غیرفعال در فاکتورها نمایش داده نمی‌شود");
inline const QString chooseOneAttribute = QStringLiteral("حداقل برای یک ویژگی مقدار انتخاب کنید");
inline const QString addFailed = QStringLiteral("خطا در افزودن تنوع");
inline const QString editFailed = QStringLiteral("خطا در ویرایش تنوع");

// Quick purchase
inline const QString purchaseTitle = QStringLiteral("خرید: ");
inline const QString purchaseAction = QStringLiteral("ثبت خرید");
inline const QString unitRow = QStringLiteral("واحد: ");
inline const QString quantity = QStringLiteral("تعداد");
// Names the unit the price refers to, which decides its meaning: 100,000 for a dozen is about
// 8,333 a piece. pricePerPiece is the caption for a price per single piece.
inline const QString pricePerUnit = QStringLiteral("قیمت خرید هر واحد انتخاب‌شده");
inline const QString pricePerPiece = QStringLiteral("قیمت خرید هر عدد");
inline const QString purchaseNote = QStringLiteral("برای خرید با تأمین‌کننده و پرداخت، از «فاکتور خرید» استفاده کنید.");
// One message covers both price and quantity, so it does not tell the user which of them is wrong.
inline const QString purchaseInvalid = QStringLiteral("قیمت و تعداد را درست وارد کنید");
inline const QString purchaseDone = QStringLiteral("خرید ثبت شد");
inline const QString purchaseFailed = QStringLiteral("خطا در ثبت خرید");

} // namespace StockTexts

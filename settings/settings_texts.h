/*
 * Holds the Persian wording of the settings screens as inline constants, so all including sources
 * share one object per text. Two of the texts are templates with numbered places to be filled
 * through QString::arg. The section titles do more than display: the hub compares them to decide
 * whether its cards and page are still current.
 */
#pragma once

#include <QString>

// The settings screens' own texts, one constant each (the tests read them too).
namespace SettingsText {
// The hub and "/settings".
inline const QString settings = QStringLiteral("تنظیمات");
// Must differ from the titles invoice, receiptPrinter and shortcuts, or the hub would take two
// sections for the same one.
inline const QString modules = QStringLiteral("تنظیمات ماژول‌ها");
// Entry cards cut a subtitle after four lines, so the important words belong at the front.
inline const QString modulesSubtitle = QStringLiteral("نمایش یا مخفی‌کردن دسته‌بندی و برند در داشبورد");
inline const QString invoice = QStringLiteral("تنظیمات فاکتور");
inline const QString invoiceSubtitle = QStringLiteral("اطلاعات فروشگاه، لوگو، مهر و شبکه‌های اجتماعی");
inline const QString receiptPrinter = QStringLiteral("چاپگر رسید");
// Names the paper widths, 80 and 58 millimetres, in Persian digits.
inline const QString receiptPrinterSubtitle =
    QStringLiteral("چاپگر حرارتی (۸۰ / ۵۸ میلیمتر)، اندازهٔ کاغذ و چاپ آزمایشی");
inline const QString shortcuts = QStringLiteral("میانبرهای صفحه‌کلید");
inline const QString shortcutsSubtitle = QStringLiteral("کلیدهای میانبر برنامه را ببینید یا تغییر دهید");
inline const QString nothingToShow = QStringLiteral("تنظیماتی برای نمایش وجود ندارد.");

// The module switches.
inline const QString showCategories = QStringLiteral("نمایش دسته‌بندی");
// Speaks only of the dashboard: switched off, the module is not shown there.
inline const QString showCategoriesSubtitle =
    QStringLiteral("اگر خاموش باشد، ماژول دسته‌بندی در داشبورد نمایش داده نمی‌شود");
inline const QString showBrands = QStringLiteral("نمایش برندها");
inline const QString showBrandsSubtitle = QStringLiteral("اگر خاموش باشد، ماژول برندها در داشبورد نمایش داده نمی‌شود");

// The store information.
inline const QString storeCard = QStringLiteral("اطلاعات فروشگاه");
inline const QString storeName = QStringLiteral("نام فروشگاه");
inline const QString address = QStringLiteral("آدرس");
inline const QString phone = QStringLiteral("شماره ثابت");
inline const QString mobile = QStringLiteral("شماره همراه");
inline const QString imagesCard = QStringLiteral("تصاویر فروشگاه");
inline const QString logo = QStringLiteral("لوگو فروشگاه");
inline const QString stamp = QStringLiteral("مهر فروشگاه");
inline const QString socialCard = QStringLiteral("شبکه‌های اجتماعی");
inline const QString footerCard = QStringLiteral("توضیحات پایانی فاکتور");
inline const QString footer = QStringLiteral("متن پایانی");
inline const QString pickImage = QStringLiteral("انتخاب تصویر");
inline const QString changeImage = QStringLiteral("تغییر تصویر");
inline const QString removeImage = QStringLiteral("حذف تصویر");
inline const QString pickFailed = QStringLiteral("خطا در انتخاب تصویر");
// States the rule as 11 digits in total, the leading 0 included; keep it in step with the check it
// reports.
inline const QString phoneInvalid = QStringLiteral("شماره باید ۱۱ رقم باشد و با ۰ شروع شود");

// The keyboard shortcuts.
inline const QString shortcutsNote = QStringLiteral("میانبرها فقط روی همین کامپیوتر ذخیره می‌شوند.");
inline const QString changeShortcut = QStringLiteral("تغییر میانبر");
// %1 stands in brackets after the words for returning to the default, the place for the default
// combination.
inline const QString resetShortcut = QStringLiteral("بازگشت به پیش‌فرض (%1)");
inline const QString recorderTitle = QStringLiteral("ضبط میانبر جدید");
// The bracketed plural ending covers one key as well as several.
inline const QString recorderPrompt = QStringLiteral("کلید(ها) را فشار دهید…");
inline const QString cancel = QStringLiteral("انصراف");
inline const QString save = QStringLiteral("ذخیره");
// %1 is the combination already taken and %2 what it is assigned to. Filling both in one arg(a, b)
// call keeps a percent sign and digit inside the first value from being read as a place.
inline const QString shortcutTaken = QStringLiteral("«%1» پیش‌تر برای «%2» تعیین شده است؛ ترکیب دیگری انتخاب کنید");
inline const QString shortcutNotStored = QStringLiteral("میانبر ذخیره نشد");
} // namespace SettingsText

/*
 * Holds the work calendar's Persian wording as shared constants, from button labels and messages
 * to the names of weekdays and months. The widgets read these objects directly, so changing a text
 * here changes it on screen, in accessible names and in a test that compares with it. The lists
 * are read by position, which makes their order and length part of the contract.
 */
#pragma once

#include <QString>
#include <QStringList>

// Every text of the work calendar; tests compare with these.
namespace WorkCalendarTexts {
inline const QString title = QStringLiteral("تقویم کاری");
inline const QString tabTitle = QStringLiteral("تقویم");
inline const QString reminders = QStringLiteral("یادآوری‌ها");
inline const QString options = QStringLiteral("گزینه‌ها");
inline const QString showDone = QStringLiteral("نمایش انجام‌شده‌ها");
inline const QString previousMonth = QStringLiteral("ماه قبل");
inline const QString nextMonth = QStringLiteral("ماه بعد");
inline const QString today = QStringLiteral("امروز");
inline const QString offline = QStringLiteral("نسخه‌ی ذخیره‌شده (آفلاین) نمایش داده می‌شود");
inline const QString truncated = QStringLiteral("رویدادهای این ماه زیاد است؛ بخشی نمایش داده نشده");
inline const QString noConnection = QStringLiteral("اتصال به اینترنت برقرار نیست");
inline const QString loadFailed = QStringLiteral("خطا در دریافت تقویم");
inline const QString retry = QStringLiteral("تلاش دوباره");
inline const QString refresh = QStringLiteral("به‌روزرسانی");
inline const QString noEvents = QStringLiteral("برای این روز کاری ثبت نشده");
// The leading space is part of the text: it keeps these words apart from whatever is put directly
// before them.
inline const QString overdueSuffix = QStringLiteral(" کار عقب‌افتاده دارید");
inline const QString overdueTitle = QStringLiteral("کارهای عقب‌افتاده");
inline const QString openInvoice = QStringLiteral("مشاهده‌ی فاکتور");
inline const QString invoiceFailed = QStringLiteral("خطا در دریافت فاکتور");
inline const QString close = QStringLiteral("بستن");
inline const QString kindFilter = QStringLiteral("نوع رویدادها");
inline const QString monthGrid = QStringLiteral("روزهای ماه");
inline const QString dayList = QStringLiteral("کارهای روز");
inline const QString toman = QStringLiteral(" تومان");
inline const QString until = QStringLiteral(" تا ");
// Carries its own space on both sides, so callers join with it as it stands; a tile's accessible
// name is built this way.
inline const QString separator = QStringLiteral(" · ");

// Rows of the details.
inline const QString dateRow = QStringLiteral("تاریخ");
inline const QString statusRow = QStringLiteral("وضعیت");
inline const QString supplierRow = QStringLiteral("تأمین‌کننده");
inline const QString partyRow = QStringLiteral("طرف حساب");
inline const QString remainingRow = QStringLiteral("مانده");
inline const QString amountRow = QStringLiteral("مبلغ");
inline const QString totalRow = QStringLiteral("جمع فاکتور");
inline const QString carrierRow = QStringLiteral("روش ارسال");
inline const QString trackingRow = QStringLiteral("کد رهگیری");
inline const QString cityRow = QStringLiteral("شهر");
inline const QString noteRow = QStringLiteral("توضیح");

// One letter per grid column, starting from Saturday. The month grid reads indexes 0 to 6 with
// at(), which requires the index to exist, and colours index 6, Friday, differently, so neither
// the order nor the count of seven can change alone.
inline const QStringList weekdayLetters{
    QStringLiteral("ش"), QStringLiteral("ی"), QStringLiteral("د"), QStringLiteral("س"),
    QStringLiteral("چ"), QStringLiteral("پ"), QStringLiteral("ج")};
// Saturday first.
inline const QStringList weekdayNames{
    QStringLiteral("شنبه"), QStringLiteral("یک شنبه"), QStringLiteral("دو شنبه"), QStringLiteral("سه شنبه"),
    QStringLiteral("چهار شنبه"), QStringLiteral("پنج شنبه"), QStringLiteral("جمعه")};
// The Jalali months in calendar order, counted from zero here: the first month is at index 0 and
// Mehr, the seventh, at index 6. A month number that starts at 1 needs 1 subtracted first.
inline const QStringList monthNames{
    QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"), QStringLiteral("تیر"),
    QStringLiteral("مرداد"), QStringLiteral("شهریور"), QStringLiteral("مهر"), QStringLiteral("آبان"),
    QStringLiteral("آذر"), QStringLiteral("دی"), QStringLiteral("بهمن"), QStringLiteral("اسفند")};
} // namespace WorkCalendarTexts

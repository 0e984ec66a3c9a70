/*
 * Keeps the Persian wording of the invoice screens in one place, as inline constants that the
 * including sources share as one object each. Some entries are whole labels; others are pieces
 * that a caller joins to a number or an error text, so a space or colon at their edge is part of
 * the wording.
 */
#pragma once

#include <QString>

// The texts of the full-screen invoice pages, the invoice card and the
// full-screen list (tests reuse them).
namespace InvoicePageTexts {
// The pages.
inline const QString newTitle = QStringLiteral("ایجاد فاکتور");
inline const QString editTitle = QStringLiteral("ویرایش فاکتور");
// The payment page appends the invoice number directly, so the trailing space separates them:
// number 12 gives "پرداخت فاکتور 12".
inline const QString payTitle = QStringLiteral("پرداخت فاکتور ");
// The new invoice page passes this as the prefix for a failed save; the edit page passes
// updateFailed.
inline const QString saveFailed = QStringLiteral("خطا در ذخیره فاکتور");
inline const QString updateFailed = QStringLiteral("خطا در ذخیره تغییرات");
inline const QString payFailed = QStringLiteral("خطا در ثبت پرداخت");
inline const QString paid = QStringLiteral("پرداخت با موفقیت ثبت شد");
inline const QString noAddPermission = QStringLiteral("شما اجازه ثبت فاکتور ندارید.");
// Shown in place of noAddPermission while the current user is still loading, so that nobody is
// refused before the permissions are known.
inline const QString checkingAccess = QStringLiteral("در حال بررسی دسترسی");

// The card.
inline const QString walkIn = QStringLiteral("فروش آزاد");
inline const QString issuerPrefix = QStringLiteral("صادرکننده: ");
inline const QString total = QStringLiteral("مبلغ کل");
inline const QString remaining = QStringLiteral("باقیمانده");
inline const QString view = QStringLiteral("مشاهده");
inline const QString edit = QStringLiteral("ویرایش");
inline const QString remove = QStringLiteral("حذف");
inline const QString pay = QStringLiteral("پرداخت");

// The list.
inline const QString listTitle = QStringLiteral("لیست فاکتورها");
inline const QString searchHint = QStringLiteral("جستجو بر اساس شماره یا مشتری...");
inline const QString clearSearch = QStringLiteral("پاک کردن جستجو");
inline const QString filters = QStringLiteral("فیلترها");
inline const QString activeFilters = QStringLiteral("فیلتر فعال");
inline const QString errorPrefix = QStringLiteral("خطا: ");
inline const QString retry = QStringLiteral("تلاش مجدد");
inline const QString noMatch = QStringLiteral("فاکتوری با این جستجو یا فیلترها پیدا نشد");
inline const QString noInvoices = QStringLiteral("هیچ فاکتوری ثبت نشده است");
inline const QString loading = QStringLiteral("در حال بارگذاری فاکتورها");
inline const QString reload = QStringLiteral("بارگذاری دوباره");
inline const QString newInvoice = QStringLiteral("فاکتور جدید");
inline const QString deleteFailed = QStringLiteral("خطا در حذف فاکتور");
// The spaces here and in ofWord leave room for numbers: 2 and 5 read "صفحه 2 از 5".
inline const QString pageWord = QStringLiteral("صفحه ");
inline const QString ofWord = QStringLiteral(" از ");
inline const QString invoicesWord = QStringLiteral(" فاکتور");

// Export.
inline const QString exportMenu = QStringLiteral("خروجی");
inline const QString exportExcel = QStringLiteral("خروجی Excel");
inline const QString exportCsv = QStringLiteral("خروجی CSV");
inline const QString fileSaved = QStringLiteral("فایل با موفقیت ذخیره شد");
// Ends in a colon and a space because the reason follows it; deleteFailed has neither.
inline const QString exportFailed = QStringLiteral("خطا در دریافت خروجی: ");
} // namespace InvoicePageTexts

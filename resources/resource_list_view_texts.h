#pragma once

#include "core/util/number_format.h"

#include <QString>

// The texts of the resource lists (page and panel) and of their requests,
// each in one place (tests reuse them).
namespace ResourceListTexts {

// List chrome
inline const QString searchHint = QStringLiteral("جستجو...");
inline const QString searchTooltip = QStringLiteral("جستجو");
inline const QString clearSearchTooltip = QStringLiteral("پاک کردن جستجو");
inline const QString exportExcel = QStringLiteral("خروجی Excel");
inline const QString exportCsv = QStringLiteral("خروجی CSV");
inline const QString exportMenuTooltip = QStringLiteral("خروجی");
inline const QString noData = QStringLiteral("داده‌ای یافت نشد");
inline const QString previousPageTooltip = QStringLiteral("صفحه قبل");
inline const QString nextPageTooltip = QStringLiteral("صفحه بعد");
// Page pager: "صفحه " + page + " از " + count. Panel pager: "صفحه", [page], "از " + count.
inline const QString pageWord = QStringLiteral("صفحه");
inline const QString ofWord = QStringLiteral("از");
inline QString pagerText(int page, int count)
{
    return QStringLiteral("صفحه ") + formatFaNumber(page) + QStringLiteral(" از ") + formatFaNumber(count);
}

// Row actions of the engine
inline const QString edit = QStringLiteral("ویرایش");
inline const QString remove = QStringLiteral("حذف");

// Confirmations
inline const QString deleteTitle = QStringLiteral("حذف");
inline const QString deleteQuestion = QStringLiteral("آیا مطمئن هستید؟");
inline const QString deleteNo = QStringLiteral("لغو");
inline const QString deleteYes = QStringLiteral("حذف");
// The no button of a declarative action's question, unless the action names its own.
inline const QString rowActionNo = QStringLiteral("انصراف");

// Failures and outcomes
inline const QString saveFailed = QStringLiteral("خطا در ذخیره‌سازی");
inline const QString saveFailedPrefix = QStringLiteral("خطا در ذخیره‌سازی: ");
inline const QString deleteFailed = QStringLiteral("خطا در حذف");
inline const QString actionFailed = QStringLiteral("خطا در انجام عملیات");
inline const QString saveCancelled = QStringLiteral("ذخیره‌سازی لغو شد");
inline const QString fileSaved = QStringLiteral("فایل با موفقیت ذخیره شد");
inline const QString created = QStringLiteral("با موفقیت ثبت شد");
inline const QString updated = QStringLiteral("تغییرات با موفقیت ذخیره شد");
inline const QString exportFailedPrefix = QStringLiteral("خطا در دریافت خروجی: ");
inline const QString loadErrorPrefix = QStringLiteral("خطا: ");
inline const QString unknownError = QStringLiteral("خطای ناشناخته");

} // namespace ResourceListTexts

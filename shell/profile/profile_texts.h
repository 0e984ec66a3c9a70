/*
 * Gives the profile pages one place for their Persian wording and for the two route names they
 * open. The constants are `inline`, so every source file that includes the header shares the same
 * objects.
 */
#pragma once

#include "shell/app/app_slots.h"

#include <QString>

// The fixed Persian texts of the profile pages (the captions come from the
// translation table).
namespace ProfileScreenTexts {
inline const QString notFound = QStringLiteral("اطلاعات پروفایل در پاسخ سرور پیدا نشد.");
inline const QString fetchFailed = QStringLiteral("دریافت اطلاعات پروفایل ناموفق بود.");
// Both prefixes end without a colon or space, so whatever appends a detail has to add the
// separator itself.
inline const QString fetchErrorPrefix = QStringLiteral("خطا در دریافت پروفایل");
inline const QString saveErrorPrefix = QStringLiteral("خطا در ذخیره پروفایل");
inline const QString updated = QStringLiteral("پروفایل با موفقیت به‌روزرسانی شد.");
inline const QString retry = QStringLiteral("تلاش مجدد");
inline const QString logout = QStringLiteral("خروج از حساب");
inline const QString loggingOut = QStringLiteral("در حال خروج...");
inline const QString logoutFailed = QStringLiteral("خروج انجام نشد. دوباره تلاش کن.");
// Same wording as `logout`, but a separate constant, so the dialog title can change without
// touching the button.
inline const QString confirmTitle = QStringLiteral("خروج از حساب");
inline const QString confirmMessage = QStringLiteral("مطمئنی می‌خواهی از حساب کاربری خارج شوی؟");
inline const QString confirmCancel = QStringLiteral("انصراف");
inline const QString confirmLogout = QStringLiteral("خروج");
} // namespace ProfileScreenTexts

// Route names the profile pages open.
namespace ProfileRoutes {
// Copied from the application's route constants, so a renamed route is changed there and not here.
inline const QString dashboard = QString(RouteName::Dashboard);
inline const QString loginWithPassword = QString(RouteName::LoginWithPassword);
} // namespace ProfileRoutes

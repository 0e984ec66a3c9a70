/*
 * Holds the wording that the banner, the dialog, the page and the details widget share, as inline
 * constants, so each including file refers to the same QString objects.
 */
#pragma once

#include <QString>

// The texts of the update announcement.
namespace UpdateTexts {
inline const QString bannerTitle = QStringLiteral("به‌روزرسانی جدید زورول");
inline const QString bannerSubtitle = QStringLiteral("برای دیدن تغییرات نسخه کلیک کنید");
inline const QString view = QStringLiteral("مشاهده");
inline const QString loadFailed = QStringLiteral("خطا در دریافت اطلاعات نسخه");
inline const QString upToDate = QStringLiteral("نسخه فعلی شما آخرین نسخه است.");
inline const QString changesTitle = QStringLiteral("تغییرات نسخه");
inline const QString newVersionReady = QStringLiteral("نسخه جدید آماده است");
// Both prefixes end in a space because VersionDetails appends the value directly: "2.1" gives
// "نسخه جدید: 2.1".
inline const QString newVersionPrefix = QStringLiteral("نسخه جدید: ");
inline const QString releaseDatePrefix = QStringLiteral("تاریخ انتشار: ");
// VersionDetails shows one of these two, chosen by the answer's forceUpdate.
inline const QString required = QStringLiteral("این به‌روزرسانی ضروری است.");
inline const QString optional = QStringLiteral("این به‌روزرسانی اختیاری است.");
inline const QString changesHeading = QStringLiteral("تغییرات این نسخه:");
inline const QString download = QStringLiteral("دانلود نسخه جدید");
inline const QString cannotOpenLink = QStringLiteral("امکان باز کردن لینک وجود ندارد");
} // namespace UpdateTexts

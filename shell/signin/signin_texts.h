#pragma once

#include <QString>

// The fixed Persian texts of the sign-in screens (the same in every interface
// language); captions and hints come from the translation tables instead.
namespace SigninTexts {
// Registration
inline const QString registerFailed = QStringLiteral("خطا در ثبت‌نام");
inline const QString unexpectedError = QStringLiteral("خطای غیرمنتظره: ");
inline const QString connectionFailed = QStringLiteral("خطا در اتصال به سرور");
// Code verification
inline const QString invalidPhoneArgument = QStringLiteral("شماره موبایل نامعتبر است");
inline const QString loginCodeRefused = QStringLiteral("کد ورود اشتباه یا منقضی شده");
inline const QString registerCodeRefused = QStringLiteral("کد تأیید اشتباه است");
inline const QString resendFailed = QStringLiteral("ارسال مجدد ناموفق بود: ");
inline const QString manualEntryHint = QStringLiteral("اگر کد به‌صورت خودکار وارد نشد، لطفاً دستی وارد کنید.");
inline const QString resendCode = QStringLiteral("ارسال مجدد کد");
// "تا 87 ثانیه دیگر" (ASCII digits)
inline QString resendCountdown(int seconds)
{
    return QStringLiteral("تا ") + QString::number(seconds) + QStringLiteral(" ثانیه دیگر");
}
// Login
inline const QString countryPrefix = QStringLiteral("+98");
inline const QString otpLoginLink = QStringLiteral("ورود با رمز یک‌بار مصرف");
inline const QString loginCodeSent = QStringLiteral("کد ورود ارسال شد");
inline const QString otpLoginFailed = QStringLiteral("خطا در ورود با OTP");
inline const QString passwordLoginSucceeded = QStringLiteral("ورود موفقیت‌آمیز ✅");
inline const QString passwordLoginRefused = QStringLiteral("شماره یا رمز عبور اشتباه است");
} // namespace SigninTexts

/*
 * Holds the Persian wording as inline constants, so the sources that include it share one object
 * per name, and a change of wording reaches the widgets and the comparisons together. The strings
 * are built at run time during static initialisation, so a global whose initialiser runs earlier
 * would read an unconstructed QString. Some entries are whole sentences; others are fragments
 * whose outer spaces and punctuation belong to the value, and trimming them would run the joined
 * parts together.
 */
#pragma once

#include <QString>

// Every text of the staff screens, the earnings page and the payout; tests
// compare with these.
namespace StaffTexts {
// Staff list and screen.
inline const QString title = QStringLiteral("کارمندان");
inline const QString earningsAction = QStringLiteral("سهم درآمد کارمندان");
inline const QString noAccess = QStringLiteral("شما به این بخش دسترسی ندارید.");
inline const QString retry = QStringLiteral("تلاش مجدد");
// Carries a space on both sides to stand between two numbers: 1, this, 2 and then capacityUnit
// read "1 از 2 کارمند".
inline const QString capacityOf = QStringLiteral(" از ");
inline const QString capacityUnit = QStringLiteral(" کارمند");
inline const QString add = QStringLiteral("افزودن");
// Tells the user that inactive members count too, so deactivating someone does not free a place.
inline const QString capacityFull = QStringLiteral("ظرفیت کارمندان تکمیل است. کارمند غیرفعال هم در ظرفیت حساب می‌شود.");
inline const QString empty = QStringLiteral("هنوز کارمندی اضافه نکرده‌اید.");
inline const QString active = QStringLiteral("فعال");
inline const QString inactive = QStringLiteral("غیرفعال");
inline const QString dot = QStringLiteral(" • ");
inline const QString activateTitle = QStringLiteral("فعال کردن کارمند");
inline const QString deactivateTitle = QStringLiteral("غیرفعال کردن کارمند");
// Has no closing full stop, like deactivateText, because rateNotice begins with one; adding a stop
// here would double it when the two are joined.
inline const QString activateText = QStringLiteral("دوباره می‌تواند وارد شود");
inline const QString deactivateText = QStringLiteral("دیگر نمی‌تواند وارد شود");
// The leading stop ends the sentence before it and the line break puts the limit on its own line.
// The figures 5 and ۲۴ are plain text, so they must be edited by hand if the limit changes.
inline const QString rateNotice = QStringLiteral(".\nدر هر ۲۴ ساعت فقط ۵ بار می‌توانید وضعیت کارمندان را تغییر دهید.");
inline const QString cancel = QStringLiteral("انصراف");
inline const QString confirm = QStringLiteral("تأیید");
inline const QString addTitle = QStringLiteral("افزودن کارمند");
inline const QString phoneLabel = QStringLiteral("شماره موبایل");
inline const QString nameLabel = QStringLiteral("نام (اختیاری)");
inline const QString lastnameLabel = QStringLiteral("نام خانوادگی (اختیاری)");
inline const QString phoneInvalid = QStringLiteral("شماره معتبر نیست");
// The trailing space leaves room for a name after it.
inline const QString activeSwitch = QStringLiteral("فعال بودن ");

// Errors of the staff list.
inline const QString capReached = QStringLiteral("حداکثر 2 کارمند می‌توانید داشته باشید.");
inline const QString tooManyRequests = QStringLiteral("تعداد درخواست‌ها بیش از حد مجاز است. بعداً دوباره تلاش کنید.");
inline const QString offline = QStringLiteral("اتصال به اینترنت برقرار نیست.");
inline const QString genericError = QStringLiteral("خطایی رخ داد. دوباره تلاش کنید.");

// Earnings.
inline const QString earningsTitle = QStringLiteral("سهم درآمد کارمندان");
inline const QString earningsFailed = QStringLiteral("گزارش دریافت نشد.");
inline const QString previousMonth = QStringLiteral("ماه قبل");
inline const QString nextMonth = QStringLiteral("ماه بعد");
inline const QString commissionTotal = QStringLiteral("کمیسیون قطعی‌شده: ");
inline const QString paidTotal = QStringLiteral("پرداخت‌شده: ");
inline const QString payableTotal = QStringLiteral("بدهی پرداخت‌نشده: ");
inline const QString invoiceCount = QStringLiteral("فاکتورهای مشمول: ");
inline const QString earningsNote = QStringLiteral(
    "کمیسیون فقط برای نوبت انجام‌شده و فاکتور کاملاً تسویه‌شده ثبت می‌شود. پرداخت، برداشت از صندوق یا بانک است و دوباره هزینه محسوب نمی‌شود.");
inline const QString noEarnings = QStringLiteral("برای این ماه کمیسیون قطعی‌شده‌ای نیست.");
inline const QString staffFallback = QStringLiteral("کارمند");
inline const QString invoiceFallback = QStringLiteral("فاکتور");
inline const QString shareOf = QStringLiteral(" • سهم ");
// Follows the number directly, since the percent sign comes first: shareOf, 30 and this give " •
// سهم 30% • ".
inline const QString percentDot = QStringLiteral("% • ");
inline const QString settled = QStringLiteral("تسویه شده");
inline const QString remaining = QStringLiteral("مانده ");
inline const QString toman = QStringLiteral(" تومان");
inline const QString pay = QStringLiteral("پرداخت");
inline const QString fullyPaid = QStringLiteral("کامل پرداخت شده");

// Payout.
inline const QString accountsFailed = QStringLiteral("دریافت فهرست حساب‌ها ناموفق بود.");
inline const QString noFundedAccount = QStringLiteral("حساب بانکی یا صندوق با موجودی کافی پیدا نشد.");
inline const QString payoutTitle = QStringLiteral("پرداخت کمیسیون");
inline const QString payable = QStringLiteral("مانده قابل پرداخت: ");
inline const QString payFrom = QStringLiteral("پرداخت از");
inline const QString cashMethod = QStringLiteral("صندوق");
inline const QString bankMethod = QStringLiteral("بانک");
inline const QString chooseCashBox = QStringLiteral("انتخاب صندوق");
inline const QString chooseBank = QStringLiteral("انتخاب بانک");
inline const QString accountFallback = QStringLiteral("حساب");
inline const QString accountSeparator = QStringLiteral("، ");
inline const QString payoutAmount = QStringLiteral("مبلغ پرداخت");
inline const QString submitPayout = QStringLiteral("ثبت پرداخت");
// States both bounds: with 500 remaining, 500 is within them, while 0 and 501 are not.
inline const QString amountRefused = QStringLiteral("مبلغ باید مثبت و حداکثر برابر مانده باشد.");
inline const QString payoutFailed = QStringLiteral("پرداخت ثبت نشد. موجودی و اتصال اینترنت را بررسی کنید.");
} // namespace StaffTexts

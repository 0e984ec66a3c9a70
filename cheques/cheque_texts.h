/*
 * Holds the Persian texts of the cheque list, form, filters and dialogs as shared constants. Some
 * are whole messages, others are pieces that the code joins to a number or an error, so their
 * leading and trailing spaces are part of the text.
 */
#pragma once

#include <QString>

// The texts of the cheque screens, one constant each (tests reuse them).
namespace ChequeTexts {

inline const QString title = QStringLiteral("چک‌ها");

// Columns.
inline const QString numberColumn = QStringLiteral("شماره چک");
inline const QString priceColumn = QStringLiteral("مبلغ");
inline const QString typeColumn = QStringLiteral("نوع");
inline const QString statusColumn = QStringLiteral("وضعیت");
inline const QString receivedColumn = QStringLiteral("تاریخ دریافت");
// Serves as the column's title and again as the small label inside each due cell, so a longer text
// widens both.
inline const QString dueColumn = QStringLiteral("سررسید");

// Types and statuses.
inline const QString incoming = QStringLiteral("دریافتی");
inline const QString outgoing = QStringLiteral("صادره");
// The four status texts serve both the status badges and the choices of the status filter, so a
// change here shows in both places.
inline const QString pending = QStringLiteral("در انتظار");
inline const QString cleared = QStringLiteral("پاس شده");
inline const QString bounced = QStringLiteral("برگشت خورده");
inline const QString canceled = QStringLiteral("لغو شده");

// Due badges.
inline const QString overdueSuffix = QStringLiteral(" روز از سررسید گذشته");
// A whole badge text, used without a number, unlike the two suffixes around it.
inline const QString dueToday = QStringLiteral("امروز سررسید");
// The leading space parts the text from the day count put in front of it: 3 gives "3 روز تا
// سررسید".
inline const QString daysLeftSuffix = QStringLiteral(" روز تا سررسید");

// Filters.
inline const QString statusFilter = QStringLiteral("وضعیت");
// The same words as typeLabel but a separate constant, so the filter and the form field must be
// changed one by one.
inline const QString typeFilter = QStringLiteral("نوع چک");
inline const QString monthFilter = QStringLiteral("ماه");

// Form.
inline const QString numberLabel = QStringLiteral("شماره چک");
inline const QString priceLabel = QStringLiteral("مبلغ");
inline const QString typeLabel = QStringLiteral("نوع چک");
inline const QString bankLabel = QStringLiteral("بانک");
inline const QString customerLabel = QStringLiteral("مشتری");
inline const QString receivedLabel = QStringLiteral("تاریخ دریافت");
inline const QString dueLabel = QStringLiteral("تاریخ سررسید");
inline const QString descriptionLabel = QStringLiteral("توضیحات");

inline const QString numberRequired = QStringLiteral("شماره چک الزامی است");
// Shown for a number that is filled in but shorter than four characters.
inline const QString numberInvalid = QStringLiteral("شماره چک معتبر نیست");
inline const QString priceRequired = QStringLiteral("مبلغ الزامی است");
// Shown for text that is not a number and for zero or less; an empty price gets priceRequired.
inline const QString priceInvalid = QStringLiteral("مبلغ معتبر نیست");
inline const QString bankRequired = QStringLiteral("انتخاب بانک الزامی است");
inline const QString receivedRequired = QStringLiteral("تاریخ دریافت الزامی است");
inline const QString dueRequired = QStringLiteral("تاریخ سررسید الزامی است");
inline const QString dueInvalid = QStringLiteral("تاریخ سررسید معتبر نیست");
// Shown only for an incoming cheque; equal dates are accepted.
inline const QString dueBeforeReceived = QStringLiteral("تاریخ سررسید نمی‌تواند قبل از تاریخ دریافت باشد");

// Row actions.
inline const QString changeStatusAction = QStringLiteral("تغییر وضعیت");
inline const QString cancelAction = QStringLiteral("لغو چک");

// The status dialog.
inline const QString statusDialogTitle = QStringLiteral("تغییر وضعیت چک");
inline const QString newStatusLabel = QStringLiteral("وضعیت جدید");
inline const QString dismiss = QStringLiteral("انصراف");
inline const QString submit = QStringLiteral("ثبت");
inline const QString statusChanged = QStringLiteral("وضعیت چک با موفقیت تغییر کرد");
inline const QString statusChangeFailed = QStringLiteral("خطا در تغییر وضعیت چک");

// The cancel dialog.
inline const QString cancelDialogTitle = QStringLiteral("لغو چک");
inline const QString cancelQuestion = QStringLiteral("آیا از لغو این چک مطمئن هستید؟");
// This line and the two after it end in a colon and a space, ready for a value to follow.
inline const QString numberLine = QStringLiteral("شماره چک: ");
inline const QString priceLine = QStringLiteral("مبلغ: ");
inline const QString dueLine = QStringLiteral("سررسید: ");
inline const QString cannotUndo = QStringLiteral("این عملیات غیرقابل بازگشت است.");
inline const QString canceledDone = QStringLiteral("چک با موفقیت لغو شد");
inline const QString cancelFailed = QStringLiteral("خطا در لغو چک");

// The page.
inline const QString errorPrefix = QStringLiteral("خطا: ");

} // namespace ChequeTexts

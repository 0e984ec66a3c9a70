#pragma once

#include <QString>
#include <QStringList>

// The resource engine's own texts, each in one place (tests reuse them).
namespace EngineTexts {

// Lists: the title of a row's actions (the grid's column, the menu of a row).
inline const QString rowActionsTitle = QStringLiteral("عملیات");

// Forms
inline const QString addPrefix = QStringLiteral("افزودن ");
inline const QString editPrefix = QStringLiteral("ویرایش ");
inline const QString save = QStringLiteral("ذخیره");
inline const QString requiredMark = QStringLiteral(" *");
inline const QString choose = QStringLiteral("انتخاب کنید");
inline const QString noOptionsToChoose = QStringLiteral("موردی برای انتخاب وجود ندارد؛ ابتدا از بخش مربوطه ثبت کنید");
inline const QString lockedSelectNote = QStringLiteral("بعد از اولین خرید یا ثبت موجودی قابل تغییر نیست");
inline const QString helpTitle = QStringLiteral("راهنما");
inline const QString helpClose = QStringLiteral("باشه");
inline const QString saveFailedPrefix = QStringLiteral("خطا در ذخیره‌سازی: ");
inline const QString unknownError = QStringLiteral("خطای نامشخص");
inline const QString closeTooltip = QStringLiteral("بستن");
// "فیلد " + label + " الزامی است"
inline QString requiredMessage(const QString& label)
{
    return QStringLiteral("فیلد ") + label + QStringLiteral(" الزامی است");
}

// Date picker
inline const QString cancel = QStringLiteral("لغو");
inline const QString confirm = QStringLiteral("تأیید");
inline const QString selectedPrefix = QStringLiteral("انتخاب‌شده: ");
inline const QStringList weekdayLetters = {
    QStringLiteral("ش"), QStringLiteral("ی"), QStringLiteral("د"), QStringLiteral("س"),
    QStringLiteral("چ"), QStringLiteral("پ"), QStringLiteral("ج"),
};
inline const QString previousMonthTooltip = QStringLiteral("ماه قبل");
inline const QString nextMonthTooltip = QStringLiteral("ماه بعد");

// Date range bar
inline const QString rangeFrom = QStringLiteral("از: ");
inline const QString rangeTo = QStringLiteral("تا: ");
inline const QString rangeUnset = QStringLiteral("انتخاب");
inline const QString rangeClear = QStringLiteral("پاک کردن بازه");

// Date-time field and time picker
inline const QString today = QStringLiteral("امروز");
inline const QString tomorrow = QStringLiteral("فردا");
inline const QString timePickerTitle = QStringLiteral("انتخاب زمان");
inline const QString hourLabel = QStringLiteral("ساعت");
inline const QString minuteLabel = QStringLiteral("دقیقه");

} // namespace EngineTexts

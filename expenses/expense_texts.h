/*
 * Keeps the Persian wording of the expense screens in one place, grouped by where it appears:
 * columns, form, filters and row actions. expense_record.cpp takes its type and status labels from
 * here.
 */
#pragma once

#include <QString>

// The texts of the expense screens, one constant each (tests reuse them).
namespace ExpenseTexts {

// With inline, the files that include this header share one object per constant; const alone would
// give each its own copy.
inline const QString title = QStringLiteral("هزینه‌ها");

// Columns.
inline const QString nameColumn = QStringLiteral("عنوان");
inline const QString amountColumn = QStringLiteral("مبلغ");
inline const QString costTypeColumn = QStringLiteral("نوع هزینه");
inline const QString statusColumn = QStringLiteral("وضعیت");
inline const QString dateColumn = QStringLiteral("تاریخ");

// These four are the results of expenseCostTypeLabel and expenseStatusLabel; variableCost and
// canceled also stand for any unknown code.
inline const QString fixedCost = QStringLiteral("ثابت");
inline const QString variableCost = QStringLiteral("متغیر");
inline const QString active = QStringLiteral("فعال");
inline const QString canceled = QStringLiteral("لغو شده");

// Form.
inline const QString nameLabel = QStringLiteral("عنوان هزینه");
// Same wording as amountColumn, but a separate constant, so form and table can change
// independently.
inline const QString amountLabel = QStringLiteral("مبلغ");
inline const QString costTypeLabel = QStringLiteral("نوع هزینه");
inline const QString sourceLabel = QStringLiteral("پرداخت از");
inline const QString cashBoxLabel = QStringLiteral("انتخاب صندوق");
inline const QString bankLabel = QStringLiteral("انتخاب بانک");
inline const QString descriptionLabel = QStringLiteral("توضیحات");
inline const QString cashSource = QStringLiteral("صندوق");
inline const QString bankSource = QStringLiteral("بانک");
inline const QString noFundedBank = QStringLiteral("هیچ بانکی با موجودی وجود ندارد");
inline const QString noFundedCashBox = QStringLiteral("هیچ صندوقی با موجودی وجود ندارد");
// The spaces, dash and colon belong to the text, so a name and a balance can be joined to it
// directly.
inline const QString balanceSeparator = QStringLiteral(" — موجودی: ");
inline const QString chooseBank = QStringLiteral("لطفاً بانک را انتخاب کنید");
inline const QString chooseCashBox = QStringLiteral("لطفاً صندوق را انتخاب کنید");

// Filters.
inline const QString fromCashFilter = QStringLiteral("پرداخت از صندوق");
inline const QString fromBankFilter = QStringLiteral("پرداخت از بانک");
inline const QString monthFilter = QStringLiteral("ماه");

// Row actions.
inline const QString editAction = QStringLiteral("ویرایش");
inline const QString cancelAction = QStringLiteral("لغو");
inline const QString cancelTitle = QStringLiteral("لغو هزینه");
inline const QString cancelQuestion = QStringLiteral("آیا مطمئن هستید؟ این عملیات قابل بازگشت نیست.");
// The action itself is called cancel, so the refusing answer is a plain "no" and the confirming
// one names the act.
inline const QString cancelNo = QStringLiteral("خیر");
inline const QString cancelYes = QStringLiteral("بله، لغو شود");
inline const QString cancelFailed = QStringLiteral("خطا در لغو هزینه");
inline const QString canceledDone = QStringLiteral("هزینه با موفقیت لغو شد");

} // namespace ExpenseTexts

/*
 * Holds the Persian wording of these screens as shared constants, so that a screen and whatever
 * checks it compare against the same string. Each is an inline variable, one object for the whole
 * program, built from literal data that needs no allocation when copied. Some are complete
 * sentences, while others are fragments whose leading or trailing spaces belong to the text and
 * must survive an edit. Several constants hold equal words under different names, so rewording one
 * leaves its twin as it was.
 */
#pragma once

#include <QString>

// The texts of the customer, bank account and cash box screens, each in one
// place (tests reuse them).
namespace MoneyTexts {

// Shared
inline const QString nameColumn = QStringLiteral("نام");
inline const QString nameLabel = QStringLiteral("نام");
inline const QString withdrawAction = QStringLiteral("برداشت");
inline const QString transferAction = QStringLiteral("انتقال");
inline const QString historyAction = QStringLiteral("سوابق");
inline const QString hasBalanceFilter = QStringLiteral("دارای موجودی");
inline const QString balanceColumn = QStringLiteral("موجودی");
inline const QString openingBalanceLabel = QStringLiteral("موجودی اولیه");
// The trailing space separates the prefix from the detail that follows it.
inline const QString errorPrefix = QStringLiteral("خطا: ");
// Said after a withdrawal from a bank account and from a cash box alike, so the wording names
// neither.
inline const QString withdrawDone = QStringLiteral("برداشت با موفقیت انجام شد");
// Covers both a transfer out of a bank account and a cash box's deposit into a bank.
inline const QString transferDone = QStringLiteral("انتقال با موفقیت انجام شد");
inline const QString ownerOnly = QStringLiteral("این بخش فقط برای مدیر کسب‌وکار در دسترس است");

// Customers
inline const QString customerTitle = QStringLiteral("مشتری");
inline const QString customersTabTitle = QStringLiteral("مشتریان");
inline const QString phoneColumn = QStringLiteral("شماره تلفن");
// Reads "debt/credit" instead of "balance", because a customer's amount can lie on either side of
// zero.
inline const QString customerBalanceColumn = QStringLiteral("بدهی/طلب");
inline const QString customerNameHint = QStringLiteral("نام مشتری");
// The minimum is written into the sentence: three characters satisfy it, two do not. A changed
// limit in the validation needs a changed text here, as with the other messages that carry a
// number.
inline const QString customerNameTooShort = QStringLiteral("نام مشتری باید حداقل ۳ کاراکتر باشد");
inline const QString phoneLabel = QStringLiteral("شماره تلفن");
// Gives no length, unlike the national number and card messages.
inline const QString phoneInvalid = QStringLiteral("شماره تلفن معتبر نیست");
inline const QString nationalLabel = QStringLiteral("شماره ملی");
inline const QString nationalInvalid = QStringLiteral("شماره ملی باید ۱۰ رقم باشد");
inline const QString addressLabel = QStringLiteral("آدرس");
inline const QString addressTooShort = QStringLiteral("آدرس باید حداقل ۳ کاراکتر باشد");
inline const QString shabaLabel = QStringLiteral("شماره شبا");
// Speaks of 24 digits, whereas bankShabaInvalid speaks of 24 characters and writes the number in
// Latin numerals; the two are not interchangeable in a comparison.
inline const QString customerShabaInvalid = QStringLiteral("شماره شبا باید ۲۴ رقم باشد");
inline const QString notesLabel = QStringLiteral("یادداشت‌ها");
inline const QString notesTooShort = QStringLiteral("یادداشت‌ها باید حداقل ۳ کاراکتر باشد");
// Debtor and creditor are meant from the customer's side: by CustomerRecord's sign rule a balance
// of 500 is a debtor's and -500 a creditor's, while 0 is neither.
inline const QString debtorFilter = QStringLiteral("بدهکار");
inline const QString creditorFilter = QStringLiteral("طلبکار");
inline const QString receiveAction = QStringLiteral("دریافت");
inline const QString payAction = QStringLiteral("پرداخت");
inline const QString paymentsAction = QStringLiteral("پرداخت‌ها");
inline const QString closeLabel = QStringLiteral("بستن");
// Says the receipt was "recorded", where the account texts say the operation was "done".
inline const QString receiveDone = QStringLiteral("دریافت با موفقیت ثبت شد");
inline const QString payDone = QStringLiteral("پرداخت با موفقیت ثبت شد");

// Bank accounts
inline const QString banksTitle = QStringLiteral("بانک‌ها");
// Written with a plain space, where banksTitle has a zero-width non-joiner, so the two differ as
// strings although they look nearly alike.
inline const QString banksTabTitle = QStringLiteral("بانک ها");
inline const QString cardColumn = QStringLiteral("شماره کارت");
inline const QString shabaColumn = QStringLiteral("شبا");
inline const QString copyBothColumn = QStringLiteral("کپی کارت + شبا");
inline const QString bankNameHint = QStringLiteral("نام بانک");
inline const QString bankNameTooShort = QStringLiteral("نام بانک باید حداقل ۳ کاراکتر باشد");
inline const QString accountNumberLabel = QStringLiteral("شماره حساب");
inline const QString accountNumberInvalid = QStringLiteral("شماره حساب معتبر نیست");
inline const QString cardLabel = QStringLiteral("شماره کارت");
inline const QString cardInvalid = QStringLiteral("شماره کارت باید ۱۶ رقم باشد");
inline const QString bankShabaInvalid = QStringLiteral("شماره شبا باید 24 کاراکتر باشد");
inline const QString descriptionLabel = QStringLiteral("توضیحات");
// An upper limit, unlike the minimums above: by this wording 200 characters are still accepted and
// 201 are not.
inline const QString descriptionTooLong = QStringLiteral("توضیحات نمی‌تواند بیشتر از ۲۰۰ کاراکتر باشد");
// Ends in a colon and a space, ready for the number to follow; copyBothLabel ends in the colon
// alone.
inline const QString cardCellPrefix = QStringLiteral("شماره کارت: ");
inline const QString shabaCellPrefix = QStringLiteral("شبا: ");
inline const QString copyBothLabel = QStringLiteral("کپی کارت + شبا:");
inline const QString cardCopied = QStringLiteral("شماره کارت کپی شد");
inline const QString shabaCopied = QStringLiteral("شماره شبا کپی شد");
inline const QString bothCopied = QStringLiteral("شماره کارت و شبا کپی شد");
inline const QString copyCardName = QStringLiteral("کپی شماره کارت");
inline const QString copyShabaName = QStringLiteral("کپی شماره شبا");
inline const QString copyBothName = QStringLiteral("کپی شماره کارت و شبا");

// Cash boxes
inline const QString cashBoxesTitle = QStringLiteral("صندوق‌ها");
inline const QString cashNameHint = QStringLiteral("نام صندوق");
inline const QString cashNameTooShort = QStringLiteral("نام صندوق باید حداقل ۳ کاراکتر باشد");
// Names its source, so that a failure of the cash boxes can be told from one of the banks, which
// errorPrefix alone cannot do.
inline const QString cashBoxesError = QStringLiteral("خطا در صندوق‌ها: ");
inline const QString banksError = QStringLiteral("خطا در بانک‌ها: ");

// Histories
inline const QString historyDialogTitle = QStringLiteral("تراکنش‌های ");
inline const QString historyPageTitle = QStringLiteral("سوابق ");
inline const QString monthLabel = QStringLiteral("ماه");
inline const QString allOption = QStringLiteral("همه");
inline const QString kindLabel = QStringLiteral("نوع تراکنش");
inline const QString depositKind = QStringLiteral("واریز");
// The general word "transaction", which claims no direction for the money.
inline const QString otherKind = QStringLiteral("تراکنش");
// An amount the server sent that cannot be read.
inline const QString unreadableAmount = QStringLiteral("مبلغ نامعلوم");
inline const QString noTransactions = QStringLiteral("هیچ تراکنشی ثبت نشده است");
inline const QString pagePrefix = QStringLiteral("صفحه ");
// Spaced on both sides to sit between two numbers: with pagePrefix, 2 and 5 it gives "page 2 of
// 5".
inline const QString pageOf = QStringLiteral(" از ");
inline const QString previousPage = QStringLiteral("قبلی");
inline const QString nextPage = QStringLiteral("بعدی");
// A fuller wording than previousPage, which says only "previous" and relies on its surroundings to
// be understood.
inline const QString previousPageName = QStringLiteral("صفحه قبل");
inline const QString nextPageName = QStringLiteral("صفحه بعد");
inline const QString retry = QStringLiteral("تلاش مجدد");
inline const QString refresh = QStringLiteral("بارگذاری دوباره");
inline const QString close = QStringLiteral("بستن");

} // namespace MoneyTexts

/*
 * Holds the Persian wording of the money forms as shared constants: some are whole sentences,
 * others are fragments to be joined around a figure or a name. The fragments carry their own
 * spaces, colons and guillemets, so trimming one would glue a word to the value beside it or leave
 * a quotation open. A sentence made of several fragments is split where its values stand, so its
 * pieces have to be edited together. The two namespaces repeat some names, and the qualifier tells
 * which group of forms a text belongs to.
 */
#pragma once

#include <QString>

// The texts of the money forms (transfers, deposits, withdrawals, payments
// and receipts), each in one place; tests reuse them.
namespace MoneyFormTexts {

// Shared by every form
inline const QString currentBalance = QStringLiteral("موجودی لحظه‌ای: ");
inline const QString descriptionLabel = QStringLiteral("توضیحات (اختیاری)");
inline const QString amountInvalid = QStringLiteral("مبلغ معتبر وارد کنید");
// The account's current balance did not come with the list.
inline const QString balanceUnknown =
    QStringLiteral("موجودی این حساب نامعلوم است؛ فهرست حساب‌ها را تازه کنید و دوباره تلاش کنید.");
inline const QString sending = QStringLiteral("در حال ثبت...");
inline const QString amountLine = QStringLiteral("مبلغ: ");
inline const QString cancel = QStringLiteral("انصراف");
inline const QString close = QStringLiteral("بستن");
inline const QString errorPrefix = QStringLiteral("خطا: ");
// Opens a guillemet that a later fragment must close: intoBank in the deposit question,
// withdrawQuestionEnd in the withdrawal one. It also names the currency, so the figure before it
// goes in bare; one that already carries its unit would name it twice.
inline const QString tomanSuffix = QStringLiteral(" تومان از «");
// Joins an account's name to its balance on one line, as in "A — موجودی: 2,000,000"; both outer
// spaces belong to the text.
inline const QString accountBalanceSeparator = QStringLiteral(" — موجودی: ");

// Transfers between bank accounts
inline const QString transferTitle = QStringLiteral("انتقال بین بانک‌ها");
inline const QString destinationBank = QStringLiteral("بانک مقصد");
inline const QString transferAmountLabel = QStringLiteral("مبلغ انتقال (تومان)");
// Persian digits with "٬" between groups are a form that MoneyAmount::readWhole accepts: typed as
// shown, this amount reads as 2000000, and regrouping turns it into 2,000,000 in ASCII digits.
inline const QString transferHint = QStringLiteral("مثلاً ۲٬۰۰۰٬۰۰۰");
inline const QString transferOverBalance = QStringLiteral("مبلغ انتقال بیشتر از موجودی است");
inline const QString transferSummary = QStringLiteral("خلاصه انتقال");
inline const QString fromBank = QStringLiteral("از بانک: ");
inline const QString toBank = QStringLiteral("به بانک: ");
inline const QString submitTransfer = QStringLiteral("ثبت انتقال");
inline const QString chooseDestination = QStringLiteral("بانک مقصد را انتخاب کنید");
// States that the amount is not valid, where amountInvalid asks the user to enter a valid one and
// transferOverBalance blames the balance. The three tell the user different things, so they are
// not interchangeable.
inline const QString transferAmountRefused = QStringLiteral("مبلغ انتقال معتبر نیست");
inline const QString transferFailed = QStringLiteral("خطا در انتقال");
inline const QString transferDone = QStringLiteral("انتقال با موفقیت انجام شد");
// Describes an empty choice, not a failed load: with a single registered account there is no other
// one to send the money to.
inline const QString noOtherBank = QStringLiteral("بانک مقصد دیگری برای انتقال ثبت نشده است");

// Deposits from a cash box to a bank account
inline const QString depositTitle = QStringLiteral("انتقال صندوق به بانک");
inline const QString depositHint = QStringLiteral("مثلاً ۱٬۰۰۰٬۰۰۰");
inline const QString depositOverBalance = QStringLiteral("مبلغ بیشتر از موجودی صندوق است");
inline const QString fromCashBox = QStringLiteral("از صندوق: ");
inline const QString chooseBank = QStringLiteral("بانک را انتخاب کنید");
// Kept apart from noBankAccount because a failed load says nothing about how many accounts exist.
// The word for banks contains a zero-width non-joiner (U+200C), as do many texts here; an editor
// that strips it changes how the letters join and breaks exact comparisons.
inline const QString banksLoadFailed = QStringLiteral("خطا در دریافت بانک‌ها");
inline const QString noBankAccount = QStringLiteral("هیچ حساب بانکی ثبت نشده است");
inline const QString retry = QStringLiteral("تلاش مجدد");
inline const QString transferAmountCard = QStringLiteral("مبلغ انتقال");
inline const QString confirmDepositTitle = QStringLiteral("تأیید انتقال");
inline const QString confirmDepositYes = QStringLiteral("تأیید و انتقال");
// First piece of both confirmation questions. For 1,000,000 from box A to bank B, the deposit
// question is amountPrefix, 1,000,000, tomanSuffix, A, intoBank, B, depositQuestionEnd, which puts
// each name between its own pair of guillemets.
inline const QString amountPrefix = QStringLiteral("مبلغ ");
// Closes the quotation around the source name and opens the one around the bank name, so it fits
// only between two quoted names.
inline const QString intoBank = QStringLiteral("» به «");
inline const QString depositQuestionEnd = QStringLiteral("» منتقل شود؟");

// Withdrawals
inline const QString bankWithdrawTitle = QStringLiteral("برداشت وجه از بانک");
inline const QString cashWithdrawTitle = QStringLiteral("برداشت از صندوق");
inline const QString withdrawAmountLabel = QStringLiteral("مبلغ برداشت (تومان)");
inline const QString bankWithdrawHint = QStringLiteral("مثلاً ۵۰۰٬۰۰۰");
inline const QString cashWithdrawHint = QStringLiteral("مثلاً ۳۰۰٬۰۰۰");
inline const QString withdrawOverBalance = QStringLiteral("مبلغ برداشت بیشتر از موجودی است");
inline const QString withdrawSummary = QStringLiteral("خلاصه برداشت");
inline const QString bankLine = QStringLiteral("بانک: ");
inline const QString cashBoxLine = QStringLiteral("صندوق: ");
inline const QString withdrawAmountLine = QStringLiteral("مبلغ برداشت: ");
inline const QString submitWithdraw = QStringLiteral("ثبت برداشت");
inline const QString withdrawAmountRefused = QStringLiteral("مبلغ برداشت معتبر نیست");
inline const QString withdrawFailed = QStringLiteral("خطا در برداشت");
inline const QString withdrawDone = QStringLiteral("برداشت با موفقیت انجام شد");
inline const QString withdrawAmountCard = QStringLiteral("مبلغ برداشت");
inline const QString confirmWithdrawTitle = QStringLiteral("تأیید برداشت");
inline const QString confirmWithdrawYes = QStringLiteral("تأیید و برداشت");
// Closes the quotation opened by tomanSuffix. A withdrawal has no destination, so this follows the
// source name directly and intoBank is left out.
inline const QString withdrawQuestionEnd = QStringLiteral("» برداشت شود؟");

} // namespace MoneyFormTexts

// Customer payments and receipts (a separate namespace: the texts of the
// customer forms and of a customer's payments list).
namespace CustomerMoneyTexts {
// Ends in a space because the customer's name completes the title.
inline const QString payTitle = QStringLiteral("پرداخت به ");
inline const QString receiveTitle = QStringLiteral("دریافت از ");
inline const QString currentDebt = QStringLiteral("بدهی فعلی: ");
inline const QString phoneLine = QStringLiteral("شماره: ");
inline const QString payAmountLabel = QStringLiteral("مبلغ پرداخت (تومان)");
inline const QString receiveAmountLabel = QStringLiteral("مبلغ دریافت (تومان)");
inline const QString payFrom = QStringLiteral("پرداخت از");
inline const QString receiveInto = QStringLiteral("دریافت به");
inline const QString cashMethod = QStringLiteral("صندوق");
inline const QString bankMethod = QStringLiteral("بانک");
inline const QString chooseCashBoxLabel = QStringLiteral("انتخاب صندوق");
inline const QString chooseBankLabel = QStringLiteral("انتخاب بانک");
inline const QString overBank = QStringLiteral("مبلغ بیشتر از موجودی بانک است");
inline const QString overCashBox = QStringLiteral("مبلغ بیشتر از موجودی صندوق است");
inline const QString paySummary = QStringLiteral("خلاصه پرداخت");
inline const QString receiveSummary = QStringLiteral("خلاصه دریافت");
inline const QString personLine = QStringLiteral("شخص: ");
inline const QString payAmountLine = QStringLiteral("مبلغ پرداخت: ");
inline const QString receiveAmountLine = QStringLiteral("مبلغ دریافت: ");
// Differs from payFrom by the closing colon and space, which let a value follow on the same line;
// payFrom stands alone as a label.
inline const QString payFromLine = QStringLiteral("پرداخت از: ");
inline const QString receiveIntoLine = QStringLiteral("دریافت به: ");
inline const QString submitPay = QStringLiteral("ثبت پرداخت");
inline const QString submitReceive = QStringLiteral("ثبت دریافت");
inline const QString amountRefused = QStringLiteral("مبلغ معتبر نیست");
inline const QString choosePayMethod = QStringLiteral("روش پرداخت را انتخاب کنید");
inline const QString chooseReceiveMethod = QStringLiteral("روش دریافت را انتخاب کنید");
// Has the same name and wording as MoneyFormTexts::chooseBank. With using-directives for both
// namespaces in one scope, the unqualified name would be ambiguous, so qualify it there.
inline const QString chooseBank = QStringLiteral("بانک را انتخاب کنید");
inline const QString chooseCashBox = QStringLiteral("صندوق را انتخاب کنید");
inline const QString payFailed = QStringLiteral("خطا در ثبت پرداخت");
inline const QString receiveFailed = QStringLiteral("خطا در ثبت دریافت");
inline const QString payDone = QStringLiteral("پرداخت با موفقیت ثبت شد");
inline const QString receiveDone = QStringLiteral("دریافت با موفقیت ثبت شد");
inline const QString cashBoxesFailed = QStringLiteral("خطا در دریافت صندوق‌ها");
inline const QString banksFailed = QStringLiteral("خطا در دریافت بانک‌ها");
// Goes before the excess, not before the whole receipt: with a debt of 300,000 and a receipt of
// 500,000, the figure between this and overDebtEnd is 200,000, the credit the customer ends up
// with.
inline const QString overDebtStart = QStringLiteral("این مبلغ از بدهی مشتری بیشتر است؛ با ثبت آن، مشتری به میزان ");
inline const QString overDebtEnd = QStringLiteral(" طلبکار می‌شود.");
inline const QString overDebtTitle = QStringLiteral("مشتری طلبکار می‌شود");
// The five question pieces take three figures: the receipt after this one, the debt after
// overDebtQuestion2 and the excess after overDebtQuestion4. For the same example they are 500,000,
// 300,000 and 200,000. No piece names the currency, so a unit has to come with the figures.
inline const QString overDebtQuestion1 = QStringLiteral("مبلغ دریافتی (");
inline const QString overDebtQuestion2 = QStringLiteral(") بیشتر از بدهی فعلی مشتری (");
inline const QString overDebtQuestion3 = QStringLiteral(") است.");
// Starts a new sentence without a leading space, and overDebtQuestion3 ends without a trailing
// one, so the join needs its own space or line break.
inline const QString overDebtQuestion4 = QStringLiteral("با ثبت این تراکنش، ");
inline const QString overDebtQuestion5 = QStringLiteral(" به‌عنوان طلب مشتری از شما ثبت خواهد شد. آیا ادامه می‌دهید؟");
inline const QString overDebtYes = QStringLiteral("بله، ادامه");

// A customer's payments list
inline const QString paymentsTitle = QStringLiteral("سوابق پرداخت‌های ");
inline const QString kindLabel = QStringLiteral("نوع تراکنش");
// Seen from the user of the program: money received from the customer, with paidKind for money
// paid to the customer.
inline const QString receivedKind = QStringLiteral("دریافت");
inline const QString paidKind = QStringLiteral("پرداخت");
inline const QString clearFilter = QStringLiteral("حذف فیلتر");
inline const QString descriptionLine = QStringLiteral("توضیحات: ");
inline const QString pagePrefix = QStringLiteral("صفحه ");
// Needs the space on both sides because it stands between two numbers: page 2 of 5 is pagePrefix,
// 2, pageOf, 5.
inline const QString pageOf = QStringLiteral(" از ");
inline const QString previous = QStringLiteral("قبلی");
inline const QString next = QStringLiteral("بعدی");
} // namespace CustomerMoneyTexts

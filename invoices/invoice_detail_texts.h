/*
 * Supplies the Persian wording of the invoice detail, shipping and customer message screens as
 * shared string constants. Being inline, each is one object for the whole program, however many
 * sources include the header. Names ending in Prefix mark the first part of a sentence: they
 * finish with a space or an opening parenthesis, and the code using them appends the value. That
 * ending is part of the text, so trimming it would run the words together.
 */
#pragma once

#include <QString>

// The texts of the invoice's detail page, its view dialog, the shipping card,
// the shipping dialog and the message to the customer (tests reuse them).
namespace DetailTexts {
// The detail page and the view dialog.
inline const QString invoicePrefix = QStringLiteral("فاکتور ");
inline const QString customer = QStringLiteral("مشتری");
inline const QString walkIn = QStringLiteral("فروش آزاد");
inline const QString issuedAt = QStringLiteral("تاریخ صدور");
inline const QString issuer = QStringLiteral("صادرکننده");
// Left open on purpose: the items card appends the number of lines and the closing parenthesis.
inline const QString itemsPrefix = QStringLiteral("اقلام (");
// Takes the place of the rows when an invoice has no lines.
inline const QString noItems = QStringLiteral("هیچ آیتمی ثبت نشده است");
inline const QString totalsTitle = QStringLiteral("جمع‌بندی");
// Shares its name with the free function itemsTotal, as paidShare below does with another. The
// sections therefore reach these texts through a namespace alias; a using directive would make the
// plain names ambiguous.
inline const QString itemsTotal = QStringLiteral("جمع اقلام");
inline const QString discount = QStringLiteral("تخفیف");
inline const QString tax = QStringLiteral("مالیات");
inline const QString grandTotal = QStringLiteral("جمع کل");
inline const QString paid = QStringLiteral("مبلغ پرداخت‌شده");
inline const QString remaining = QStringLiteral("باقی‌مانده");
// Not drawn on the card: it is the accessible name of the progress bar.
inline const QString paidShare = QStringLiteral("سهم پرداخت‌شده");
inline const QString paymentsTitle = QStringLiteral("خلاصه پرداخت‌ها");
inline const QString methodCash = QStringLiteral("نقدی");
// Used when the payment names an account, which follows the comma; methodCash stands alone. The
// bank pair works the same way.
inline const QString methodCashPrefix = QStringLiteral("نقدی، ");
inline const QString methodBank = QStringLiteral("بانکی");
inline const QString methodBankPrefix = QStringLiteral("بانک، ");
inline const QString methodCheque = QStringLiteral("چک بانکی");
// Only for a payment whose method is empty; an unfamiliar method is shown as received.
inline const QString methodUnknown = QStringLiteral("نامشخص");
inline const QString share = QStringLiteral("اشتراک‌گذاری");
inline const QString buildingPdf = QStringLiteral("در حال ساخت PDF...");
inline const QString shareFailed = QStringLiteral("خطا در ساخت یا اشتراک‌گذاری PDF");
inline const QString pageFormatTitle = QStringLiteral("اندازهٔ صفحه");
inline const QString a4 = QStringLiteral("A4");
inline const QString a5 = QStringLiteral("A5");
inline const QString cancelInvoice = QStringLiteral("لغو فاکتور");
// The line break sets the warning that this cannot be undone on its own line, below the question.
inline const QString cancelQuestion = QStringLiteral("آیا از لغو این فاکتور مطمئن هستید؟\nاین عملیات قابل بازگشت نیست.");
// Worded as backing out, not as "لغو", because that word already means cancelling the invoice
// itself in the same question.
inline const QString no = QStringLiteral("انصراف");
inline const QString cancelled = QStringLiteral("فاکتور لغو شد");
inline const QString cancelFailed = QStringLiteral("خطا در لغو فاکتور");
inline const QString fetchFailed = QStringLiteral("خطا در دریافت فاکتور");
inline const QString printA4 = QStringLiteral("چاپ A4");
inline const QString printA5 = QStringLiteral("چاپ A5");
inline const QString printReceipt = QStringLiteral("چاپ رسید");
// Ends with a colon and a space, like printFailed, so that a reason can follow; shareFailed and
// cancelFailed are complete as they stand.
inline const QString receiptFailed = QStringLiteral("خطا در چاپ رسید: ");
inline const QString printFailed = QStringLiteral("چاپ انجام نشد: ");
inline const QString close = QStringLiteral("بستن");

// The shipping card.
inline const QString shipping = QStringLiteral("ارسال");
inline const QString cancelledNoShipping = QStringLiteral("این فاکتور لغو شده و ارسال ندارد.");
// Tells of an invoice that never had a shipment, a sale in person; cancelledNoShipping is for one
// that was cancelled.
inline const QString noShipping = QStringLiteral("برای این فاکتور ارسالی ثبت نشده (فروش حضوری).");
inline const QString startShipping = QStringLiteral("شروع ارسال");
inline const QString edit = QStringLiteral("ویرایش");
inline const QString sendToCustomer = QStringLiteral("ارسال برای مشتری");
inline const QString nextStepPrefix = QStringLiteral("مرحلهٔ بعد: ");
inline const QString copy = QStringLiteral("کپی");
inline const QString trackOnSite = QStringLiteral("پیگیری در سایت شرکت");
inline const QString trackingCopied = QStringLiteral("کد رهگیری کپی شد");
inline const QString linkFailed = QStringLiteral("باز کردن لینک ممکن نشد");
inline const QString shippingCancelled = QStringLiteral("ارسال لغو شده");
inline const QString carrier = QStringLiteral("ارسال با");
inline const QString trackingCode = QStringLiteral("کد رهگیری");
inline const QString shippingDate = QStringLiteral("تاریخ ارسال");
inline const QString address = QStringLiteral("آدرس");
// Says that a value was not recorded, while noCarrier below says that a choice was not made.
inline const QString notRecorded = QStringLiteral("ثبت نشده");
inline const QString receiver = QStringLiteral("گیرنده");
inline const QString postalCode = QStringLiteral("کد پستی");
inline const QString note = QStringLiteral("توضیح");
inline const QString lastSharedPrefix = QStringLiteral("آخرین اطلاع به مشتری: ");

// The shipping dialog.
inline const QString updateShipping = QStringLiteral("به‌روزرسانی ارسال");
inline const QString status = QStringLiteral("وضعیت");
inline const QString carrierChoice = QStringLiteral("روش / شرکت ارسال");
inline const QString noCarrier = QStringLiteral("انتخاب نشده");
inline const QString otherCarrier = QStringLiteral("سایر...");
inline const QString otherCarrierName = QStringLiteral("نام شرکت ارسال");
inline const QString shippingAddress = QStringLiteral("آدرس ارسال");
// States a rule to the user, that the address is fixed after dispatch, so the wording has to
// change together with that rule.
inline const QString addressLocked = QStringLiteral("بعد از ارسال، آدرس قابل تغییر نیست");
inline const QString customerDefaultAddress = QStringLiteral("آدرس پیش‌فرض مشتری");
inline const QString trackingHint = QStringLiteral("برای پیگیری مشتری وارد کنید");
// The dialog's date covers shipping or delivery, while the card's shippingDate speaks of shipping
// alone.
inline const QString deliveryDate = QStringLiteral("تاریخ ارسال / تحویل");
inline const QString chooseDate = QStringLiteral("انتخاب تاریخ");
inline const QString clearDate = QStringLiteral("پاک کردن تاریخ");
inline const QString optionalNote = QStringLiteral("توضیح (اختیاری)");
inline const QString save = QStringLiteral("ذخیره");
inline const QString cancelShipping = QStringLiteral("لغو ارسال");
// Warns that the step is final: once cancelled, the shipping status cannot be changed again.
inline const QString cancelShippingQuestion =
    QStringLiteral("ارسال این فاکتور لغو شود؟ بعد از لغو، وضعیت ارسال دیگر قابل تغییر نیست.");
inline const QString shippingSaved = QStringLiteral("اطلاعات ارسال ذخیره شد");
inline const QString shippingStatusPrefix = QStringLiteral("وضعیت ارسال: ");
inline const QString tellCustomer = QStringLiteral("اطلاع به مشتری");
inline const QString shippingSaveFailed = QStringLiteral("خطا در ذخیره ارسال");

// The message to the customer.
inline const QString sendStatusTitle = QStringLiteral("ارسال وضعیت برای مشتری");
inline const QString sms = QStringLiteral("پیامک");
inline const QString whatsapp = QStringLiteral("واتساپ");
inline const QString telegram = QStringLiteral("تلگرام");
inline const QString otherApps = QStringLiteral("سایر برنامه‌ها");
inline const QString copyText = QStringLiteral("کپی متن");
inline const QString textCopied = QStringLiteral("متن پیام کپی شد");
// The longer form also tells the user to paste the text into an app of their choice; textCopied
// only confirms the copy.
inline const QString textCopiedForApps = QStringLiteral("متن پیام کپی شد؛ آن را در برنامهٔ دلخواه جای‌گذاری کنید");
// Names SMS and WhatsApp as the channels that are disabled without a phone number; Telegram is not
// mentioned.
inline const QString noPhone = QStringLiteral("شماره‌ای برای مشتری یا گیرنده ثبت نشده؛ پیامک و واتساپ غیرفعال است.");
inline const QString appNotOpened = QStringLiteral("برنامهٔ مربوطه باز نشد");
inline const QString messageFailed = QStringLiteral("خطا در آماده‌سازی پیام");
} // namespace DetailTexts

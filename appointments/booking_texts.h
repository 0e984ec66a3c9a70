/*
 * Supplies Persian wording for booking, appointment details and invoicing as inline QString
 * constants, mixing finished sentences with fragments that are joined to a value. Fragments carry
 * their own spaces: suffixes begin with one, and row labels end in a colon and a space. Several
 * names, such as today, until and optional, also exist in AppointmentTexts, so a source that uses
 * both must keep the names qualified; importing both namespaces would make them ambiguous.
 */
#pragma once

#include <QString>

// Every text of the quick booking, the appointment details and the issuing
// of an appointment's invoice; tests compare with these.
namespace BookingTexts {
// Quick booking.
inline const QString quickTitle = QStringLiteral("ثبت سریع نوبت");
inline const QString editTitle = QStringLiteral("ویرایش نوبت");
inline const QString service = QStringLiteral("خدمت");
// The leading space lets it follow a number directly, as in "30 دقیقه"; minuteOfClock is the same
// word without the space, for use as a label.
inline const QString minutes = QStringLiteral(" دقیقه");
inline const QString when = QStringLiteral("زمان");
inline const QString today = QStringLiteral("امروز");
inline const QString tomorrow = QStringLiteral("فردا");
inline const QString otherDay = QStringLiteral("تاریخ دیگر");
inline const QString clock = QStringLiteral("ساعت");
inline const QString minuteOfClock = QStringLiteral("دقیقه");
inline const QString now = QStringLiteral("الان");
// Works as a pair with until: "از " + start + " تا " + end gives a range with the spaces in place.
inline const QString from = QStringLiteral("از ");
inline const QString until = QStringLiteral(" تا ");
inline const QString staffLabel = QStringLiteral("کارمند مسئول (اختیاری)");
// Here this is the choice to leave the appointment unassigned. The constant of the same name in
// AppointmentTexts is a sentence saying that no active staff member exists.
inline const QString noStaff = QStringLiteral("بدون تخصیص");
inline const QString noStaffForService =
    QStringLiteral("برای این خدمت کارمند فعال در دسترس نیست؛ تنظیم خدمت را بررسی کنید.");
inline const QString customer = QStringLiteral("مشتری");
inline const QString optional = QStringLiteral("اختیاری");
inline const QString book = QStringLiteral("ثبت نوبت");
inline const QString saveChanges = QStringLiteral("ذخیره تغییرات");
inline const QString moreOptions = QStringLiteral("گزینه‌های بیشتر");
inline const QString moreOptionsLong = QStringLiteral("گزینه‌های بیشتر (مدت، یادداشت، …)");
inline const QString saveFailed = QStringLiteral("خطا در ثبت نوبت");
inline const QString close = QStringLiteral("بستن");
inline const QString servicesFailed = QStringLiteral("خطا در دریافت خدمات");
// Asks the user to turn to the manager, whereas the dialog texts further down offer adding a
// service directly.
inline const QString noServiceYet = QStringLiteral("هنوز خدمتی تعریف نشده است؛ از مدیر بخواهید خدمت اضافه کند");
inline const QString booked = QStringLiteral("نوبت ثبت شد");
// The booking is saved in this case too; it differs from booked in that the manager must still
// approve it.
inline const QString bookedPending = QStringLiteral("نوبت ثبت شد و در انتظار تأیید مدیر است");
inline const QString staffFallback = QStringLiteral("کارمند");

// The dialog shown when no service exists.
inline const QString noServicesTitle = QStringLiteral("اول یک خدمت اضافه کنید");
inline const QString noServicesText =
    QStringLiteral("برای ثبت نوبت باید حداقل یک خدمت (مثلاً «اصلاح مو») با قیمت و مدت تعریف شده باشد.");
inline const QString later = QStringLiteral("بعداً");
inline const QString addService = QStringLiteral("افزودن خدمت");

// Details.
inline const QString staffRow = QStringLiteral("کارمند مسئول: ");
inline const QString noShows = QStringLiteral("عدم حضورهای ثبت‌شده برای مشتری: ");
// Begins with a space for joining after an amount; tomanSuffix is the same word without it.
inline const QString toman = QStringLiteral(" تومان");
inline const QString creatorRow = QStringLiteral("ثبت‌شده توسط: ");
inline const QString invoiceRow = QStringLiteral("فاکتور: ");
inline const QString invoiceIssued = QStringLiteral("صادر شده");
inline const QString issueInvoice = QStringLiteral("صدور فاکتور");
inline const QString viewInvoice = QStringLiteral("مشاهده فاکتور");
inline const QString noActions = QStringLiteral("برای این نوبت اکشنی وجود ندارد.");
// Follows the name of an action: after "لغو" it reads "لغو انجام شد".
inline const QString done = QStringLiteral(" انجام شد");
inline const QString actionFailed = QStringLiteral("خطا در انجام عملیات");
inline const QString edited = QStringLiteral("نوبت ویرایش شد");
inline const QString invoiced = QStringLiteral("فاکتور صادر شد");
// Reports a half success: the invoice exists but its payment was not recorded. The closing colon
// and space leave room for the reason.
inline const QString invoicedUnpaid = QStringLiteral("فاکتور صادر شد، اما ثبت پرداخت انجام نشد: ");
inline const QString loadFailed = QStringLiteral("خطا در دریافت نوبت");
inline const QString cancelLabel = QStringLiteral("انصراف");
inline const QString payPending = QStringLiteral("در انتظار پرداخت");
inline const QString payPartial = QStringLiteral("پرداخت جزئی");
inline const QString payPaid = QStringLiteral("تسویه شده");
// Goes beyond payPaid: with a total of 100, a payment of 100 settles the invoice and 120 overpays
// it.
inline const QString payOver = QStringLiteral("بیش‌پرداخت");
inline const QString payCanceled = QStringLiteral("لغو شده");

// Issuing the invoice.
inline const QString amount = QStringLiteral("مبلغ");
inline const QString priceHint = QStringLiteral("قیمت خدمت");
inline const QString tomanSuffix = QStringLiteral("تومان");
inline const QString discount = QStringLiteral("تخفیف (اختیاری)");
// This is the Persian digit zero, which does not compare equal to a Latin "0".
inline const QString discountHint = QStringLiteral("۰");
inline const QString payment = QStringLiteral("پرداخت");
inline const QString paid = QStringLiteral("پرداخت شد");
inline const QString onAccount = QStringLiteral("به حساب مشتری");
// A debt needs a customer's account to stand on, so an appointment without a customer cannot use
// onAccount.
inline const QString needsCustomer = QStringLiteral("برای «به حساب مشتری»، نوبت باید مشتری داشته باشد.");
// This choice records the full amount, paid in cash; debtNote describes the other one, where the
// amount becomes the customer's debt.
inline const QString cashNote = QStringLiteral("پرداخت کامل ثبت می‌شود (روش: نقدی).");
inline const QString debtNote = QStringLiteral("مبلغ به‌صورت بدهی روی حساب مشتری ثبت می‌شود.");
inline const QString noAccounts = QStringLiteral("بانک یا صندوقی ثبت نشده؛ پرداخت فعال نیست.");
inline const QString bank = QStringLiteral("بانک");
inline const QString cashBox = QStringLiteral("صندوق");
inline const QString bankAccount = QStringLiteral("حساب بانکی");
inline const QString total = QStringLiteral("جمع کل");
inline const QString walkIn = QStringLiteral("بدون مشتری (فروش آزاد)");
inline const QString customerLine = QStringLiteral("مشتری: ");
inline const QString enterAmount = QStringLiteral("مبلغ را وارد کنید");
// The wording rules out only a larger discount: on an amount of 100, a discount of 100 is within
// it and 101 is not.
inline const QString discountTooBig = QStringLiteral("تخفیف نمی‌تواند از مبلغ بیشتر باشد");
inline const QString chooseMethod = QStringLiteral("روش پرداخت را انتخاب کنید");
inline const QString chooseAccount = QStringLiteral("حساب مقصد پرداخت را انتخاب کنید");
inline const QString issueFailed = QStringLiteral("خطا در صدور فاکتور");
// Without a bank or cash box and without a customer nothing can be recorded.
inline const QString cannotRecord =
    QStringLiteral("برای نوبت بدون مشتری باید ابتدا یک بانک یا صندوق ثبت کنید تا پرداخت ثبت شود.");
} // namespace BookingTexts

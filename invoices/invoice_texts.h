/*
 * Keeps the Persian wording of the invoice screens in one namespace of shared constants; the
 * quantity dialog and the shipping section reach it through the alias T. Many entries are complete
 * texts, while others are fragments with a trailing space, an opening bracket or a %1 that the
 * code using them must complete. Editing such an entry means keeping its edge characters, since
 * they become part of the joined text.
 */
#pragma once

#include <QString>

// Every text of the sales invoice screens (tests reuse them).
namespace InvoiceTexts {
// inline gives each constant one object for the whole program. A plain const at namespace scope
// would be a separate copy in each source file that includes this header.
inline const QString tabTitle = QStringLiteral("فاکتورها");

// The list.
inline const QString searchHint = QStringLiteral("جستجو بر اساس شماره یا مشتری...");
inline const QString searchButton = QStringLiteral("جستجو");
inline const QString addInvoice = QStringLiteral("افزودن فاکتور");
// Ends in a colon and a space so that a detail can be appended directly. receiptFailed and
// printAfterSaveFailed have the same ending; cancelFailed and saveFailed are whole sentences
// without it.
inline const QString errorPrefix = QStringLiteral("خطا: ");
inline const QString empty = QStringLiteral("فاکتوری یافت نشد");
inline const QString loading = QStringLiteral("در حال بارگذاری فاکتورها");
inline const QString invoiceWord = QStringLiteral("فاکتور");

// Filters.
inline const QString all = QStringLiteral("همه");
inline const QString paymentStatus = QStringLiteral("وضعیت پرداخت");
inline const QString month = QStringLiteral("ماه");
inline const QString dateRange = QStringLiteral("بازه زمانی");
inline const QString shippingStatus = QStringLiteral("وضعیت ارسال");
inline const QString issuer = QStringLiteral("صادرکننده");
inline const QString myself = QStringLiteral("خودم");
// Begins with a space so that it can follow a name directly: "x" becomes "x (غیرفعال)".
inline const QString inactiveSuffix = QStringLiteral(" (غیرفعال)");
inline const QString staffMember = QStringLiteral("کارمند");

// Columns.
inline const QString columnNumber = QStringLiteral("شماره فاکتور");
inline const QString columnCustomer = QStringLiteral("مشتری");
inline const QString columnDate = QStringLiteral("تاریخ");
inline const QString columnTotal = QStringLiteral("مبلغ کل");
inline const QString columnStatus = QStringLiteral("وضعیت");
inline const QString walkIn = QStringLiteral("فروش آزاد");

// Statuses of the grid's status cell.
inline const QString statusPaid = QStringLiteral("تسویه شده");
inline const QString statusPending = QStringLiteral("در انتظار پرداخت");
inline const QString statusUnknown = QStringLiteral("نامشخص");

// Row actions.
inline const QString view = QStringLiteral("مشاهده");
inline const QString printReceipt = QStringLiteral("چاپ رسید");
inline const QString edit = QStringLiteral("ویرایش");
inline const QString pay = QStringLiteral("پرداخت");
// Means voiding an invoice. The button that backs out of a dialog uses no ("انصراف"), and swapping
// the two would make a harmless button read like a destructive one.
inline const QString cancel = QStringLiteral("لغو");
inline const QString remove = QStringLiteral("حذف");

// Confirmations and messages.
inline const QString cancelTitle = QStringLiteral("لغو فاکتور");
// Warns that the step cannot be undone, which deleteQuestion does not say, so the two questions
// are not interchangeable.
inline const QString cancelQuestion = QStringLiteral("آیا مطمئن هستید؟ این عملیات قابل بازگشت نیست.");
inline const QString no = QStringLiteral("انصراف");
inline const QString deleteTitle = QStringLiteral("حذف فاکتور");
inline const QString deleteQuestion = QStringLiteral("آیا مطمئن هستید؟");
inline const QString cancelFailed = QStringLiteral("خطا در لغو فاکتور");
inline const QString receiptFailed = QStringLiteral("خطا در چاپ رسید: ");

// What the screens that are not built yet show.
inline const QString viewTitle = QStringLiteral("مشاهده فاکتور");
inline const QString newInvoiceTitle = QStringLiteral("فاکتور جدید");
inline const QString editTitle = QStringLiteral("ویرایش فاکتور");
// Contains zero-width non-joiners inside words, as do several other texts here. They are invisible
// in many editors but count in string comparisons, so retyping a text can change it unnoticed.
inline const QString notYet = QStringLiteral("این بخش هنوز آماده نشده است؛ به‌زودی در همین‌جا در دسترس خواهد بود.");
inline const QString close = QStringLiteral("بستن");

// The payment dialog.
inline const QString payTitle = QStringLiteral("پرداخت فاکتور ");
inline const QString remaining = QStringLiteral("مبلغ باقیمانده");
inline const QString method = QStringLiteral("روش پرداخت");
inline const QString bank = QStringLiteral("بانک");
inline const QString cash = QStringLiteral("صندوق");
inline const QString chooseBankAccount = QStringLiteral("انتخاب حساب بانکی");
inline const QString chooseCashBox = QStringLiteral("انتخاب صندوق");
inline const QString amount = QStringLiteral("مبلغ پرداخت");
inline const QString submit = QStringLiteral("ثبت پرداخت");
inline const QString methodMissing = QStringLiteral("روش پرداخت را انتخاب کنید");
inline const QString bankMissing = QStringLiteral("حساب بانکی را انتخاب کنید");
inline const QString cashBoxMissing = QStringLiteral("صندوق را انتخاب کنید");
inline const QString amountInvalid = QStringLiteral("مبلغ معتبر نیست");
// Separate from amountInvalid: here the number is readable but larger than what is left to pay.
inline const QString amountAboveRemaining = QStringLiteral("مبلغ نمی‌تواند بیشتر از مبلغ باقیمانده باشد");
inline const QString accountsLoading = QStringLiteral("در حال دریافت حساب‌ها");
// The editor.
inline const QString editorNewTitle = QStringLiteral("ایجاد فاکتور");
// The same words as editTitle under a second name. Changing one leaves the other as it is.
inline const QString editorEditTitle = QStringLiteral("ویرایش فاکتور");
inline const QString backToList = QStringLiteral("بازگشت به لیست");
inline const QString columnProduct = QStringLiteral("محصول");
inline const QString columnUnit = QStringLiteral("واحد");
// The same word as countTitle, the dialog title for whole-number lines; the two are separate
// constants and have to be changed together to stay alike.
inline const QString columnQuantity = QStringLiteral("تعداد");
inline const QString columnUnitPrice = QStringLiteral("قیمت واحد");
inline const QString columnLineTotal = QStringLiteral("جمع");
inline const QString noLines = QStringLiteral("هنوز محصولی اضافه نشده");
inline const QString stepDown = QStringLiteral("کم کردن");
inline const QString stepUp = QStringLiteral("زیاد کردن");
inline const QString changeQuantity = QStringLiteral("تغییر مقدار");
inline const QString discount = QStringLiteral("تخفیف");
inline const QString tax = QStringLiteral("مالیات");
inline const QString grandTotal = QStringLiteral("جمع کل");
inline const QString createInvoice = QStringLiteral("ایجاد فاکتور");
inline const QString saveChanges = QStringLiteral("ذخیره تغییرات");
inline const QString createAndPrint = QStringLiteral("ایجاد و چاپ رسید");
inline const QString saveAndPrint = QStringLiteral("ذخیره و چاپ رسید");
inline const QString invalidNumber = QStringLiteral("عدد معتبر وارد کنید");
inline const QString discountAboveSubtotal = QStringLiteral("تخفیف نمی‌تواند از جمع جزءها بیشتر باشد");
// %1: the line's name.
inline const QString zeroQuantity = QStringLiteral("مقدار «%1» باید بیشتر از صفر باشد");
inline const QString saveFailed = QStringLiteral("خطا در ذخیره فاکتور");
// Says first that the invoice was saved and then that printing failed. Both halves matter: without
// the first, a user might enter the invoice again. The reason for the failure can be appended
// after the colon.
inline const QString printAfterSaveFailed = QStringLiteral("فاکتور ثبت شد، ولی چاپ رسید ناموفق بود: ");
inline const QString barcodeNotFound = QStringLiteral("محصولی با این بارکد یافت نشد");
inline const QString barcodeFailed = QStringLiteral("خطا در جست‌وجوی بارکد");

// The quantity dialog.
inline const QString quantityTitlePrefix = QStringLiteral("مقدار (");
// Stands in for a missing unit label in the quantity dialog, giving the title "مقدار (واحد)". The
// dialog adds the closing bracket that quantityTitlePrefix leaves open.
inline const QString unitWord = QStringLiteral("واحد");
inline const QString countTitle = QStringLiteral("تعداد");
// An example in Persian digits with a slash as the decimal mark, standing for 80.6. The dialog
// shows it on decimal lines only.
inline const QString quantityHint = QStringLiteral("مثلاً ۸۰/۶");
inline const QString confirm = QStringLiteral("تأیید");

// The shipping section.
inline const QString shippingTitle = QStringLiteral("ارسال");
inline const QString hasShipping = QStringLiteral("این سفارش ارسال دارد");
// Shown while shipping is on and no customer is set; the address tile takes its place once there
// is one.
inline const QString chooseCustomerForAddress = QStringLiteral("برای ثبت آدرس، مشتری را انتخاب کنید");
inline const QString shippingAddress = QStringLiteral("آدرس ارسال");
// Shown when no address was picked. In that case the request carries no address_id.
inline const QString defaultAddress = QStringLiteral("آدرس پیش‌فرض مشتری (برای تغییر بزنید)");
inline const QString carrier = QStringLiteral("روش / شرکت ارسال");
// Labels the carrier entry whose value is empty, which is stored as no carrier.
inline const QString later = QStringLiteral("بعداً");
// The word in brackets tells the user the field may stay blank, and a blank code is indeed left
// out of the request. shippingNote follows the same pattern.
inline const QString trackingCode = QStringLiteral("کد رهگیری (اختیاری)");
inline const QString deliveryDate = QStringLiteral("تاریخ ارسال / تحویل");
inline const QString chooseDate = QStringLiteral("انتخاب تاریخ");
// The button itself shows just a cross, so this text is its tooltip and its name for screen
// readers.
inline const QString clearDate = QStringLiteral("پاک کردن تاریخ");
inline const QString shippingNote = QStringLiteral("توضیح ارسال (اختیاری)");
} // namespace InvoiceTexts

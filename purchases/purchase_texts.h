/*
 * Keeps the Persian wording and the colours of the purchase screens in three namespaces: one for
 * the list tab, the view dialog and the goods receipt, one for the editor and the payment form,
 * one for the full-screen list. The constants are inline, so the files that include the header
 * share one object for each. Some names occur in more than one namespace, and not always with the
 * same words, so a source file picks its set through an alias, as the two dialogs do with T.
 */
#pragma once

#include <QColor>
#include <QString>

// Every text of the purchase screens (tests reuse them).
namespace PurchaseTexts {
inline const QString tabTitle = QStringLiteral("فاکتور خرید");

// The list.
inline const QString searchHint = QStringLiteral("جستجو بر اساس شماره یا تأمین‌کننده...");
inline const QString searchButton = QStringLiteral("جستجو");
// Ends with a colon and a space so that the failure's text can follow directly.
inline const QString errorPrefix = QStringLiteral("خطا: ");
inline const QString empty = QStringLiteral("فاکتور خریدی یافت نشد");
inline const QString loading = QStringLiteral("در حال بارگذاری فاکتورهای خرید");
inline const QString invoiceWord = QStringLiteral("فاکتور");
inline const QString dateRange = QStringLiteral("بازه زمانی");

// Columns.
inline const QString columnNumber = QStringLiteral("شماره فاکتور");
// A zero-width non-joiner holds the two parts of the word together; typed with a plain space it
// would be a different string and could break across lines.
inline const QString columnSupplier = QStringLiteral("تأمین‌کننده");
inline const QString columnDate = QStringLiteral("تاریخ");
inline const QString columnTotal = QStringLiteral("مبلغ کل");
inline const QString columnStatus = QStringLiteral("وضعیت");
inline const QString columnReceipt = QStringLiteral("دریافت بار");
inline const QString noSupplier = QStringLiteral("خرید بدون تأمین‌کننده");
inline const QString noValue = QStringLiteral("—");

// Receipt states.
inline const QString inTransit = QStringLiteral("در راه");
inline const QString received = QStringLiteral("دریافت شد");
inline const QString awaiting = QStringLiteral("در انتظار دریافت");
// makeStatusBadge uses the one colour it is given for the text and, faded, for the background, so
// no paler twins are needed here.
inline const QColor inTransitColor{0xFF, 0x98, 0x00};
inline const QColor receivedColor{0x4C, 0xAF, 0x50};
inline const QColor awaitingColor{0x21, 0x96, 0xF3};

// Row actions.
inline const QString view = QStringLiteral("مشاهده");
// PurchaseEditorTexts::laterNote quotes this button by its words, so rewording it means changing
// that note too.
inline const QString receive = QStringLiteral("بار رسید");
inline const QString cancelReceipt = QStringLiteral("لغو دریافت");
inline const QString remove = QStringLiteral("حذف");
inline const QString no = QStringLiteral("انصراف");
inline const QString deleteTitle = QStringLiteral("حذف فاکتور خرید");
inline const QString deleteQuestion = QStringLiteral("آیا مطمئن هستید؟");

// The view dialog.
inline const QString viewTitlePrefix = QStringLiteral("فاکتور خرید ");
// Serves the view dialog's ✕ button as both tooltip and accessible name, since the sign alone says
// little to a screen reader.
inline const QString close = QStringLiteral("بستن");
inline const QString supplier = QStringLiteral("تأمین‌کننده");
inline const QString issuedAt = QStringLiteral("تاریخ صدور");
inline const QString grandTotal = QStringLiteral("جمع کل");
inline const QString receiptSection = QStringLiteral("دریافت بار");
inline const QString expectedAt = QStringLiteral("تاریخ رسیدن بار");
inline const QString receivedAtLabel = QStringLiteral("تاریخ دریافت");
// The view dialog puts a warning sign and a space in front, so the text carries none itself.
inline const QString inTransitNote = QStringLiteral("موجودی این بار هنوز به انبار اضافه نشده است.");
inline const QString changeDate = QStringLiteral("تغییر تاریخ");

// The goods receipt.
inline const QString confirmReceipt = QStringLiteral("تأیید دریافت");
// Two wordings for confirming a receipt: this one promises a change of status only, the next one
// that stock and purchase prices enter the warehouse.
inline const QString receiveStatusOnly = QStringLiteral("وضعیت این فاکتور «دریافت‌شده» می‌شود.");
inline const QString receiveAddsStock = QStringLiteral("موجودی و قیمت خرید اقلام این فاکتور به انبار اضافه می‌شود.");
// Two literals joined into one string, with the line break at the end of the first. It quotes the
// in-transit status, so it has to follow inTransit if that is reworded.
inline const QString cancelReceiptMessage =
    QStringLiteral("موجودی این بار از انبار کم می‌شود و فاکتور دوباره «در راه» می‌شود.\n"
                   "اگر بخشی از این بار فروخته شده باشد، این کار ممکن نیست.");
// The date, the receipt and its cancelling each have a pair of messages, success first and failure
// second.
inline const QString dateSaved = QStringLiteral("تاریخ رسیدن بار ثبت شد");
inline const QString dateFailed = QStringLiteral("خطا در ثبت تاریخ");
inline const QString receiveDone = QStringLiteral("بار دریافت شد و موجودی به‌روز شد");
inline const QString receiveFailed = QStringLiteral("خطا در ثبت دریافت");
inline const QString cancelDone = QStringLiteral("دریافت لغو شد");
inline const QString cancelFailed = QStringLiteral("لغو دریافت ممکن نیست");
// After a change that stands on the server, when fetching the invoice again failed.
inline const QString refreshFailed = QStringLiteral("فاکتور دوباره خوانده نشد؛ فهرست تازه می‌شود");

// Has the same value as receivedColor but is a separate constant: changing one leaves the other as
// it is.
inline const QColor successColor{0x4C, 0xAF, 0x50};
// The view dialog's cancel-receipt button spells this red out as #F44336 in its own style, so a
// change here doesn't reach it.
inline const QColor failureColor{0xF4, 0x43, 0x36};
inline const QColor warningColor{0xFB, 0x8C, 0x00};
inline const QColor receiveActionColor{0x00, 0x89, 0x7B};
inline const QColor cancelActionColor{0xF4, 0x51, 0x1E};
} // namespace PurchaseTexts

// Recording a purchase and paying the supplier.
namespace PurchaseEditorTexts {
// The constant create holds the same words separately; a new wording for both goes into both.
inline const QString newTitle = QStringLiteral("ثبت فاکتور خرید");
inline const QString editTitle = QStringLiteral("ویرایش فاکتور خرید");
inline const QString backToList = QStringLiteral("بازگشت به لیست");
inline const QString supplier = QStringLiteral("تأمین‌کننده");
inline const QString product = QStringLiteral("محصول");
inline const QString columnUnit = QStringLiteral("واحد");
inline const QString columnQuantity = QStringLiteral("تعداد");
inline const QString columnPrice = QStringLiteral("قیمت خرید");
// Reads "sum", where PurchaseTexts::columnTotal reads "total amount".
inline const QString columnTotal = QStringLiteral("جمع");
inline const QString columnRemove = QStringLiteral("حذف");
inline const QString priceHint = QStringLiteral("قیمت");
inline const QString noLines = QStringLiteral("هنوز محصولی اضافه نشده");
inline const QString noUnit = QStringLiteral("—");
inline const QString stepDown = QStringLiteral("کم کردن");
inline const QString stepUp = QStringLiteral("زیاد کردن");
inline const QString receiptSection = QStringLiteral("دریافت بار");
inline const QString receivedNow = QStringLiteral("بار همین الان رسیده");
// This note and the next describe the two cases of receivedNow: goods already here enter stock at
// once, goods still on the way only after the receive button is pressed.
inline const QString receivedNowNote = QStringLiteral("موجودی بلافاصله به انبار اضافه می‌شود");
inline const QString laterNote = QStringLiteral("موجودی بعد از زدن «بار رسید» اضافه می‌شود");
inline const QString pickArrival = QStringLiteral("انتخاب تاریخ رسیدن بار");
inline const QString arrivalPrefix = QStringLiteral("تاریخ رسیدن بار: ");
inline const QString discount = QStringLiteral("تخفیف");
inline const QString tax = QStringLiteral("مالیات");
inline const QString total = QStringLiteral("جمع کل");
inline const QString create = QStringLiteral("ثبت فاکتور خرید");
inline const QString saveChanges = QStringLiteral("ذخیره تغییرات");
// Names the sum of the lines as the limit, not the grand total: with lines worth 100 and a tax of
// 10, a discount of 105 is already too high by this wording.
inline const QString discountTooHigh = QStringLiteral("تخفیف نمی‌تواند از جمع جزءها بیشتر باشد");
inline const QString needLine = QStringLiteral("حداقل یک آیتم اضافه کنید");
inline const QString needPrices = QStringLiteral("قیمت خرید همه‌ی آیتم‌ها باید وارد شود");
inline const QString needArrival = QStringLiteral("تاریخ رسیدن بار را انتخاب کنید");
// A barcode that matches no product and a lookup that failed have separate messages, so the user
// can tell an unknown product from an error.
inline const QString barcodeNotFound = QStringLiteral("محصولی با این بارکد یافت نشد");
inline const QString barcodeFailed = QStringLiteral("خطا در جست‌وجوی بارکد");
inline const QString saveFailed = QStringLiteral("خطا در ذخیره فاکتور خرید");

// The payment dialog.
inline const QString payTitle = QStringLiteral("پرداخت فاکتور خرید #");
// Handed to the payment form through setAboveRemainingText, in place of the form's own wording.
inline const QString amountAboveRemaining = QStringLiteral("مبلغ نمی‌تواند بیشتر از باقیمانده باشد");
} // namespace PurchaseEditorTexts

// The full-screen purchase list "/purchase-invoices".
namespace PurchaseListTexts {
inline const QString title = QStringLiteral("فاکتورهای خرید");
inline const QString newPurchase = QStringLiteral("فاکتور خرید جدید");
// Says that none has been recorded, while PurchaseTexts::empty says that none was found.
inline const QString noPurchases = QStringLiteral("هیچ فاکتور خریدی ثبت نشده است");
inline const QString deleteFailed = QStringLiteral("خطا در حذف فاکتور خرید");
inline const QString minTotal = QStringLiteral("حداقل مبلغ");
inline const QString maxTotal = QStringLiteral("حداکثر مبلغ");
} // namespace PurchaseListTexts

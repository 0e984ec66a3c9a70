#pragma once

#include <QString>

// The texts of the full-screen purchase page and of the pages around the
// editor and the payment form that no other purchase screen has (tests reuse
// them). The rest are PurchaseTexts' (the goods receipt, the header rows) or
// the sales pages' own, worded the same way (DetailTexts, InvoicePageTexts).
namespace PurchaseDetailTexts {
inline const QString cancelTitle = QStringLiteral("لغو فاکتور خرید");
inline const QString cancelled = QStringLiteral("فاکتور خرید لغو شد");
inline const QString cancelling = QStringLiteral("در حال لغو فاکتور");
inline const QString receiptBusy = QStringLiteral("در حال ثبت دریافت بار");
inline const QString payTitle = QStringLiteral("پرداخت فاکتور خرید ");
inline const QString infoTitle = QStringLiteral("اطلاعات فاکتور خرید");

// The receipt card's badge: its colour at 15% under the text.
inline constexpr int badgeAlpha = 38;
} // namespace PurchaseDetailTexts

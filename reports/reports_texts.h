/*
 * Holds the Persian wording of the reports as zero-terminated UTF-16 constants, which the page
 * turns into QString with QString::fromUtf16 where it shows them. Being inline, they can be
 * included by several source files without clashing definitions.
 */
#pragma once

// The texts of the reports, one constant each (tests reuse them).
namespace ReportsText {
inline constexpr char16_t panelTitle[] = u"گزارشات";
// Contains a zero-width non-joiner between the word and its plural ending; retyping the text
// without it joins the letters.
inline constexpr char16_t screenTitle[] = u"گزارش‌ها";
inline constexpr char16_t monthlySales[] = u"فروش ماهانه";
inline constexpr char16_t paymentStatus[] = u"وضعیت پرداخت";
inline constexpr char16_t topProducts[] = u"محصولات پرفروش";
inline constexpr char16_t openInvoices[] = u"فاکتورهای باز";
inline constexpr char16_t expenseMonthly[] = u"خرج ماهانه";
inline constexpr char16_t month[] = u"ماه";
inline constexpr char16_t allMonths[] = u"همه";
inline constexpr char16_t preset[] = u"بازه زمانی";
inline constexpr char16_t noPreset[] = u"بدون بازه آماده";
inline constexpr char16_t year[] = u"سال";
// Ends in a space because the error message is appended directly.
inline constexpr char16_t errorPrefix[] = u"خطا: ";
inline constexpr char16_t noData[] = u"داده‌ای موجود نیست";
inline constexpr char16_t noMonthData[] = u"برای این ماه داده‌ای موجود نیست";
inline constexpr char16_t noSpanData[] = u"برای این بازه داده‌ای موجود نیست";
inline constexpr char16_t reload[] = u"بارگذاری مجدد";
inline constexpr char16_t retry[] = u"تلاش مجدد";
inline constexpr char16_t totalSales[] = u"مجموع فروش";
inline constexpr char16_t totalProfit[] = u"مجموع سود";
inline constexpr char16_t invoiceCount[] = u"تعداد فاکتور";
inline constexpr char16_t totalExpense[] = u"مجموع خرج";
inline constexpr char16_t netProfit[] = u"سود خالص";
} // namespace ReportsText

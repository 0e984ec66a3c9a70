#pragma once

#include <QString>
#include <QStringBuilder>
#include <QStringView>

// The Persian digits "۰".."۹" (U+06F0..U+06F9) and the Arabic-Indic digits
// "٠".."٩" (U+0660..U+0669) replaced by the ASCII digit of the same value;
// every other character, grouping marks and signs included, is kept as it is.
QString normalizeDigits(QStringView text);

// A number shown in Persian text, as a shop owner reads it: every ASCII digit
// replaced by the Persian digit of the same value ("۱۴۰۳/۰۱/۰۷", "از ۴"),
// every other character kept. This one helper decides how a number reads in
// a list, a history or a document; amounts come from formatFaNumber (the same
// digits). Identifiers the user copies or types elsewhere (card numbers,
// shaba, barcodes, invoice numbers, phone numbers) are never passed through it.
QString persianDigits(QStringView text);
// The same for a text still being concatenated.
template <typename A, typename B>
QString persianDigits(const QStringBuilder<A, B>& text)
{
    return persianDigits(QStringView(QString(text)));
}

// The ASCII value of a digit of any of the three scripts, or -1.
constexpr int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= 0x06F0 && c <= 0x06F9)
        return c - 0x06F0;
    if (c >= 0x0660 && c <= 0x0669)
        return c - 0x0660;
    return -1;
}

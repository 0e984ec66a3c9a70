/*
 * Both conversions replace characters one for one, so a result has the length of its input and
 * positions correspond.
 */
#include "core/util/digits.h"

QString normalizeDigits(QStringView text)
{
    // Left uninitialized because the loop writes exactly one character for each one it reads.
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x06F0 && u <= 0x06F9) || (u >= 0x0660 && u <= 0x0669))
            *out++ = QChar(char16_t(u'0' + digitValue(u)));
        else
            *out++ = c;
    }
    return result;
}

QString persianDigits(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            c = QChar(char16_t(0x06F0 + (u - u'0')));
    }
    return result;
}

/*
 * Prepares strings of mixed direction for display by scanning them one UTF-16 unit at a time and
 * adding or dropping invisible control characters.
 */
#include "widgets/common/bidi_text.h"

#include <QStringList>

namespace {
constexpr char16_t rightToLeftIsolate = 0x2067;
constexpr char16_t popDirectionalIsolate = 0x2069;
} // namespace

bool startsRightToLeft(QStringView text)
{
    // Digits, spaces and punctuation decide nothing and are passed over: "12 تومان" gives true
    // because of its first letter, and a text of digits alone gives false.
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
            return true;
        case QChar::DirL:
            return false;
        default:
            break;
        }
    }
    return false;
}

QString withoutDirectionMarks(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x200E || u == 0x200F || (u >= 0x2066 && u <= 0x2069))
            continue;
        plain += c;
    }
    return plain;
}

QString shownServerText(QStringView text)
{
    const bool tooLong = text.size() > kMaxShownTextLength;
    if (tooLong) {
        qsizetype end = kMaxShownTextLength;
        // The unit at index 1000 is the first one cut off; if it is a low surrogate, its high half
        // at 999 goes too, leaving 999 units.
        if (text.at(end).isLowSurrogate())
            --end;
        text = text.left(end);
    }
    QString shown;
    shown.reserve(text.size() + 1);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x202A && u <= 0x202E)
            continue;
        shown += c;
    }
    if (tooLong)
        shown += QChar(0x2026);
    return shown;
}

QString keepTextDirection(QStringView text)
{
    // An isolate character is not a letter, so without the front() check a wrapped text would be
    // wrapped again.
    if (text.isEmpty() || text.front() == QChar(rightToLeftIsolate) || !startsRightToLeft(text))
        return text.toString();
    QString wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped += QChar(rightToLeftIsolate);
    wrapped += text;
    wrapped += QChar(popDirectionalIsolate);
    return wrapped;
}

QString isolateEachPart(QStringView text, QStringView separator)
{
    if (separator.isEmpty() || !text.contains(separator))
        return text.toString();
    QStringList parts;
    for (const QStringView part : text.split(separator))
        parts.append(QChar(0x2068) + part.toString() + QChar(0x2069));
    // The separators are put back outside the isolates, so they follow the direction of the
    // surrounding text.
    return parts.join(separator);
}

#pragma once

#include <QString>
#include <QStringView>

// Keeps a right-to-left text right-to-left inside a left-to-right layout (the
// English interface): a text whose first letter is Persian, Arabic or Hebrew
// is wrapped in a right-to-left isolate (U+2067 .. U+2069), so "۱۸۹,۰۰۰ تومان"
// and "صفحه 1 از 4" read as they do in the Persian interface. Any other text,
// and a text already wrapped, is returned as it is. Use it for every text
// that reaches a label, cell or button from a record, the server or a
// Persian-only string, whatever the interface language.
QString keepTextDirection(QStringView text);

// `text` without the isolates and marks that keepTextDirection() and the
// lists add (U+200E, U+200F, U+2066 .. U+2069): the text as read.
QString withoutDirectionMarks(QStringView text);

// Each part of a title made of parts of mixed scripts ("S / ۵۰۰ گرم", a
// variant's option values) in a first-strong isolate (U+2068 .. U+2069), so
// that the bidi algorithm keeps the parts, and the separators between them,
// in their order: the Latin "S" is not carried to the other side of the
// Persian "۵۰۰ گرم". A text without the separator is returned as it is.
QString isolateEachPart(QStringView text, QStringView separator = u" / ");
// The most characters of one server text that a screen shows: more than any
// window can hold on a line; the rest is cut before layout.
inline constexpr qsizetype kMaxShownTextLength = 1000;

// A text from the server as it may be shown: without the embeddings and
// overrides (U+202A .. U+202E) that would reorder what stands around them
// (isolates are kept: they cannot reach outside), and cut to
// kMaxShownTextLength characters with "…" (never inside a surrogate pair).
QString shownServerText(QStringView text);

// True when the first letter of `text` is written right to left.
bool startsRightToLeft(QStringView text);

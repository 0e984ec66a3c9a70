#pragma once

#include <QByteArray>
#include <QString>

// The text a PDF reader extracts from a document (to search it, or to copy a
// name from it) comes from each font's text map (its ToUnicode CMap), not
// from the drawing. Qt's PDF writer builds that map by reading the font's
// character map backwards, so the joined Persian letters come out as Arabic
// presentation forms, the glyphs the shaper substitutes (which the document
// font gives Private Use code points, see scripts/document_font.py) as those
// code points, and spaces as TABs. `restoreTextMaps` rewrites the maps of a
// finished PDF to the letters themselves; nothing that is drawn changes.
namespace Doc {

// The PDF with every text map rewritten: Private Use code points of the
// document font and presentation forms to the letters they stand for, TAB to
// a space. A presentation form that stands for several letters (lam-alef)
// stays one character: a reader that puts a right-to-left word in order
// would reverse its letters. A PDF whose structure is not the writer's (no
// cross-reference table, a compressed text map) comes back unchanged.
QByteArray restoreTextMaps(const QByteArray& pdf);

// What one text-map entry becomes (the rule above, on the entry's letters).
QString restoredLetters(const QString& mapped);

} // namespace Doc

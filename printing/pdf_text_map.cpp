/*
 * Rewrites the text maps inside a finished PDF and corrects the byte offsets that this moves.
 * restoreTextMaps reads the cross-reference table, collects the objects named by /ToUnicode
 * references and has rewriteTextMap turn each one into a Replacement: the map is parsed into a
 * CMap, its texts pass through restoredLetters, and it is written out again. The replacements are
 * spliced in only once every map has been read; the table entries and the startxref number are
 * then moved by one shared shift rule. Any failure on the way returns the input bytes, so a
 * half-changed file is never produced.
 */
#include "printing/pdf_text_map.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcPdfText, "zorvel.printing.pdftext")

namespace Doc {

namespace {

// The document font's Private Use code points and the letters each stands
// for, made with the font (text-map.txt, compiled into the resources).
const QHash<char32_t, QString>& privateLetters()
{
    // The lambda runs once, on the first call, and later calls share the finished table. If the
    // resource cannot be opened the table is empty, and restoredLetters then leaves Private Use
    // code points as they are.
    static const QHash<char32_t, QString> table = [] {
        QHash<char32_t, QString> out;
        QFile file(QStringLiteral(":/fonts/text-map.txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcPdfText) << "the document font's text map is missing";
            return out;
        }
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            // Fields are hexadecimal and separated by a single space: a line "E000 0644 0627"
            // would map U+E000 to the two letters U+0644 U+0627. A doubled space makes an empty
            // field, which fails to parse and drops the line.
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 2)
                continue;
            bool ok = false;
            const char32_t code = fields[0].toUInt(&ok, 16);
            QString letters;
            // The loop stops at the first field that is not a number, and the check after it
            // discards the whole line, so a code point never gets only part of its letters.
            for (qsizetype i = 1; ok && i < fields.size(); ++i) {
                const char32_t letter = fields[i].toUInt(&ok, 16);
                letters += QString::fromUcs4(&letter, 1);
            }
            if (ok)
                out.insert(code, letters);
        }
        return out;
    }();
    return table;
}

bool isPresentationForm(char32_t c)
{
    // The Unicode blocks Arabic Presentation Forms-A and Forms-B.
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// --- The text map (a CMap of character codes to UTF-16 text)

QString utf16FromHex(const QByteArray& hex)
{
    // The bytes are big-endian UTF-16 units: "06CC" gives 06 and CC, joined to U+06CC. A last byte
    // without a partner is left out.
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString out;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    return out;
}

// The inverse of utf16FromHex: each UTF-16 unit becomes four upper-case digits, so "A" gives 0041.
// A character outside the basic plane is written as its two surrogates, which is the form a CMap
// destination needs.
QByteArray hexFromUtf16(const QString& text)
{
    QByteArray out;
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// Adds one to UTF-16 text read as a big number (the next destination of a range).
QString nextText(QString text)
{
    // Works from the last unit towards the first and goes on only while a unit overflows: 0041
    // becomes 0042, while 0041 FFFF becomes 0042 0000. An empty text stays empty.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text[i].unicode();
        text[i] = QChar(char16_t(c + 1));
        if (c != 0xFFFF)
            break;
    }
    return text;
}

// A text map in memory. Ranges are expanded to one entry per code, and the ordered map makes
// writeCMap list the codes in ascending order.
struct CMap {
    QByteArray codeSpace;                 // the codespacerange lines, as written
    int codeBytes = 2;                    // bytes per character code
    std::map<quint32, QString> entries;   // code -> text
};

// The tokens of a CMap: <hex>, [, ], and words.
QList<QByteArray> tokens(const QByteArray& text)
{
    QList<QByteArray> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            // A hex string is one token up to its ">", with inner blanks removed, so "<00 41>" and
            // "<0041>" compare alike. If the ">" is absent the token list ends here.
            const qsizetype end = text.indexOf('>', i);
            if (end < 0)
                break;
            QByteArray hex = text.mid(i, end - i + 1);
            hex.replace(' ', "").replace('\n', "").replace('\r', "");
            out.append(hex);
            i = end + 1;
        } else if (c == '[' || c == ']') {
            out.append(QByteArray(1, c));
            ++i;
        } else if (QChar::isSpace(uchar(c))) {
            ++i;
        } else {
            // The first character is known to be neither a space nor a delimiter, so the word
            // holds at least one character and the outer loop moves forward.
            qsizetype end = i;
            while (end < text.size() && !QChar::isSpace(uchar(text[end])) && text[end] != '<' && text[end] != '['
                   && text[end] != ']')
                ++end;
            out.append(text.mid(i, end - i));
            i = end;
        }
    }
    return out;
}

bool isHex(const QByteArray& token)
{
    return token.size() >= 2 && token.front() == '<' && token.back() == '>';
}

QByteArray hexBody(const QByteArray& token)
{
    return token.mid(1, token.size() - 2);
}

// Reads the code space and the bfchar and bfrange blocks. A malformed entry fails the whole map
// instead of being skipped, because writing the map back without it would lose text. When a code
// occurs twice, the later entry wins.
std::optional<CMap> parseCMap(const QByteArray& text)
{
    CMap cmap;
    const qsizetype spaceStart = text.indexOf("begincodespacerange");
    const qsizetype spaceEnd = text.indexOf("endcodespacerange");
    if (spaceStart < 0 || spaceEnd < spaceStart)
        return std::nullopt;
    // 19 is the length of "begincodespacerange".
    cmap.codeSpace = text.mid(spaceStart + 19, spaceEnd - spaceStart - 19).trimmed();
    const QList<QByteArray> space = tokens(cmap.codeSpace);
    if (space.isEmpty() || !isHex(space.front()))
        return std::nullopt;
    // Two hex digits make a byte, so <0000> gives 2. Only the first bound is measured, and
    // writeCMap pads its codes to this width.
    cmap.codeBytes = int(hexBody(space.front()).size() / 2);

    const QList<QByteArray> all = tokens(text);
    // Tokens outside a block, such as the entry count before "beginbfchar", are passed over in the
    // None state.
    enum class In { None, Char, Range } in = In::None;
    for (qsizetype i = 0; i < all.size();) {
        const QByteArray& t = all[i];
        if (t == "beginbfchar") { in = In::Char; ++i; continue; }
        if (t == "beginbfrange") { in = In::Range; ++i; continue; }
        if (t == "endbfchar" || t == "endbfrange") { in = In::None; ++i; continue; }
        if (in == In::Char) {
            if (i + 1 >= all.size() || !isHex(t) || !isHex(all[i + 1]))
                return std::nullopt;
            bool ok = false;
            const quint32 code = hexBody(t).toUInt(&ok, 16);
            if (!ok)
                return std::nullopt;
            // The pair <0003> <0020> maps code 3 to a space.
            cmap.entries[code] = utf16FromHex(hexBody(all[i + 1]));
            i += 2;
        } else if (in == In::Range) {
            if (i + 2 >= all.size() || !isHex(t) || !isHex(all[i + 1]))
                return std::nullopt;
            bool ok1 = false;
            bool ok2 = false;
            const quint32 first = hexBody(t).toUInt(&ok1, 16);
            const quint32 last = hexBody(all[i + 1]).toUInt(&ok2, 16);
            // The limit on the span bounds how many entries one range can create, and the order
            // check rejects a range that runs backwards.
            if (!ok1 || !ok2 || last < first || last - first > 0xFFFF)
                return std::nullopt;
            if (all[i + 2] == "[") {
                qsizetype j = i + 3;
                // The array form has one destination for each code from first to last. Too few
                // destinations fail at the hex check, too many at the check for "]".
                for (quint32 code = first; code <= last; ++code, ++j) {
                    if (j >= all.size() || !isHex(all[j]))
                        return std::nullopt;
                    cmap.entries[code] = utf16FromHex(hexBody(all[j]));
                }
                if (j >= all.size() || all[j] != "]")
                    return std::nullopt;
                i = j + 1;
            } else {
                if (!isHex(all[i + 2]))
                    return std::nullopt;
                // The short form gives only the first text, and each further code takes the next
                // one: <0010> <0012> <0041> maps 10, 11 and 12 (hex) to A, B and C.
                QString text16 = utf16FromHex(hexBody(all[i + 2]));
                for (quint32 code = first; code <= last; ++code) {
                    cmap.entries[code] = text16;
                    text16 = nextText(text16);
                }
                i += 3;
            }
        } else {
            ++i;
        }
    }
    return cmap;
}

// Writes single-code entries only, even where the source had ranges. Codes that were neighbours
// may no longer have consecutive texts after restoredLetters, so the short range form could not
// express them.
QByteArray writeCMap(const CMap& cmap)
{
    QByteArray out =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n"
        + cmap.codeSpace + "\nendcodespacerange\n";
    // At most 100 entries to a block.
    auto it = cmap.entries.begin();
    // 250 entries give blocks of 100, 100 and 50, each headed by its own count. An empty map
    // writes no block.
    while (it != cmap.entries.end()) {
        const auto count = std::min<std::size_t>(100, std::size_t(std::distance(it, cmap.entries.end())));
        out += QByteArray::number(qulonglong(count)) + " beginbfchar\n";
        for (std::size_t n = 0; n < count; ++n, ++it) {
            // With two-byte codes, code 3 is written as <0003>. The width has to agree with the
            // code space copied above, since readers match codes by their length.
            out += '<' + QByteArray::number(it->first, 16).rightJustified(cmap.codeBytes * 2, '0').toUpper() + "> <"
                   + hexFromUtf16(it->second) + ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

// --- The PDF file

struct Replacement {
    // Both positions refer to the old file. The new bytes may be longer or shorter than the span
    // they replace, and restoreTextMaps accounts for the difference.
    qsizetype start;   // the object's first byte
    qsizetype end;     // one past its "endobj"
    QByteArray bytes;
};

// Skips white space, reads decimal digits and leaves `at` just past the last one. Without a digit
// it returns nothing, though `at` has still moved over the white space.
std::optional<qsizetype> readNumber(const QByteArray& data, qsizetype& at)
{
    while (at < data.size() && QChar::isSpace(uchar(data[at])))
        ++at;
    const qsizetype start = at;
    while (at < data.size() && data[at] >= '0' && data[at] <= '9')
        ++at;
    if (at == start)
        return std::nullopt;
    return data.mid(start, at - start).toLongLong();
}

// What restoreTextMaps needs to find objects and to patch the table afterwards. All positions are
// those of the unmodified file.
struct CrossReference {
    qsizetype tableAt = 0;                  // "xref"
    qsizetype numberAt = 0;                 // the number after "startxref"
    qsizetype numberEnd = 0;
    std::map<int, qsizetype> offsets;       // object -> offset, objects in use
    std::vector<qsizetype> entryAt;         // where each in-use entry's offset is written
};

std::optional<CrossReference> readCrossReference(const QByteArray& pdf)
{
    CrossReference xref;
    // The last "startxref" is taken because the one that counts stands at the end of a PDF.
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return std::nullopt;
    qsizetype at = start + 9;
    const auto table = readNumber(pdf, at);
    if (!table || *table >= pdf.size())
        return std::nullopt;
    xref.numberEnd = at;
    // readNumber leaves `at` behind the number, so its first digit is found by walking back. The
    // span from numberAt to numberEnd is what gets overwritten later.
    xref.numberAt = at;
    while (xref.numberAt > start + 9 && pdf[xref.numberAt - 1] >= '0' && pdf[xref.numberAt - 1] <= '9')
        --xref.numberAt;
    xref.tableAt = *table;
    if (!pdf.mid(xref.tableAt, 4).startsWith("xref"))
        return std::nullopt;
    at = xref.tableAt + 4;
    while (true) {
        // A probe is used so that `at` moves only after a complete subsection. The loop ends at
        // the first thing that is not a number, normally the word "trailer".
        qsizetype probe = at;
        const auto first = readNumber(pdf, probe);
        if (!first)
            break;
        const auto count = readNumber(pdf, probe);
        if (!count)
            return std::nullopt;
        // The entries: 20 bytes each, after the end of the subsection's line.
        while (probe < pdf.size() && (pdf[probe] == ' ' || pdf[probe] == '\r' || pdf[probe] == '\n'))
            ++probe;
        // A subsection headed "4 3" describes objects 4, 5 and 6 in that order, which is why the
        // object number is first + n.
        for (qsizetype n = 0; n < *count; ++n, probe += 20) {
            if (probe + 20 > pdf.size())
                return std::nullopt;
            const QByteArray entry = pdf.mid(probe, 18);
            // An entry has ten offset digits, a space, five generation digits, a space and then
            // "n" or "f". Checking both spaces catches a table whose entries are not 20 bytes wide
            // before wrong offsets are read from it.
            if (entry[10] != ' ' || entry[16] != ' ')
                return std::nullopt;
            // Free entries are not recorded: their first field is not a byte offset, so it must
            // not be shifted.
            if (entry[17] == 'n') {
                bool ok = false;
                const qsizetype offset = entry.left(10).toLongLong(&ok);
                if (!ok)
                    return std::nullopt;
                xref.offsets[int(*first + n)] = offset;
                xref.entryAt.push_back(probe);
            }
        }
        at = probe;
    }
    return xref;
}

// Where object `number` starts, checked against its header.
std::optional<qsizetype> objectAt(const QByteArray& pdf, const CrossReference& xref, int number)
{
    const auto it = xref.offsets.find(number);
    if (it == xref.offsets.end())
        return std::nullopt;
    // Only generation 0 is accepted, which matches the reference pattern in restoreTextMaps.
    const QByteArray header = QByteArray::number(number) + " 0 obj";
    if (pdf.mid(it->second, header.size()) != header)
        return std::nullopt;
    return it->second;
}

// A new text-map object in place of object `number`, or nothing when it cannot be read.
std::optional<Replacement> rewriteTextMap(const QByteArray& pdf, const CrossReference& xref, int number)
{
    const auto start = objectAt(pdf, xref, number);
    if (!start)
        return std::nullopt;
    const qsizetype streamWord = pdf.indexOf("stream", *start);
    const qsizetype endObj = pdf.indexOf("endobj", *start);
    // If "endobj" comes first, the object has no stream and the word found belongs to a later
    // object.
    if (streamWord < 0 || endObj < 0 || endObj < streamWord)
        return std::nullopt;
    const QByteArray dictionary = pdf.mid(*start, streamWord - *start);

    // The writer leaves text maps as they are, their length written out.
    static const QRegularExpression lengthRe(QStringLiteral("/Length\\s+(\\d+)\\s*(?:/|>>)"));
    // A "/" or ">>" has to follow the number, so "/Length 345 >>" matches but an indirect length
    // such as "/Length 12 0 R" does not. A filtered stream is refused because its bytes are not
    // plain CMap text.
    const QRegularExpressionMatch length = lengthRe.match(QString::fromLatin1(dictionary));
    if (!length.hasMatch() || dictionary.contains("/Filter"))
        return std::nullopt;
    const qsizetype size = length.captured(1).toLongLong();

    // 6 is the length of "stream". The data begins after exactly one line end, CR LF or LF;
    // anything else would make the start uncertain.
    qsizetype dataAt = streamWord + 6;
    if (pdf.mid(dataAt, 2) == "\r\n")
        dataAt += 2;
    else if (pdf.mid(dataAt, 1) == "\n")
        dataAt += 1;
    else
        return std::nullopt;
    if (dataAt + size > pdf.size())
        return std::nullopt;
    const QByteArray data = pdf.mid(dataAt, size);
    // The search starts behind the data, so nothing inside the stream can be taken for the end of
    // the object.
    const qsizetype end = pdf.indexOf("endobj", dataAt + size);
    const qsizetype endStream = pdf.indexOf("endstream", dataAt + size);
    if (end < 0 || endStream < 0 || endStream > end)
        return std::nullopt;

    std::optional<CMap> cmap = parseCMap(data);
    if (!cmap)
        return std::nullopt;
    for (auto& [code, text] : cmap->entries)
        text = restoredLetters(text);
    const QByteArray stream = writeCMap(*cmap);
    // The new dictionary carries only the length, measured on the rewritten stream including its
    // final line break.
    QByteArray object = QByteArray::number(number) + " 0 obj\n<<\n/Length " + QByteArray::number(stream.size())
                        + "\n>>\nstream\n" + stream + "endstream\nendobj";
    // 6 is the length of "endobj", which the new bytes also end with.
    return Replacement{*start, end + 6, object};
}

} // namespace

QString restoredLetters(const QString& mapped)
{
    QString out;
    // Going by UCS-4 keeps a surrogate pair together, so a code point beyond the basic plane is
    // looked up whole. The font's table is asked before the presentation-form rule and therefore
    // takes precedence.
    for (char32_t c : mapped.toUcs4()) {
        if (c == u'\t') {
            out += u' ';
        } else if (const auto found = privateLetters().constFind(c); found != privateLetters().cend()) {
            out += *found;
        } else if (isPresentationForm(c)) {
            const QString one = QString::fromUcs4(&c, 1);
            // Compatibility normalization turns a joined form into its base letter, for example
            // U+FE8D into U+0627. The result is used only when it is a single UTF-16 unit.
            const QString letters = one.normalized(QString::NormalizationForm_KC);
            out += letters.size() == 1 ? letters : one;
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

QByteArray restoreTextMaps(const QByteArray& pdf)
{
    const std::optional<CrossReference> xref = readCrossReference(pdf);
    if (!xref) {
        qCWarning(lcPdfText) << "a PDF without a readable cross-reference table: its text maps stay";
        return pdf;
    }
    static const QRegularExpression refRe(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    std::vector<int> maps;
    // Latin-1 turns each byte into one character, so the pattern can run over a file that also
    // holds binary data.
    for (const QRegularExpressionMatch& m : refRe.globalMatch(QString::fromLatin1(pdf)))
        maps.push_back(m.captured(1).toInt());
    std::sort(maps.begin(), maps.end());
    // Several fonts may refer to the same map. A number left in twice would give two replacements
    // of the same span, and the overlap check below would then reject the whole file.
    maps.erase(std::unique(maps.begin(), maps.end()), maps.end());

    std::vector<Replacement> replacements;
    for (int number : maps) {
        std::optional<Replacement> r = rewriteTextMap(pdf, *xref, number);
        if (!r) {
            qCWarning(lcPdfText) << "text map" << number << "could not be read: the PDF's text maps stay";
            return pdf;
        }
        replacements.push_back(std::move(*r));
    }
    if (replacements.empty())
        return pdf;
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.start < b.start; });
    // Splicing copies the stretches between replacements in file order, which works only for spans
    // that are sorted and do not overlap.
    for (std::size_t i = 1; i < replacements.size(); ++i) {
        if (replacements[i].start < replacements[i - 1].end)
            return pdf;
    }
    // With the table behind all replaced objects, it moves as one block and the positions in
    // entryAt share one shift.
    if (replacements.back().end > xref->tableAt)
        return pdf;

    // How far a byte of the old file moves in the new one.
    auto shift = [&](qsizetype offset) {
        // Only replacements that end at or before the offset count. If bytes 100 to 400 become 350
        // bytes long, offset 400 moves to 450, while the replaced object itself still starts at
        // 100.
        qsizetype by = 0;
        for (const Replacement& r : replacements) {
            if (r.end <= offset)
                by += r.bytes.size() - (r.end - r.start);
        }
        return by;
    };

    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype at = 0;
    for (const Replacement& r : replacements) {
        out += pdf.mid(at, r.start - at);
        out += r.bytes;
        at = r.end;
    }
    // Copies the rest up to the startxref digits, writes the table's new position and skips the
    // old digits. The number may gain a digit, but only the tail of the file comes after it.
    out += pdf.mid(at, xref->numberAt - at);
    out += QByteArray::number(xref->tableAt + shift(xref->tableAt));
    out += pdf.mid(xref->numberEnd);

    // Every offset of the table, moved with its object (the entries keep their width).
    for (std::size_t i = 0; i < xref->entryAt.size(); ++i) {
        const qsizetype entry = xref->entryAt[i];
        // The old offset is read from the input and the new one written to the output at the
        // entry's shifted place. An offset 2000 that moves by 50 is written as 0000002050, so the
        // entry keeps its ten digits and later entries stay where they are.
        const qsizetype offset = pdf.mid(entry, 10).toLongLong();
        const QByteArray moved = QByteArray::number(offset + shift(offset)).rightJustified(10, '0');
        out.replace(entry + shift(entry), 10, moved);
    }
    return out;
}

} // namespace Doc

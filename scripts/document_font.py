#!/usr/bin/python3
"""Makes the document font: the application font with a code point for every glyph.

Usage: document_font.py LICENCE OUT_DIR FONT...

A PDF reader learns which letters a drawn glyph stands for from the PDF's text
map, which Qt's PDF writer builds by reading the font's character map
backwards. Glyphs that the shaper substitutes (the longer tooth letters of the
contextual alternates, joined forms without a character of their own,
ligatures) are reached by no character, so their letters are lost when a
document is searched or copied.

This gives each such glyph a code point of its own from the Private Use Area,
the same one in every font given, and writes beside the fonts the table
`text-map.txt`: one line per code point, "PUA LETTER..." in hexadecimal, the
letters the glyph stands for. What a glyph stands for is followed through the
font's substitutions, from the characters that map to the glyphs they start
from. Only the character map changes: the glyphs, their metrics and the
shaping tables stay byte for byte, so the printed page does not change.

The fonts keep their family name: the licence reserves none. Should a
licence reserve the name, this stops, since a modified font could not then
carry it.
"""

import os
import re
import sys
import unicodedata

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

PUA_FIRST = 0xE000
PUA_LAST = 0xF8FF


def reserved_names(licence_path):
    """The Reserved Font Names the licence declares (after its copyright lines)."""
    with open(licence_path, encoding="utf-8") as f:
        head = f.read().split("SIL OPEN FONT LICENSE", 1)[0]
    return re.findall(r'Reserved Font Names?\s+"?([^"\n]+)', head, re.IGNORECASE)


def is_presentation_form(cp):
    return 0xFB50 <= cp <= 0xFDFF or 0xFE70 <= cp <= 0xFEFF


def letters_of(cp):
    """What a mapped code point stands for: presentation forms as their letters."""
    text = chr(cp)
    return unicodedata.normalize("NFKC", text) if is_presentation_form(cp) else text


def glyph_meanings(font):
    """glyph name -> the letters it stands for, for every glyph that can be told."""
    meaning = {}
    cmap = font.getBestCmap()
    # A character that is not a presentation form names its glyph best.
    for cp, glyph in sorted(cmap.items(), key=lambda item: (is_presentation_form(item[0]), item[0])):
        meaning.setdefault(glyph, letters_of(cp))

    subtables = []
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for sub in lookup.SubTable:
            kind = lookup.LookupType
            if kind == 7:
                kind, sub = sub.ExtSubTable.LookupType, sub.ExtSubTable
            subtables.append((kind, sub))

    changed = True
    while changed:
        changed = False

        def learn(glyph, text):
            nonlocal changed
            if glyph not in meaning and text:
                meaning[glyph] = text
                changed = True

        for kind, sub in subtables:
            if kind == 1:
                for source, target in sub.mapping.items():
                    if source in meaning:
                        learn(target, meaning[source])
            elif kind == 3:
                for source, targets in sub.alternates.items():
                    if source in meaning:
                        for target in targets:
                            learn(target, meaning[source])
            elif kind == 4:
                for first, ligatures in sub.ligatures.items():
                    for ligature in ligatures:
                        parts = [first] + list(ligature.Component)
                        if all(p in meaning for p in parts):
                            learn(ligature.LigGlyph, "".join(meaning[p] for p in parts))
    return meaning


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    licence, out_dir, fonts = argv[1], argv[2], argv[3:]
    reserved = reserved_names(licence)
    if reserved:
        sys.exit(f"{licence} reserves the font name ({', '.join(reserved)}): "
                 "the document font needs a family name of its own")

    loaded = []
    for path in fonts:
        font = TTFont(path)
        meaning = glyph_meanings(font)
        mapped = set(font.getBestCmap().values())
        unmapped = {g: meaning[g] for g in font.getGlyphOrder() if g not in mapped and g in meaning}
        loaded.append((path, unmapped))

    # One code point per glyph name, the same in every font.
    table = {}
    for path, unmapped in loaded:
        for glyph, text in unmapped.items():
            if table.setdefault(glyph, text) != text:
                sys.exit(f"{glyph} stands for different letters in {path}")
    names = sorted(table)
    if len(names) > PUA_LAST - PUA_FIRST + 1:
        sys.exit("too many unmapped glyphs for the Private Use Area")
    code = {glyph: PUA_FIRST + i for i, glyph in enumerate(names)}

    os.makedirs(out_dir, exist_ok=True)
    for path, unmapped in loaded:
        # A fresh copy, so that only the character map is compiled again
        # (and the file is the same on every run).
        font = TTFont(path, recalcTimestamp=False)
        if any(PUA_FIRST <= cp <= PUA_LAST for cp in font.getBestCmap()):
            sys.exit(f"{path} already uses the Private Use Area")
        cmap = font["cmap"]
        for sub in cmap.tables:
            if sub.isUnicode():
                for glyph in unmapped:
                    sub.cmap[code[glyph]] = glyph
        if not any(sub.format == 4 and sub.isUnicode() for sub in cmap.tables):
            sub = CmapSubtable.newSubtable(4)
            sub.platformID, sub.platEncID, sub.language = 3, 1, 0
            sub.cmap = {cp: g for cp, g in font.getBestCmap().items() if cp <= 0xFFFF}
            sub.cmap.update({code[g]: g for g in unmapped})
            cmap.tables.append(sub)
        font.save(os.path.join(out_dir, os.path.basename(path)))

    with open(os.path.join(out_dir, "text-map.txt"), "w", encoding="ascii") as f:
        f.write("# Private Use code point of a glyph, then the letters it stands for (hexadecimal).\n")
        for glyph in names:
            letters = " ".join(f"{ord(c):04X}" for c in table[glyph])
            f.write(f"{code[glyph]:04X} {letters}\n")


if __name__ == "__main__":
    main(sys.argv)

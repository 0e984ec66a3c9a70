#pragma once

#include <QColor>
#include <QPixmap>

// The settings screens' glyphs, drawn in lines on a 24-unit grid.
enum class SettingsGlyph {
    Modules,     // four tiles
    Invoice,     // a sheet with lines
    Printer,
    Keyboard,
    Store,
    Image,       // a picture with a plus
    Share,       // three joined dots
    Text,        // lines of text
    Edit,        // a pencil
    Delete,      // a bin
    Restore,     // an arrow turning back
    Chevron,     // pointing to the end side in right-to-left text (mirrored in left-to-right)
    Category,
    Brand,
};

// The colours of these screens.
namespace SettingsColor {
inline const QColor grey{0x75, 0x75, 0x75};          // subtitles and hints
inline const QColor selected{0x1E, 0x88, 0xE5};      // the hub's selected entry
inline const QColor indigo{0x3F, 0x51, 0xB5};
inline const QColor teal{0x00, 0x96, 0x88};
inline const QColor orange{0xFF, 0x98, 0x00};
inline const QColor purple{0x67, 0x3A, 0xB7};
inline const QColor red{0xE5, 0x39, 0x35};
} // namespace SettingsColor

QPixmap settingsGlyph(SettingsGlyph glyph, const QColor& color, int size, bool mirrored = false);

// The glyph in a round tile of `color` at 12 % opacity (`diameter` wide).
QPixmap settingsGlyphTile(SettingsGlyph glyph, const QColor& color, int diameter, int glyphSize);

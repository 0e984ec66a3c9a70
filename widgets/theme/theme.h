#pragma once

#include <QColor>
#include <QString>

class QApplication;
class QVariant;
class QWidget;

// The application's one light theme: a palette and style sheet generated from
// the seed colour #6EC5A6, with Vazirmatn as the font of every text.
namespace Theme {

inline constexpr char fontFamily[] = "Vazirmatn";

// Tones of the seed colour's scheme.
struct Colors {
    QColor seed{0x6E, 0xC5, 0xA6};
    QColor primary{0x00, 0x6B, 0x57};
    QColor onPrimary{0xFF, 0xFF, 0xFF};
    QColor primaryContainer{0xA5, 0xF2, 0xD8};
    QColor onPrimaryContainer{0x00, 0x20, 0x18};
    QColor secondary{0x4B, 0x63, 0x5A};
    QColor secondaryContainer{0xCD, 0xE8, 0xDD};
    QColor surface{0xF5, 0xFB, 0xF7};
    QColor surfaceContainer{0xE9, 0xEF, 0xEB};
    QColor onSurface{0x17, 0x1D, 0x1B};
    QColor onSurfaceVariant{0x3F, 0x49, 0x45};
    QColor outline{0x6F, 0x79, 0x75};
    QColor outlineVariant{0xBF, 0xC9, 0xC4};
    QColor error{0xBA, 0x1A, 0x1A};
    QColor errorSnack{0xF4, 0x43, 0x36};
    QColor success{0x2E, 0x7D, 0x32};
    QColor warning{0xEF, 0x6C, 0x00};
};
const Colors& colors();
// `color` with the opacity `alpha` (0 to 255).
QColor withAlpha(QColor color, int alpha);

// Registers the bundled font files; true when Vazirmatn is available.
bool loadFonts();
// Font, palette and style sheet for the whole application.
void apply(QApplication& app);
QString styleSheet();

// Gives `widget` one of the style sheet's looks (its "look" property, e.g.
// "error", "muted", "heading", "chip"; see looksStyleSheet in theme.cpp) and
// polishes it again, so that a look set after the widget was shown applies.
// An empty look takes it away.
void setLook(QWidget* widget, const QString& look);
// Sets a dynamic property that the style sheet selects on and polishes the
// widget again (a property alone does not restyle a polished widget).
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

} // namespace Theme

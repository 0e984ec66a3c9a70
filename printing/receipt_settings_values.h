#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// The receipt printer's settings as stored on this computer, and their
// reading from the stored values (Qt Core only, so that it can be fuzzed).

// Settings-store keys of the receipt printer.
namespace ReceiptSettingsKeys {
inline const QString printer = QStringLiteral("receipt_printer");
inline const QString paper = QStringLiteral("receipt_paper");
inline const QString customWidth = QStringLiteral("receipt_custom_width");
inline const QString silent = QStringLiteral("receipt_silent");
inline const QString copies = QStringLiteral("receipt_copies");
inline const QString font = QStringLiteral("receipt_font");
} // namespace ReceiptSettingsKeys

// The roll width, stored by its index.
enum class ReceiptPaper { mm80 = 0, mm58 = 1, custom = 2 };
// The text size, stored by its index.
enum class ReceiptFontSize { small = 0, medium = 1, large = 2 };

QString receiptPaperLabel(ReceiptPaper paper);
// The preset width in millimetres (72 for custom, which is not used).
qreal receiptPaperWidthMm(ReceiptPaper paper);
QString receiptFontSizeLabel(ReceiptFontSize size);
// The size of ordinary receipt text in points.
qreal receiptFontBasePt(ReceiptFontSize size);

inline constexpr int kMinReceiptCopies = 1;
inline constexpr int kMaxReceiptCopies = 5;
inline constexpr qreal kMinReceiptWidthMm = 40;
inline constexpr qreal kMaxReceiptWidthMm = 120;

// The receipt printer of this computer.
struct ReceiptPrinterSettings {
    QString printerName;                // empty: ask each time (the print dialog)
    ReceiptPaper paper = ReceiptPaper::mm80;
    qreal customWidthMm = 72.0;
    bool silent = false;                // print on printerName without the dialog
    int copies = 1;                     // 1..5, printed one job after another
    ReceiptFontSize fontSize = ReceiptFontSize::medium;

    friend bool operator==(const ReceiptPrinterSettings&, const ReceiptPrinterSettings&) = default;
};

// The roll's width in millimetres: the custom width clamped to 40..120 for a
// custom roll, else the preset.
qreal receiptWidthMm(const ReceiptPrinterSettings& settings);

// The settings from the six stored values (`stored(key)`: invalid when the
// key is absent): an absent or out-of-range index gives the default, the
// copies are clamped to 1..5, the custom width is kept as stored (a width
// that is not a finite number is not).
ReceiptPrinterSettings receiptSettingsFromStored(const std::function<QVariant(const QString& key)>& stored);

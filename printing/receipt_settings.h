#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QMarginsF>
#include <QString>

class SettingsStore;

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

// A receipt's page, in points: the roll's width, a height that grows with the
// content, and margins of 4 mm on a roll wider than 60 mm, else 2.5 mm.
struct ReceiptPageFormat {
    qreal widthPt = 0;
    QMarginsF marginsPt;

    static ReceiptPageFormat of(const ReceiptPrinterSettings& settings);
};

// Reads the six keys: an absent or out-of-range index gives the default, the
// copies are clamped to 1..5, the custom width is kept as stored. Throws
// std::runtime_error when the store cannot be read.
ReceiptPrinterSettings loadReceiptSettings(SettingsStore& store);
// Writes the six keys in order; false when a write failed.
bool saveReceiptSettings(SettingsStore& store, const ReceiptPrinterSettings& settings);

// The receipt printer settings for the whole process, loaded when created. A
// store that cannot be read leaves the defaults (logged once): printing then
// goes on with them instead of failing. Each change replaces the state and
// then writes the six keys from it (a failed write is logged, not shown).
class ReceiptPrinterSettingsNotifier : public StateNotifier<ReceiptPrinterSettings> {
    Q_OBJECT
public:
    explicit ReceiptPrinterSettingsNotifier(SettingsStore* store, QObject* parent = nullptr);

    // The load's outcome: empty when the stored settings were read, else why
    // the defaults are in use.
    const QString& loadError() const { return m_loadError; }

    // An empty name also turns silent printing off.
    void setPrinter(const QString& name);
    void setPaper(ReceiptPaper paper);
    void setFontSize(ReceiptFontSize size);
    void setSilent(bool silent);
    // Clamped to 1..5.
    void setCopies(int copies);
    // The typed text as a number (Persian digits too), clamped to 40..120; a
    // text that is not a number changes nothing.
    void setCustomWidth(const QString& text);

    void applyReceiptSettings(const ReceiptPrinterSettings& settings);

private:
    SettingsStore* m_store;
    QString m_loadError;
};

extern const Provider<ReceiptPrinterSettingsNotifier> receiptPrinterSettingsProvider;

#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "printing/receipt_settings_values.h"

#include <QMarginsF>

class SettingsStore;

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

/*
 * Loads the receipt printer settings from the store, holds them as notifier state and writes them
 * back after each change. A setter copies the current state, alters the copy and hands it to
 * applyReceiptSettings, which publishes it and then saves all six values. With no store, the
 * defaults apply and changes live only in memory.
 */
#include "printing/receipt_settings.h"

#include "core/state/app_container.h"
#include "core/util/decimal.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"
#include "printing/document_kit.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <stdexcept>

ReceiptPageFormat ReceiptPageFormat::of(const ReceiptPrinterSettings& settings)
{
    const qreal width = receiptWidthMm(settings);
    // Rolls above 60 mm get wider margins: 80 mm leaves 72 for content, 58 mm leaves 53.
    const qreal margin = Doc::mm(width > 60 ? 4.0 : 2.5);
    return {Doc::mm(width), QMarginsF(margin, margin, margin, margin)};
}

ReceiptPrinterSettings loadReceiptSettings(SettingsStore& store)
{
    const QString* keys[] = {&ReceiptSettingsKeys::printer, &ReceiptSettingsKeys::paper,
                             &ReceiptSettingsKeys::customWidth, &ReceiptSettingsKeys::silent,
                             &ReceiptSettingsKeys::copies, &ReceiptSettingsKeys::font};
    QHash<QString, QVariant> values;
    for (const QString* key : keys) {
        const SettingsStore::Read read = store.read(*key);
        // A failed read is not the same as a missing value: it aborts the load, while a missing
        // key is merely left out and reaches receiptSettingsFromStored as an invalid QVariant.
        if (!read.ok)
            throw std::runtime_error("the receipt printer settings could not be read");
        if (read.present())
            values.insert(*key, read.value);
    }
    return receiptSettingsFromStored([&values](const QString& key) { return values.value(key); });
}

bool saveReceiptSettings(SettingsStore& store, const ReceiptPrinterSettings& settings)
{
    bool ok = store.write(ReceiptSettingsKeys::printer, settings.printerName);
    // write() stands left of && so that it runs even after an earlier failure; with ok first, one
    // failed key would skip the rest.
    ok = store.write(ReceiptSettingsKeys::paper, int(settings.paper)) && ok;
    ok = store.write(ReceiptSettingsKeys::customWidth, double(settings.customWidthMm)) && ok;
    ok = store.write(ReceiptSettingsKeys::silent, settings.silent) && ok;
    ok = store.write(ReceiptSettingsKeys::copies, settings.copies) && ok;
    ok = store.write(ReceiptSettingsKeys::font, int(settings.fontSize)) && ok;
    return ok;
}

ReceiptPrinterSettingsNotifier::ReceiptPrinterSettingsNotifier(SettingsStore* store, QObject* parent)
    : StateNotifier(ReceiptPrinterSettings{}, parent), m_store(store)
{
    try {
        // A null store ends in the same handler as a failed read. setState runs only after a
        // complete load, so a half-read set never replaces the defaults.
        if (!m_store)
            throw std::runtime_error("no settings store");
        setState(loadReceiptSettings(*m_store));
    } catch (const std::exception& error) {
        // Printing goes on with the defaults rather than failing for the rest of the run.
        m_loadError = QString::fromUtf8(error.what());
        qWarning().noquote() << "[ReceiptPrinterSettings] using the defaults:" << m_loadError;
    }
}

void ReceiptPrinterSettingsNotifier::applyReceiptSettings(const ReceiptPrinterSettings& settings)
{
    // The state changes first, so after a failed save the new settings still apply for this run.
    setState(settings);
    if (!m_store || !saveReceiptSettings(*m_store, state()))
        qWarning().noquote() << "[ReceiptPrinterSettings] the settings could not be stored";
}

void ReceiptPrinterSettingsNotifier::setPrinter(const QString& name)
{
    ReceiptPrinterSettings next = state();
    next.printerName = name;
    // Silent printing looks the printer up by name, so clearing the name switches it off; picking
    // a printer later does not switch it back on.
    if (name.isEmpty())
        next.silent = false;
    applyReceiptSettings(next);
}

void ReceiptPrinterSettingsNotifier::setPaper(ReceiptPaper paper)
{
    ReceiptPrinterSettings next = state();
    next.paper = paper;
    applyReceiptSettings(next);
}

void ReceiptPrinterSettingsNotifier::setFontSize(ReceiptFontSize size)
{
    ReceiptPrinterSettings next = state();
    next.fontSize = size;
    applyReceiptSettings(next);
}

void ReceiptPrinterSettingsNotifier::setSilent(bool silent)
{
    ReceiptPrinterSettings next = state();
    next.silent = silent;
    applyReceiptSettings(next);
}

void ReceiptPrinterSettingsNotifier::setCopies(int copies)
{
    ReceiptPrinterSettings next = state();
    next.copies = std::clamp(copies, kMinReceiptCopies, kMaxReceiptCopies);
    applyReceiptSettings(next);
}

void ReceiptPrinterSettingsNotifier::setCustomWidth(const QString& text)
{
    // Text that is not a number keeps the old width, with nothing published or saved; a number out
    // of range is pulled to the nearest limit.
    const std::optional<Decimal> value = Decimal::fromString(text.trimmed());
    if (!value)
        return;
    ReceiptPrinterSettings next = state();
    next.customWidthMm = std::clamp(value->toDouble(), kMinReceiptWidthMm, kMaxReceiptWidthMm);
    applyReceiptSettings(next);
}

const Provider<ReceiptPrinterSettingsNotifier> receiptPrinterSettingsProvider{[](AppContainer& c) {
    // The store pointer may be null here; the constructor then keeps the defaults.
    return makeShared<ReceiptPrinterSettingsNotifier>(
        c.plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
}};

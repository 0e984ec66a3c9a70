#include "printing/receipt_settings.h"

#include "core/state/app_container.h"
#include "core/util/decimal.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"
#include "printing/document_kit.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <stdexcept>

QString receiptPaperLabel(ReceiptPaper paper)
{
    switch (paper) {
    case ReceiptPaper::mm80: return QStringLiteral("۸۰ میلیمتر");
    case ReceiptPaper::mm58: return QStringLiteral("۵۸ میلیمتر");
    case ReceiptPaper::custom: return QStringLiteral("سایر");
    }
    return {};
}

qreal receiptPaperWidthMm(ReceiptPaper paper)
{
    switch (paper) {
    case ReceiptPaper::mm80: return 80.0;
    case ReceiptPaper::mm58: return 58.0;
    case ReceiptPaper::custom: return 72.0;
    }
    return 80.0;
}

QString receiptFontSizeLabel(ReceiptFontSize size)
{
    switch (size) {
    case ReceiptFontSize::small: return QStringLiteral("کوچک");
    case ReceiptFontSize::medium: return QStringLiteral("متوسط");
    case ReceiptFontSize::large: return QStringLiteral("بزرگ");
    }
    return {};
}

qreal receiptFontBasePt(ReceiptFontSize size)
{
    switch (size) {
    case ReceiptFontSize::small: return 8.0;
    case ReceiptFontSize::medium: return 9.5;
    case ReceiptFontSize::large: return 11.0;
    }
    return 9.5;
}

qreal receiptWidthMm(const ReceiptPrinterSettings& settings)
{
    if (settings.paper == ReceiptPaper::custom) {
        const qreal width = std::isfinite(settings.customWidthMm) ? settings.customWidthMm : 72.0;
        return std::clamp(width, kMinReceiptWidthMm, kMaxReceiptWidthMm);
    }
    return receiptPaperWidthMm(settings.paper);
}

ReceiptPageFormat ReceiptPageFormat::of(const ReceiptPrinterSettings& settings)
{
    const qreal width = receiptWidthMm(settings);
    const qreal margin = Doc::mm(width > 60 ? 4.0 : 2.5);
    return {Doc::mm(width), QMarginsF(margin, margin, margin, margin)};
}

namespace {

template <typename E>
E enumByStoredIndex(const SettingsStore::Read& read, E fallback)
{
    if (!read.present())
        return fallback;
    bool ok = false;
    const int index = read.value.toInt(&ok);
    return ok && index >= 0 && index < 3 ? E(index) : fallback;
}

} // namespace

ReceiptPrinterSettings loadReceiptSettings(SettingsStore& store)
{
    const QString* keys[] = {&ReceiptSettingsKeys::printer, &ReceiptSettingsKeys::paper,
                             &ReceiptSettingsKeys::customWidth, &ReceiptSettingsKeys::silent,
                             &ReceiptSettingsKeys::copies, &ReceiptSettingsKeys::font};
    SettingsStore::Read reads[6];
    for (int i = 0; i < 6; ++i) {
        reads[i] = store.read(*keys[i]);
        if (!reads[i].ok)
            throw std::runtime_error("the receipt printer settings could not be read");
    }
    ReceiptPrinterSettings settings;
    if (reads[0].present())
        settings.printerName = reads[0].value.toString();
    settings.paper = enumByStoredIndex(reads[1], ReceiptPaper::mm80);
    if (reads[2].present()) {
        bool ok = false;
        const double width = reads[2].value.toDouble(&ok);
        if (ok && std::isfinite(width))
            settings.customWidthMm = width;
    }
    if (reads[3].present())
        settings.silent = reads[3].value.toBool();
    if (reads[4].present()) {
        bool ok = false;
        const int copies = reads[4].value.toInt(&ok);
        if (ok)
            settings.copies = std::clamp(copies, kMinReceiptCopies, kMaxReceiptCopies);
    }
    settings.fontSize = enumByStoredIndex(reads[5], ReceiptFontSize::medium);
    return settings;
}

bool saveReceiptSettings(SettingsStore& store, const ReceiptPrinterSettings& settings)
{
    bool ok = store.write(ReceiptSettingsKeys::printer, settings.printerName);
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
    setState(settings);
    if (!m_store || !saveReceiptSettings(*m_store, state()))
        qWarning().noquote() << "[ReceiptPrinterSettings] the settings could not be stored";
}

void ReceiptPrinterSettingsNotifier::setPrinter(const QString& name)
{
    ReceiptPrinterSettings next = state();
    next.printerName = name;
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
    const std::optional<Decimal> value = Decimal::fromString(text.trimmed());
    if (!value)
        return;
    ReceiptPrinterSettings next = state();
    next.customWidthMm = std::clamp(value->toDouble(), kMinReceiptWidthMm, kMaxReceiptWidthMm);
    applyReceiptSettings(next);
}

const Provider<ReceiptPrinterSettingsNotifier> receiptPrinterSettingsProvider{[](AppContainer& c) {
    return makeShared<ReceiptPrinterSettingsNotifier>(
        c.plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
}};

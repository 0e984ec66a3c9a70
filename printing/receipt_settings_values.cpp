/*
 * Maps the receipt printer's enums to labels, millimetres and points, and turns stored values into
 * a settings struct. receiptSettingsFromStored starts from the struct's defaults, and a value that
 * is absent or does not convert leaves its own setting at the default without touching the others.
 * The custom width is not clamped there; receiptWidthMm limits it when it is used.
 */
#include "printing/receipt_settings_values.h"

#include <algorithm>
#include <cmath>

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
    // The finite check must come before the clamp, because std::clamp passes NaN through. A custom
    // width of 30 gives 40 and 200 gives 120, while infinity gives 72 and not 120.
    if (settings.paper == ReceiptPaper::custom) {
        const qreal width = std::isfinite(settings.customWidthMm) ? settings.customWidthMm : 72.0;
        return std::clamp(width, kMinReceiptWidthMm, kMaxReceiptWidthMm);
    }
    return receiptPaperWidthMm(settings.paper);
}

namespace {

// The bound 3 is the number of enumerators in both ReceiptPaper and ReceiptFontSize; an enum of
// another size needs another bound. Index 2 gives the third enumerator, while 3 and -1 give the
// fallback.
template <typename E>
E enumByStoredIndex(const QVariant& value, E fallback)
{
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const int index = value.toInt(&ok);
    return ok && index >= 0 && index < 3 ? E(index) : fallback;
}

} // namespace

ReceiptPrinterSettings receiptSettingsFromStored(const std::function<QVariant(const QString& key)>& stored)
{
    ReceiptPrinterSettings settings;
    if (const QVariant printer = stored(ReceiptSettingsKeys::printer); printer.isValid())
        settings.printerName = printer.toString();
    settings.paper = enumByStoredIndex(stored(ReceiptSettingsKeys::paper), ReceiptPaper::mm80);
    if (const QVariant width = stored(ReceiptSettingsKeys::customWidth); width.isValid()) {
        bool ok = false;
        const double mm = width.toDouble(&ok);
        if (ok && std::isfinite(mm))
            settings.customWidthMm = mm;
    }
    if (const QVariant silent = stored(ReceiptSettingsKeys::silent); silent.isValid())
        settings.silent = silent.toBool();
    if (const QVariant copies = stored(ReceiptSettingsKeys::copies); copies.isValid()) {
        // Text that is not an integer leaves the default of 1; a stored 0 becomes 1 and 9 becomes
        // 5.
        bool ok = false;
        const int count = copies.toInt(&ok);
        if (ok)
            settings.copies = std::clamp(count, kMinReceiptCopies, kMaxReceiptCopies);
    }
    settings.fontSize = enumByStoredIndex(stored(ReceiptSettingsKeys::font), ReceiptFontSize::medium);
    return settings;
}

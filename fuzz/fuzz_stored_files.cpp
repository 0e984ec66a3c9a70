// The files this computer keeps: the reminders file (any bytes; what reads
// must write back and read the same) and the receipt printer's settings
// (the input's lines "key=value" as the settings file gives them: texts, and
// text lists where a value holds commas).

#include "fuzz/fuzz_target.h"
#include "platform/desktop/notification_file.h"
#include "printing/receipt_settings_values.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

namespace {

void reminders(const QByteArray& bytes)
{
    const QList<ScheduledNotification> read = readNotificationFile(bytes);
    const QList<ScheduledNotification> again = readNotificationFile(notificationFileBytes(read));
    if (again.size() != read.size())
        throw std::logic_error("the reminders file does not read back what it wrote");
}

void receiptSettings(const QByteArray& bytes)
{
    QHash<QString, QVariant> stored;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString key = QString::fromUtf8(line.left(equals)).trimmed();
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        stored.insert(key, value.contains(QLatin1Char(',')) ? QVariant(value.split(QLatin1Char(','))) : QVariant(value));
    }
    const ReceiptPrinterSettings settings =
        receiptSettingsFromStored([&stored](const QString& key) { return stored.value(key); });
    const qreal width = receiptWidthMm(settings);
    if (!(width >= kMinReceiptWidthMm && width <= kMaxReceiptWidthMm))
        throw std::logic_error("the receipt width is out of its range");
    if (settings.copies < kMinReceiptCopies || settings.copies > kMaxReceiptCopies)
        throw std::logic_error("the receipt copies are out of their range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    reminders(bytes);
    receiptSettings(bytes);
    return 0;
}

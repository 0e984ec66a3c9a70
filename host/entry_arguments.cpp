/*
 * Arguments are decoded strictly and encoded again as UTF-8, one by one.
 */
#include "host/entry_arguments.h"

#include <QStringDecoder>

QByteArray toUtf8(const char* text)
{
    if (!text)
        return {};
    const QByteArray bytes(text);
    // Stateless makes a sequence cut off at the end count as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    if (decoder.hasError())
        return {};
    return decoded.toUtf8();
}

QList<QByteArray> collectEntryArguments(int argc, char** argv)
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << toUtf8(argv[i]);
    return arguments;
}

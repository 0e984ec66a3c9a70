#include "resources/cell_format.h"

#include "core/util/decimal.h"
#include "core/util/number_format.h"
#include "core/util/query_parameters.h"
#include "widgets/common/bidi_text.h"

#include <QRegularExpression>

namespace {

const QString kNoValue = QStringLiteral("—");

// The number a cell's text stands for: a whole number first, else a decimal
// ("12", "-3", "2.50", ".5", "1e6"), in ASCII digits as servers send them.
// None for any other text, and for a number beyond what an amount can hold.
std::optional<Decimal> readNumber(const QString& trimmed)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression plainDecimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    static const QRegularExpression exponent(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)[eE][+-]?[0-9]+$"));
    QString text = trimmed;
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    if (integer.match(trimmed).hasMatch() || plainDecimal.match(trimmed).hasMatch())
        return Decimal::fromString(text);
    if (exponent.match(trimmed).hasMatch()) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? Decimal::fromDouble(value) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString formatCellValue(const QVariant& value, ColumnType type)
{
    if (!value.isValid() || value.isNull())
        return kNoValue;
    const QString text = QueryParameters::valueText(value);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return kNoValue;
    if (type == ColumnType::currency || type == ColumnType::number) {
        if (const auto number = readNumber(trimmed))
            return keepTextDirection(type == ColumnType::currency ? formatToman(*number) : formatFaNumber(*number));
    }
    // A record's text that starts in Persian keeps reading from the right in
    // a left-to-right interface, Latin words and numbers inside it included.
    return keepTextDirection(shownServerText(text));
}

QColor gridActionColor(ActionTone tone, const std::optional<QColor>& color)
{
    if (color)
        return *color;
    switch (tone) {
    case ActionTone::danger:
        return QColor(0xE5, 0x39, 0x35); // red 600
    case ActionTone::edit:
        return QColor(0x1E, 0x88, 0xE5); // blue 600
    case ActionTone::send:
        return QColor(0x00, 0x89, 0x7B); // teal 600
    case ActionTone::neutral:
    case ActionTone::view:
    case ActionTone::pay:
    case ActionTone::back:
        break;
    }
    return QColor(0x61, 0x61, 0x61); // grey 700
}

QColor cardActionColor(ActionTone tone, const std::optional<QColor>& color)
{
    if (color)
        return *color;
    switch (tone) {
    case ActionTone::edit:
        return QColor(0xFF, 0x98, 0x00); // orange
    case ActionTone::danger:
        return QColor(0xF4, 0x43, 0x36); // red
    case ActionTone::view:
        return QColor(0x21, 0x96, 0xF3); // blue
    case ActionTone::pay:
        return QColor(0x4C, 0xAF, 0x50); // green
    case ActionTone::back:
        return QColor(0xFF, 0x57, 0x22); // deep orange
    case ActionTone::neutral:
    case ActionTone::send:
        break;
    }
    return QColor(0x60, 0x7D, 0x8B); // blue grey
}

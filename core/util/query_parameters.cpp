/*
 * Keeps request parameters as a list in insertion order and writes them as a URL query. The
 * constructor adds its entries through set, which keeps keys unique; the comparisons depend on
 * that. kindOf classifies each value, and its result steers the written text, the equality and the
 * hash together. operator== compares entries in order, while sameContent and contentHash ignore
 * order and must agree with each other, because ListQuery uses them for its own equality and hash.
 */
#include "core/util/query_parameters.h"

#include "core/util/decimal.h"

#include <QHashFunctions>
#include <QLocale>
#include <QUrl>

#include <cmath>

namespace {

// Values of different kinds are never equal: the number 1 and the text "1" are distinct although
// both are written as 1.
enum class ValueKind { Null, Flag, Number, Text, Other };

ValueKind kindOf(const QVariant& value)
{
    // Settled before the type is looked at, so a null variant counts as Null whatever type it
    // carries. It is written as an empty text after "key=".
    if (!value.isValid() || value.isNull())
        return ValueKind::Null;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return ValueKind::Flag;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Number;
    case QMetaType::QString:
        return ValueKind::Text;
    default:
        break;
    }
    // Decimal is not a built-in meta type and has no constant id to use as a case label, so it is
    // compared separately.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return ValueKind::Number;
    return ValueKind::Other;
}

QString numberText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toString();
    const int id = value.metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = value.toDouble();
        // Whole numbers as integers: 3.0 is written "3".
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // Values above the signed 64-bit maximum would turn negative through toLongLong. The smaller
    // unsigned types fit and can take the signed path below.
    if (id == QMetaType::ULongLong || id == QMetaType::ULong)
        return QString::number(value.toULongLong());
    return QString::number(value.toLongLong());
}

} // namespace

QueryParameters::QueryParameters(std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries)
        set(entry.first, entry.second);
}

void QueryParameters::set(const QString& key, const QVariant& value)
{
    // A key that is already there keeps its position and takes the new value; this is what lets a
    // filter override a parameter in place.
    for (Entry& entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({key, value});
}

bool QueryParameters::contains(const QString& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.first == key)
            return true;
    return false;
}

QVariant QueryParameters::value(const QString& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.first == key)
            return entry.second;
    // A missing key and a key holding a null value both give a null variant; contains tells them
    // apart.
    return {};
}

QStringList QueryParameters::keys() const
{
    QStringList list;
    list.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        list.append(entry.first);
    return list;
}

QString QueryParameters::toQueryString() const
{
    QString out;
    for (const Entry& entry : m_entries) {
        // Every entry writes at least "=", so the text is empty only before the first one.
        if (!out.isEmpty())
            out += QLatin1Char('&');
        out += entry.first;
        out += QLatin1Char('=');
        // The characters in the second argument stay unescaped, and a space becomes %20. The
        // encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing.
        out += QString::fromLatin1(QUrl::toPercentEncoding(valueText(entry.second), "!~*'()"));
    }
    return out;
}

QString QueryParameters::valueText(const QVariant& value)
{
    switch (kindOf(value)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Flag:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ValueKind::Number:
        return numberText(value);
    case ValueKind::Text:
        return value.toString();
    case ValueKind::Other:
        break;
    }
    return value.toString();
}

bool QueryParameters::sameValue(const QVariant& a, const QVariant& b)
{
    const ValueKind kind = kindOf(a);
    if (kind != kindOf(b))
        return false;
    switch (kind) {
    case ValueKind::Null:
        return true;
    case ValueKind::Flag:
    case ValueKind::Number:
    case ValueKind::Text:
        // Compared as written, so an int 20, a 64-bit 20 and a double 20.0 are equal: each sends
        // "20". NaN equals itself here too, which keeps a key holding it findable.
        return valueText(a) == valueText(b);
    case ValueKind::Other:
        break;
    }
    // The types must match as well, because valueHash mixes the type id in for this kind.
    return a.metaType() == b.metaType() && a == b;
}

// Hashes the same text that sameValue compares, so equal values get equal hashes. A change to how
// either treats a kind has to be made in both.
size_t QueryParameters::valueHash(const QVariant& value, size_t seed)
{
    const ValueKind kind = kindOf(value);
    if (kind == ValueKind::Other)
        return qHashMulti(seed, int(kind), value.metaType().id(), value.toString());
    return qHashMulti(seed, int(kind), valueText(value));
}

bool operator==(const QueryParameters& a, const QueryParameters& b)
{
    if (a.m_entries.size() != b.m_entries.size())
        return false;
    for (qsizetype i = 0; i < a.m_entries.size(); ++i) {
        if (a.m_entries[i].first != b.m_entries[i].first
            || !QueryParameters::sameValue(a.m_entries[i].second, b.m_entries[i].second))
            return false;
    }
    return true;
}

bool QueryParameters::sameContent(const QueryParameters& other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    // Keys are unique on both sides, so equal sizes and every key matched is enough.
    for (const Entry& entry : m_entries) {
        bool found = false;
        for (const Entry& theirs : other.m_entries) {
            if (theirs.first == entry.first) {
                // The key occurs once at most on the other side, so a differing value settles the
                // answer without looking further.
                if (!sameValue(entry.second, theirs.second))
                    return false;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

size_t QueryParameters::contentHash(size_t seed) const
{
    // A sum of the entries' hashes does not depend on their order.
    size_t sum = 0;
    // Each entry is hashed with a fixed seed, and the caller's seed enters once at the end. The
    // unsigned sum may wrap around, which still gives the same result in any order.
    for (const Entry& entry : m_entries)
        sum += qHashMulti(0, entry.first, valueHash(entry.second));
    return qHashMulti(seed, m_entries.size(), sum);
}

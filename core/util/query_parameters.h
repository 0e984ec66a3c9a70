#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// Query parameters of a request, in insertion order. Setting a key that is
// already present replaces its value in place; the entry keeps its position.
// Values are texts, numbers (int, qint64, double, Decimal) and flags.
class QueryParameters {
public:
    using Entry = std::pair<QString, QVariant>;

    QueryParameters() = default;
    QueryParameters(std::initializer_list<Entry> entries);

    void set(const QString& key, const QVariant& value);
    bool contains(const QString& key) const;
    // The value of `key`, or an invalid QVariant.
    QVariant value(const QString& key) const;
    QStringList keys() const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry>& entries() const { return m_entries; }
    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }

    // key=value pairs joined with "&", in order. Keys are written as they
    // stand; values in their text form (valueText), percent-encoded as UTF-8
    // with only letters, digits and - _ . ! ~ * ' ( ) left as they are (a
    // space becomes %20).
    QString toQueryString() const;

    // The text form of a value: numbers in decimal ("3", "2.5"), flags as
    // "true"/"false", texts as they are, a null value as "".
    static QString valueText(const QVariant& value);
    // Equality of two values by content: the same kind (null, flag, number,
    // text, other) and the same value; an int and a double of the same value
    // are equal, the text "3" and the number 3 are not.
    static bool sameValue(const QVariant& a, const QVariant& b);
    // A hash that agrees with sameValue.
    static size_t valueHash(const QVariant& value, size_t seed = 0);

    // Entries and their order are the same.
    friend bool operator==(const QueryParameters& a, const QueryParameters& b);
    // The same keys with equal values, in any order.
    bool sameContent(const QueryParameters& other) const;
    // A hash of the content that ignores the order of the entries.
    size_t contentHash(size_t seed = 0) const;

private:
    QList<Entry> m_entries;
};

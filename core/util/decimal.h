#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

class QJsonValue;

// How a result that has more decimals than it can keep is brought back to them.
enum class Rounding {
    HalfAwayFromZero, // 2.5 -> 3, -2.5 -> -3 (the everyday rule for money)
    HalfEven,         // 2.5 -> 2, 3.5 -> 4
    TowardZero,       // cut the extra digits
    AwayFromZero,     // any extra digit rounds up in magnitude
    Floor,            // toward minus infinity
    Ceiling,          // toward plus infinity
};

// An exact decimal amount or quantity with three decimals, held as a whole
// number of thousandths. Amounts entered by the user have at most 12 integer
// digits; the type holds sums far beyond that (up to 9,223,372,036,854,775.807).
// Arithmetic that would leave that range throws std::overflow_error, division
// by zero throws std::domain_error. Money is never computed in doubles: convert
// at the JSON boundary (fromJson/toJson) and at the text boundary (fromString).
class Decimal {
public:
    static constexpr int kScale = 3;                    // decimals kept
    static constexpr std::int64_t kUnit = 1000;         // thousandths per unit
    static constexpr int kMaxInputIntegerDigits = 12;   // longest whole part a user may type

    constexpr Decimal() = default;

    static constexpr Decimal fromMillis(std::int64_t thousandths)
    {
        Decimal d;
        d.m_millis = thousandths;
        return d;
    }
    // A whole number; throws std::overflow_error outside the range.
    static Decimal fromInteger(std::int64_t value);
    // A double rounded to three decimals through its shortest decimal text, so
    // 0.1 + 0.2 becomes 0.3 and 1.0005 becomes 1.001 (HalfAwayFromZero by default).
    // None for NaN, infinities and values outside the range.
    static std::optional<Decimal> fromDouble(double value, Rounding rounding = Rounding::HalfAwayFromZero);
    // Reads an amount as people and servers write it: ASCII, Persian or
    // Arabic-Indic digits; "," or "٬" grouping (ignored); ".", "٫" or "/" as
    // the decimal mark; an optional leading "-" or "−" (a left-to-right mark
    // before it is allowed); white space around it. More than three decimals are
    // rounded with `rounding`. None for anything else, an empty text included.
    static std::optional<Decimal> fromString(QStringView text, Rounding rounding = Rounding::HalfAwayFromZero);
    // A JSON number or a text that fromString reads; none for anything else.
    static std::optional<Decimal> fromJson(const QJsonValue& value);

    constexpr std::int64_t millis() const { return m_millis; }
    // A JSON number: exact for whole values, the nearest double otherwise
    // (which prints back as the same decimal text).
    QJsonValue toJson() const;
    // Only for display scales such as chart axes, never for further arithmetic.
    double toDouble() const;
    // ASCII, no grouping, minus "-", trailing zeros of the fraction dropped:
    // "1234.5", "-0.125", "0".
    QString toString() const;

    constexpr bool isZero() const { return m_millis == 0; }
    constexpr bool isNegative() const { return m_millis < 0; }
    constexpr bool isWhole() const { return m_millis % kUnit == 0; }
    // The whole part, toward zero: 12.9 -> 12, -12.9 -> -12.
    constexpr std::int64_t wholePart() const { return m_millis / kUnit; }
    // Number of digits of the whole part of the magnitude (0 has one).
    int integerDigits() const;

    Decimal operator+(Decimal other) const;
    Decimal operator-(Decimal other) const;
    Decimal operator-() const;
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }

    // this × factor, brought back to three decimals: a quantity by a unit factor,
    // a price by a quantity.
    Decimal multipliedBy(Decimal factor, Rounding rounding) const;
    // this × count (exact).
    Decimal multipliedBy(std::int64_t count) const;
    // this ÷ divisor, brought back to three decimals (a unit factor undone).
    Decimal dividedBy(Decimal divisor, Rounding rounding) const;
    // percent % of this: 15 percent of 200,000 is 30,000.
    Decimal percentOf(Decimal percent, Rounding rounding) const;
    // Kept to `decimals` decimals (0 to 3): whole toman with 0.
    Decimal rounded(int decimals, Rounding rounding) const;
    Decimal abs() const;

    friend constexpr bool operator==(Decimal a, Decimal b) = default;
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) = default;

    // Sum of a range of values (or of what `project` takes from each element).
    template <typename Range>
    static Decimal sum(const Range& values)
    {
        Decimal total;
        for (const auto& v : values)
            total += v;
        return total;
    }
    template <typename Range, typename Project>
    static Decimal sum(const Range& values, Project project)
    {
        Decimal total;
        for (const auto& v : values)
            total += project(v);
        return total;
    }

private:
    std::int64_t m_millis = 0;
};

size_t qHash(Decimal value, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(Decimal)

// Decimal::fromString over any text (as typed, or as a server sends it), with
// every rounding, and digit normalisation. What reads must print back to the
// same value, and arithmetic on it either works or throws its documented
// errors.

#include "core/util/decimal.h"
#include "core/util/digits.h"
#include "fuzz/fuzz_target.h"

#include <QJsonValue>

#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

constexpr Rounding kRoundings[] = {Rounding::HalfAwayFromZero, Rounding::HalfEven, Rounding::TowardZero,
                                   Rounding::AwayFromZero,     Rounding::Floor,    Rounding::Ceiling};

void arithmetic(Decimal a, Decimal b)
{
    const auto attempt = [](auto&& step) {
        try {
            step();
        } catch (const std::overflow_error&) {
        } catch (const std::domain_error&) {
        }
    };
    for (Rounding rounding : kRoundings) {
        attempt([&] { (void)(a + b); });
        attempt([&] { (void)(a - b); });
        attempt([&] { (void)(-a); });
        attempt([&] { (void)a.abs(); });
        attempt([&] { (void)a.multipliedBy(b, rounding); });
        attempt([&] { (void)a.dividedBy(b, rounding); });
        attempt([&] { (void)a.percentOf(b, rounding); });
        attempt([&] { (void)a.multipliedBy(b.wholePart()); });
        for (int decimals = 0; decimals <= 3; ++decimals)
            attempt([&] { (void)a.rounded(decimals, rounding); });
    }
    (void)a.integerDigits();
    (void)a.toDouble();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    const QString normalized = normalizeDigits(text);
    if (normalized.size() != text.size())
        __builtin_trap();
    for (QChar c : text)
        (void)digitValue(c.unicode());

    std::optional<Decimal> first;
    for (Rounding rounding : kRoundings) {
        const std::optional<Decimal> value = Decimal::fromString(text, rounding);
        if (!value)
            continue;
        // The printed form reads back as the same value.
        if (Decimal::fromString(value->toString()) != value)
            __builtin_trap();
        // Through JSON exactly while a double holds every thousandth: below
        // 2^42 its spacing is under half a thousandth (from 2^43 it is about
        // two; the bounds are compared as they are: the magnitude of the
        // smallest value has no int64 form).
        constexpr std::int64_t exact = (std::int64_t(1) << 42) * 1000;
        const std::int64_t millis = value->millis();
        if (millis > -exact && millis < exact && Decimal::fromJson(value->toJson()) != value)
            __builtin_trap();
        if (!first)
            first = value;
    }
    (void)Decimal::fromJson(QJsonValue(text));
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok) {
        (void)Decimal::fromDouble(number);
        (void)Decimal::fromJson(QJsonValue(number));
    }
    if (first) {
        arithmetic(*first, *first);
        arithmetic(*first, Decimal::fromMillis(7));
        arithmetic(Decimal::fromMillis(std::numeric_limits<std::int64_t>::max()), *first);
        arithmetic(Decimal::fromMillis(std::numeric_limits<std::int64_t>::min()), *first);
    }
    return 0;
}

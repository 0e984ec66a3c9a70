#include "core/util/lenient_int.h"

#include <QString>

#include <cmath>

namespace {

// Halves away from zero; 0 outside the range where the cast is defined.
qint64 roundedWhole(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::round(value);
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (rounded >= limit || rounded < -limit)
        return 0;
    return static_cast<qint64>(rounded);
}

} // namespace

qint64 toIntLenient(const QJsonValue& value)
{
    if (value.isDouble())
        return roundedWhole(value.toDouble());
    if (!value.isString())
        return 0;
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = text.toDouble(&ok);
    return ok ? roundedWhole(real) : 0;
}

#pragma once

#include "core/util/decimal.h"

#include <optional>

// Conversions between a unit and its group's smallest unit (gram, millilitre,
// piece). The server keeps prices and stock per smallest unit as JSON reals
// (a dozen at 100,000 is 8333.333333333334 a piece); the program shows them
// per another unit. Both conversions work on the number's exact decimal form
// and round once, to the three decimals of Decimal (half away from zero), so
// that 8333.333333333334 × 12 shows 100,000 and not 99,999.996. No double
// arithmetic is involved.

// A per-smallest-unit value (price) for a unit of `factor`: value × factor.
// None when the result leaves Decimal's range or the value is not finite.
std::optional<Decimal> perUnitValue(double perSmallestUnit, Decimal factor);

// An amount in smallest units (stock) in a unit of `factor`: amount ÷ factor.
// None for a factor of zero, a value that is not finite or a result beyond range.
std::optional<Decimal> amountInUnit(double smallestUnits, Decimal factor);

// The same quotient as the nearest double, without the rounding to three
// decimals: what a form sends back for a stock it does not let the user
// change, so that the server's product with the factor restores the stock it
// holds (7 pieces are 0.5833333333333334 dozen, not 0.583). None as above.
std::optional<double> preciseAmountInUnit(double smallestUnits, Decimal factor);

/*
 * Converts floating-point units to raw counts and raw counts to hundredths, rounding halves away
 * from zero in both.
 */
#include "common/Currency.h"

#include <cmath>

Currency Currency::fromDouble(double units) { return Currency(int64_t(std::llround(units * Scale))); }

int64_t Currency::toHundredths() const
{
    const int64_t step = Scale / 100;
    const int64_t half = step / 2;
    // Negatives are rounded as positives and negated again: 12350 gives 124 and -12350 gives -124.
    return m_raw >= 0 ? (m_raw + half) / step : -((-m_raw + half) / step);
}

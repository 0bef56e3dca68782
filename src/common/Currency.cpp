#include "common/Currency.h"

#include <string>

#include <stdexcept>

#include <cmath>

Currency Currency::fromDouble(double units)
{
    // A value the type cannot hold is an error, never a wrapped number.
    const double raw = units * Scale;
    if (!std::isfinite(raw) || std::fabs(raw) >= 9.2e18)
        throw std::out_of_range("The amount " + std::to_string(units) + " is too large to be held as money.");
    return Currency(int64_t(std::llround(raw)));
}

int64_t Currency::toHundredths() const
{
    const int64_t step = Scale / 100;
    const int64_t half = step / 2;
    // Negatives are rounded as positives and negated again: 12350 gives 124 and -12350 gives -124.
    return m_raw >= 0 ? (m_raw + half) / step : -((-m_raw + half) / step);
}

#pragma once

#include <QString>
#include <compare>
#include <cstdint>

// Money in memory: a signed count of ten-thousandths of the currency unit (1.00 == 10000).
// Stored in the database as floating-point currency units; converted only at that edge.
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { return Currency(raw); }
    // Throws std::out_of_range for a value the type cannot hold (or one that is not a number).
    static Currency fromDouble(double units);
    static constexpr Currency fromUnits(int64_t units) { return Currency(units * Scale); }

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Whole hundredths, rounded half away from zero (what a card terminal takes).
    int64_t toHundredths() const;

    constexpr Currency operator+(Currency o) const { return Currency(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return Currency(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return Currency(-m_raw); }
    constexpr Currency operator*(int64_t n) const { return Currency(m_raw * n); }
    Currency& operator+=(Currency o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Currency& operator-=(Currency o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(int64_t raw) : m_raw(raw) {}
    int64_t m_raw = 0;
};

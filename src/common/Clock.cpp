/*
 * Keeps an optional replacement clock in a function-local static, which now() calls afresh each
 * time, falling back to local system time when it is empty.
 */
#include "common/Clock.h"

namespace {
std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime Clock::now() { return source() ? source()() : QDateTime::currentDateTime(); }

void Clock::setSource(std::function<QDateTime()> fn) { source() = std::move(fn); }

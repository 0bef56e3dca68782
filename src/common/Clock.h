#pragma once

#include <QDateTime>
#include <functional>

// The one source of "now" for business rules, so tests can move time.
namespace Clock {
QDateTime now();
// Replaces the clock; an empty function restores the system clock.
void setSource(std::function<QDateTime()> source);
} // namespace Clock

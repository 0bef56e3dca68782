#pragma once

#include <QDateTime>

// Slows down guessing at the PIN pad: after three wrong PINs in a row every further one makes
// the pad wait, one second after the fourth, doubling with each, at most thirty. A right PIN
// ends the run. There is no lock-out: the right PIN always works once the wait is over.
class PinThrottle {
public:
    // The wait after `wrongInARow` wrong PINs in a row, in seconds.
    static int waitAfter(int wrongInARow);

    void refused(const QDateTime& now);
    void accepted();
    // Whole seconds still to wait at `now` (rounded up); 0 when a PIN may be tried.
    int secondsLeft(const QDateTime& now) const;

private:
    int m_wrongInARow = 0;
    QDateTime m_waitUntil;
};

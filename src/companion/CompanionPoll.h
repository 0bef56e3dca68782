#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace Companion {

// The companion's settings file: its own program name with the first "Service" removed (case
// matters) and ".dat" added, so "OrvantaService" reads the main program's "Orvanta.dat".
QString settingsFileName(const QString& programName);

// The lock a running companion holds in the message folder, so that a second one started at
// the same time gives way and only one strip shows.
QString lockFile();

// The companion's poll of the main program, ten times a second: ask where the main window is,
// and when no answer comes, first drop the strip and then end. Times are milliseconds of a
// steady clock, given by the caller.
class Poll {
public:
    enum class Action { Ask, Wait, HideStrip, End };

    static constexpr int kIntervalMs = 100;
    static constexpr int kHideAfterMs = 500;
    static constexpr int kEndAfterMs = 2000;

    // One tick of the timer: what to do now.
    Action tick(qint64 nowMs);
    // The main program answered (where it is, or who is logged on): the next tick asks again.
    void answered() { m_askedAt.reset(); }
    bool asking() const { return m_askedAt.has_value(); }

private:
    std::optional<qint64> m_askedAt; // when the unanswered question went out
};

} // namespace Companion

/*
 * Decides from the length of an unanswered question whether the companion asks, waits, drops its
 * strip or ends.
 */
#include "companion/CompanionPoll.h"

#include "platform/MessageBus.h"

QString Companion::lockFile() { return MessageBus::folder() + QStringLiteral("/OrvantaService.lock"); }

QString Companion::settingsFileName(const QString& programName)
{
    QString name = programName;
    const int service = name.indexOf(QLatin1String("Service"));
    if (service >= 0)
        name.remove(service, 7);
    return name + QStringLiteral(".dat");
}

Companion::Poll::Action Companion::Poll::tick(qint64 nowMs)
{
    if (!m_askedAt) {
        m_askedAt = nowMs;
        return Action::Ask;
    }
    const qint64 silentMs = nowMs - *m_askedAt;
    // The longer limit is tested first: 2500 ms of silence also exceeds the hide limit and would
    // otherwise never reach End.
    if (silentMs > kEndAfterMs)
        return Action::End;
    if (silentMs > kHideAfterMs)
        return Action::HideStrip;
    return Action::Wait;
}

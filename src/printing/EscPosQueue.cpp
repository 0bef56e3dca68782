/*
 * Keeps print jobs as numbered files and sends them oldest first. The folder is the whole state:
 * each call lists it afresh, so waiting jobs outlast the program. A job's file is removed after
 * the link has reported it sent, and the first failure ends the round with the later jobs
 * untouched.
 */
#include "printing/EscPosQueue.h"

#include "common/uLog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QStringList jobs(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.job")}, QDir::Files, QDir::Name);
}

} // namespace

void EscPosQueue::add(const QByteArray& job) const
{
    QDir().mkpath(m_folder);
    const QStringList waiting = jobs(m_folder);
    const int next = waiting.isEmpty() ? 1 : waiting.last().section(QLatin1Char('.'), 0, 0).toInt() + 1;
    // Eight digits with leading zeros make name order the same as number order: after 00000009.job
    // comes 00000010.job. An empty folder starts again at 1.
    QSaveFile file(m_folder + QStringLiteral("/%1.job").arg(next, 8, 10, QLatin1Char('0')));
    // The file gets its final name at commit, so send cannot pick up a half-written job.
    if (!file.open(QIODevice::WriteOnly) || file.write(job) != job.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("The print job could not be kept in %1: %2")
                                     .arg(m_folder, file.errorString())
                                     .toStdString());
}

std::optional<QString> EscPosQueue::send() const
{
    const QStringList waiting = jobs(m_folder);
    if (waiting.isEmpty())
        return std::nullopt;
    // Asked once before the round, and not at all when nothing waits.
    if (auto reason = m_link.notReady())
        return reason;
    for (const QString& name : waiting) {
        QFile job(m_folder + QLatin1Char('/') + name);
        if (!job.open(QIODevice::ReadOnly))
            return job.errorString();
        const QByteArray bytes = job.readAll();
        job.close();
        if (auto failed = m_link.send(bytes))
            return failed;
        // Taken by the printer: never sent again.
        if (!QFile::remove(job.fileName()))
            DebugOut(QStringLiteral("A printed job could not be removed: ") + job.fileName(), 0);
    }
    return std::nullopt;
}

int EscPosQueue::waiting() const { return int(jobs(m_folder).size()); }

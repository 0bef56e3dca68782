/*
 * Looks through the import folder at start, on each change to the folder and when a timer ends,
 * and signals once a file's last write is old enough.
 */
#include "exchange/ImportWatch.h"

#include "common/uUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <limits>

ImportWatch::ImportWatch(const QString& localDataFolder, int settleMs, QObject* parent)
    : QObject(parent), m_folder(existingEntry(localDataFolder, QStringLiteral("IMPORT"))), m_settleMs(settleMs)
{
    QDir().mkpath(m_folder);
    m_watcher.addPath(m_folder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ImportWatch::look);
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &ImportWatch::look);
    look();
}

void ImportWatch::look()
{
    const QDateTime now = QDateTime::currentDateTime();
    qint64 soonest = std::numeric_limits<qint64>::max(); // ms until the next file has settled
    bool settled = false;
    for (const QFileInfo& file : QDir(m_folder).entryInfoList({QStringLiteral("*.XML")}, QDir::Files))
        if (!file.isSymLink()) {
            // With a settle time of 2000 ms, a file written 500 ms ago has 1500 left.
            const qint64 left = now.msecsTo(file.lastModified().addMSecs(m_settleMs));
            if (left <= 0)
                settled = true;
            else
                soonest = std::min(soonest, left);
        }
    // The extra 50 ms makes the timer end after the settle time, not just before it.
    if (soonest != std::numeric_limits<qint64>::max())
        m_next.start(int(soonest) + 50);
    if (settled)
        Q_EMIT due();
}

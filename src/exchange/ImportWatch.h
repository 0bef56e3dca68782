#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Watches the import folder and says when an update check is due: as soon as a file dropped
// there has been still for the settle time, not at a screen's next timer. A file still being
// written is looked at again when its settle time is over.
class ImportWatch : public QObject {
    Q_OBJECT
public:
    ImportWatch(const QString& localDataFolder, int settleMs, QObject* parent = nullptr);

Q_SIGNALS:
    void due();

private:
    void look();

    QString m_folder;
    int m_settleMs;
    QFileSystemWatcher m_watcher;
    QTimer m_next;
};

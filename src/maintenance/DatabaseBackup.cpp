#include "maintenance/DatabaseBackup.h"

#include "common/Clock.h"
#include "common/uUtils.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUuid>
#include <algorithm>

namespace {

// The service's lines, with the time, appended to the backup log; the log is written from the
// thread that runs the work, so one line at a time.
void logLine(const QString& line)
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    QDir().mkpath(QFileInfo(DatabaseBackup::logFile()).path());
    QFile log(DatabaseBackup::logFile());
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write((Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + line + QLatin1Char('\n')).toUtf8());
}

DatabaseBackup::Progress logging(const DatabaseBackup::Progress& progress)
{
    return [progress](const QString& line) {
        logLine(line);
        if (progress)
            progress(line);
    };
}

[[noreturn]] void fail(const QString& message)
{
    logLine(QStringLiteral("FAILED: ") + message);
    throw DatabaseBackup::Failure(message.toStdString());
}

// Opens the restored copy as the program would and reads the site's own setup row, so a backup
// of some other database never takes the live file's place.
QString problemOpening(const QString& database, const FirebirdAdmin::Credentials& credentials)
{
    QString problem;
    const QString name = QStringLiteral("restore-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(database);
        db.setUserName(credentials.user);
        db.setPassword(credentials.password);
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("select count(*) from TB_SETUP")) || !query.next())
                problem = QStringLiteral("it is not an Orvanta database (%1)").arg(query.lastError().text());
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

} // namespace

QString DatabaseBackup::logFile() { return AppPaths::programFolder() + QStringLiteral("logs/Arkivo64.log"); }

void DatabaseBackup::backup(const QString& database, const QString& file, const FirebirdAdmin::Credentials& credentials,
                            const Progress& progress)
{
    const QString folder = QFileInfo(file).path();
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("The backup folder %1 cannot be made.").arg(folder));
    logLine(QStringLiteral("Backup of %1 to %2").arg(database, file));
    try {
        FirebirdAdmin::backupDatabase(database, file, credentials, logging(progress));
    } catch (const std::exception& error) {
        QFile::remove(file);
        const QStorageInfo storage(folder);
        const QString cause = QString::fromStdString(error.what());
        if (cause.contains(QLatin1String("free disk space exhausted"), Qt::CaseInsensitive) ||
            cause.contains(QLatin1String("No space left"), Qt::CaseInsensitive))
            fail(QStringLiteral("There is not enough free space for the backup in %1 (%2 MB free).\n%3")
                     .arg(folder, ftsDecimal(double(storage.bytesAvailable()) / 1048576.0, 2), cause));
        fail(QStringLiteral("The database could not be backed up: ") + cause);
    }
    logLine(QStringLiteral("Backup finished: %1 (%2 bytes)").arg(file).arg(QFileInfo(file).size()));
}

void DatabaseBackup::restore(const QString& file, const QString& localDatabase,
                             const FirebirdAdmin::Credentials& credentials, const Progress& progress)
{
    if (!QFileInfo(file).isFile())
        fail(QStringLiteral("The backup file %1 does not exist.").arg(file));
    // The aside copy gets a name of its own each time: the engine may still know the name of the
    // last one (it keeps a database it opened for a while after the last connection closed) and
    // would refuse to create a database under it again.
    const QFileInfo liveFile(localDatabase);
    const QString asidePrefix = liveFile.fileName() + QStringLiteral(".restoring-");
    for (const QString& leftover : liveFile.dir().entryList({asidePrefix + QLatin1Char('*')}, QDir::Files))
        QFile::remove(liveFile.dir().filePath(leftover)); // restores cut off before
    const QString aside =
        localDatabase + QStringLiteral(".restoring-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    const QString previous = localDatabase + QStringLiteral(".previous");
    logLine(QStringLiteral("Restore of %1 to %2").arg(file, localDatabase));
    try {
        FirebirdAdmin::restoreDatabase(file, aside, credentials, logging(progress));
    } catch (const std::exception& error) {
        QFile::remove(aside);
        fail(QStringLiteral("The backup %1 could not be restored: %2").arg(file, QString::fromStdString(error.what())));
    }
    const QString problem = problemOpening(aside, credentials);
    if (!problem.isEmpty()) {
        QFile::remove(aside);
        fail(QStringLiteral("The restored copy of %1 cannot be used: %2").arg(file, problem));
    }

    QFile::remove(previous);
    const bool hadLive = QFileInfo::exists(localDatabase);
    if (hadLive && !QFile::rename(localDatabase, previous)) {
        QFile::remove(aside);
        fail(QStringLiteral("The database %1 cannot be replaced; it was left as it was.").arg(localDatabase));
    }
    if (!QFile::rename(aside, localDatabase)) {
        if (hadLive)
            QFile::rename(previous, localDatabase);
        QFile::remove(aside);
        fail(QStringLiteral("The restored database cannot be put in place of %1; it was left as it was.")
                 .arg(localDatabase));
    }
    QFile::remove(previous);
    logLine(QStringLiteral("Restore finished: %1").arg(localDatabase));
}

QString DatabaseBackup::compressionReport(qint64 oldBytes, qint64 newBytes)
{
    const double oldMb = double(oldBytes) / 1048576.0;
    const double newMb = double(newBytes) / 1048576.0;
    const double rate = oldBytes > 0 ? 100.0 - double(newBytes) / double(oldBytes) * 100.0 : 0.0;
    return QStringLiteral("Old size: ") + ftsDecimal(oldMb, 2) + QStringLiteral("MB\r\n") +
           QStringLiteral("New size: ") + ftsDecimal(newMb, 2) + QStringLiteral("MB\r\n") +
           QStringLiteral("Compression Rate: ") + ftsDecimal(rate, 2) + QStringLiteral("%");
}

QList<DatabaseBackup::BackupFile> DatabaseBackup::backupsOf(const QString& localDatabase)
{
    QList<BackupFile> found;
    const QString dir = QFileInfo(localDatabase).path();
    for (const QString& folder : {QStringLiteral("/Backups"), QStringLiteral("/Backup")}) {
        QDirIterator files(dir + folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo info(files.next());
            found << BackupFile{info.absoluteFilePath(), info.lastModified(), info.size()};
        }
    }
    std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
        return a.taken != b.taken ? a.taken > b.taken : a.path > b.path;
    });
    return found;
}

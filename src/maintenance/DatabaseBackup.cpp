#include "maintenance/DatabaseBackup.h"

#include "common/Clock.h"
#include "common/FailurePoint.h"
#include "common/uUtils.h"
#include "data/SiteDatabases.h"
#include "data/u_const.h"
#include "platform/AppPaths.h"
#include "platform/FileModes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStorageInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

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

// The engine's lines as they come, each a moment at which work under way can be cut off.
DatabaseBackup::Progress logging(const DatabaseBackup::Progress& progress, const char* failurePoint)
{
    return [progress, failurePoint](const QString& line) {
        FailurePoint::reach(failurePoint);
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

// Reads the restored copy with its database triggers switched off: it must hold the site's own
// setup row (a backup of some other database never takes the live file's place), its whole
// definition must be the one the shipped scripts give at its schema version (no trigger that
// plants an operator, no trigger switched off, no check that refuses every payment, no right
// granted to everyone), and it may hold no engineer or display operator but the site's
// built-in ones. Empty when the copy may be used, else what is wrong, named.
QString problemOpening(const QString& database, const FirebirdAdmin::Credentials& credentials,
                       std::future<QMap<int, SiteDatabases::Definition>>& shipped)
{
    int version = 0;
    try {
        version = FirebirdAdmin::queryTexts(database, credentials,
                                            QStringLiteral("select cast(DB_VERSION as varchar(12)) from TB_SETUP"
                                                           " where SETUP_ID = 1"))
                      .value(0, QStringLiteral("-1"))
                      .toInt();
    } catch (const std::exception& error) {
        return QStringLiteral("it is not an Orvanta database (%1)").arg(QString::fromStdString(error.what()));
    }
    try {
        const QMap<int, SiteDatabases::Definition> definitions = shipped.get();
        if (!definitions.contains(version))
            return QStringLiteral("its schema version %1 is none this program knows").arg(version);
        SiteDatabases::Definition expected = definitions.value(version);
        QStringList differences;
        for (const QString& line : FirebirdAdmin::queryTexts(database, credentials, SiteDatabases::definitionListing()))
            if (--expected[line] < 0)
                differences << QStringLiteral("it has ") + line;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (it.value() > 0)
                differences << QStringLiteral("it lacks ") + it.key();
        if (!differences.isEmpty())
            return QStringLiteral("its definition is not Orvanta's at schema version %1: ").arg(version) +
                   differences.join(QStringLiteral("; "));
        // The built-in engineer and display operators, by their identity, are the only ones of
        // their types.
        const QStringList strangers = FirebirdAdmin::queryTexts(
            database, credentials,
            QStringLiteral("select 'operator ' || OPTAG || ' ' || coalesce(trim(OPNAME), '') || ' of type ' || OP_TYPE"
                           " from TB_OPERATORS where OP_TYPE in (%1, %2) and not"
                           " ((OP_TYPE = %1 and OPTAG = 1 and OPNAME = 'Engineer') or"
                           " (OP_TYPE = %2 and OPTAG = -1 and OPNAME = 'DISPLAY'))"
                           " union all select 'a second built-in operator of type ' || OP_TYPE from TB_OPERATORS"
                           " where OP_TYPE in (%1, %2) group by OP_TYPE having count(*) > 1")
                .arg(int(ltEngineer))
                .arg(int(ltPrepScreen)));
        if (!strangers.isEmpty())
            return QStringLiteral("it holds engineer or display operators that are not the site's own: ") +
                   strangers.join(QStringLiteral("; "));
    } catch (const std::exception& error) {
        return QStringLiteral("its definition cannot be checked (%1)").arg(QString::fromStdString(error.what()));
    }
    return {};
}

// A backup being written is named <file>.part-<process id>.
constexpr const char* kPartTag = ".part-";

// Backups that a process cut off while writing left in `folder`; those of a backup still being
// written by a running process stay.
void removeCutOffBackups(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QLatin1Char('*') + QLatin1String(kPartTag) + QLatin1Char('*')}, QDir::Files)) {
        bool ok = false;
        const pid_t writer =
            pid_t(name.mid(name.lastIndexOf(QLatin1String(kPartTag)) + int(qstrlen(kPartTag))).toInt(&ok));
        if (ok && writer > 0 && (::kill(writer, 0) == 0 || errno == EPERM))
            continue;
        logLine(QStringLiteral("Removing a backup that was cut off: ") + dir.filePath(name));
        QFile::remove(dir.filePath(name));
    }
}

} // namespace

QString DatabaseBackup::logFile() { return AppPaths::programFolder() + QStringLiteral("logs/Arkivo64.log"); }

namespace {

// A database on a server is backed up by the server, which sends the backup here: this program
// writes the file, so the server needs no folder of this till's, nor this till one of the server's.
void receiveBackup(const QString& database, const QString& part, const FirebirdAdmin::Credentials& credentials,
                   const DatabaseBackup::Progress& progress, const QString& skipDataOf)
{
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error(QStringLiteral("%1 cannot be written: %2").arg(part, out.errorString()).toStdString());
    qint64 received = 0;
    qint64 reported = 0;
    FirebirdAdmin::streamBackup(
        database, credentials,
        [&](const char* data, int length) {
            if (out.write(data, length) != length)
                throw std::runtime_error(
                    QStringLiteral("%1 cannot be written: %2").arg(part, out.errorString()).toStdString());
            received += length;
            if (received - reported >= 1048576) {
                reported = received;
                progress(QStringLiteral("%1 MB received from the server").arg(received / 1048576));
            }
        },
        skipDataOf);
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw std::runtime_error(QStringLiteral("%1 cannot be written: %2").arg(part, out.errorString()).toStdString());
    progress(QStringLiteral("Backup received from the server: %1 bytes").arg(received));
}

void writeBackup(const QString& database, const QString& file, const FirebirdAdmin::Credentials& credentials,
                 const DatabaseBackup::Progress& progress, const QString& skipDataOf)
{
    const QString folder = QFileInfo(file).path();
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("The backup folder %1 cannot be made.").arg(folder));
    removeCutOffBackups(folder);
    // The engine writes under a name of this process's own; the backup appears under its name
    // only once the engine has finished it, so a cut-off backup is never taken for one.
    const QString part = file + QLatin1String(kPartTag) + QString::number(::getpid());
    logLine(QStringLiteral("Backup of %1 to %2").arg(database, file));
    try {
        if (FirebirdAdmin::splitDatabaseName(database).host.isEmpty())
            FirebirdAdmin::backupDatabase(database, part, credentials, logging(progress, "backup-writing"), skipDataOf);
        else
            receiveBackup(database, part, credentials, logging(progress, "backup-writing"), skipDataOf);
    } catch (const std::exception& error) {
        QFile::remove(part);
        const QStorageInfo storage(folder);
        const QString cause = QString::fromStdString(error.what());
        if (cause.contains(QLatin1String("free disk space exhausted"), Qt::CaseInsensitive) ||
            cause.contains(QLatin1String("No space left"), Qt::CaseInsensitive))
            fail(QStringLiteral("There is not enough free space for the backup in %1 (%2 MB free).\n%3")
                     .arg(folder, ftsDecimal(double(storage.bytesAvailable()) / 1048576.0, 2), cause));
        fail(QStringLiteral("The database could not be backed up: ") + cause);
    }
    // A backup holds everything the database does: for the site's user and group alone, however
    // the engine or the umask of whoever started the program would have it.
    if (::chmod(QFile::encodeName(part).constData(), 0640) != 0 ||
        ::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0) {
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        fail(QStringLiteral("The finished backup cannot be given its name %1: %2").arg(file, cause));
    }
    logLine(QStringLiteral("Backup finished: %1 (%2 bytes)").arg(file).arg(QFileInfo(file).size()));
}

} // namespace

void DatabaseBackup::backup(const QString& database, const QString& file, const FirebirdAdmin::Credentials& credentials,
                            const Progress& progress)
{
    writeBackup(database, file, credentials, progress, QString());
}

void DatabaseBackup::reviewCopy(const QString& database, const QString& file,
                                const FirebirdAdmin::Credentials& credentials, const Progress& progress)
{
    writeBackup(database, file, credentials, progress, QStringLiteral("TB_OPERATORS"));
}

void DatabaseBackup::restore(const QString& file, const QString& localDatabase,
                             const FirebirdAdmin::Credentials& credentials, const Progress& progress)
{
    if (!QFileInfo(file).isFile())
        fail(QStringLiteral("The backup file %1 does not exist.").arg(file));
    const QString previous = localDatabase + QStringLiteral(".previous");
    if (QFileInfo::exists(previous)) {
        // A link to the live file made by a restore cut off before its swap holds nothing of its
        // own; any other kept copy may be the last of some data and is not ours to delete.
        if (!SiteDatabases::sameFile(previous, localDatabase))
            fail(QStringLiteral("A kept copy of the database, %1, lies beside it (left by a restore that was cut off). "
                                "Move it away or delete it, then restore again.")
                     .arg(previous));
        QFile::remove(previous);
    }
    SiteDatabases::removeCutOffRestores(localDatabase);
    // The aside copy gets a name of its own each time: the engine may still know the name of the
    // last one (it keeps a database it opened for a while after the last connection closed) and
    // would refuse to create a database under it again.
    const QString aside =
        localDatabase + QStringLiteral(".restoring-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    logLine(QStringLiteral("Restore of %1 to %2").arg(file, localDatabase));
    // The definition the copy is checked against is built beside the engine's restore.
    std::future<QMap<int, SiteDatabases::Definition>> shipped =
        std::async(std::launch::async, [credentials] { return SiteDatabases::shippedDefinitions(credentials); });
    try {
        FirebirdAdmin::restoreDatabase(file, aside, credentials, logging(progress, "restore-writing"));
    } catch (const std::exception& error) {
        QFile::remove(aside);
        fail(QStringLiteral("The backup %1 could not be restored: %2").arg(file, QString::fromStdString(error.what())));
    }
    const QString problem = problemOpening(aside, credentials, shipped);
    if (!problem.isEmpty()) {
        QFile::remove(aside);
        fail(QStringLiteral("The restored copy of %1 cannot be used: %2").arg(file, problem));
    }
    FailurePoint::reach("restore-checked");
    FileModes::keepPrivate(aside);

    // One rename puts the copy in the live file's place: at every moment the site has either its
    // old database or the restored one under the live name. The old one stays reachable by a
    // link until the new one is in place.
    const bool hadLive = QFileInfo::exists(localDatabase);
    if (hadLive && ::link(QFile::encodeName(localDatabase).constData(), QFile::encodeName(previous).constData()) != 0) {
        QFile::remove(aside);
        fail(QStringLiteral("The database %1 cannot be kept while it is replaced (%2); it was left as it was.")
                 .arg(localDatabase, QString::fromLocal8Bit(std::strerror(errno))));
    }
    FailurePoint::reach("restore-linked");
    if (::rename(QFile::encodeName(aside).constData(), QFile::encodeName(localDatabase).constData()) != 0) {
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(previous);
        QFile::remove(aside);
        fail(QStringLiteral("The restored database cannot be put in place of %1 (%2); it was left as it was.")
                 .arg(localDatabase, cause));
    }
    FailurePoint::reach("restore-swapped");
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
            if (info.fileName().contains(QLatin1String(kPartTag)))
                continue; // still being written, or cut off
            found << BackupFile{info.absoluteFilePath(), info.lastModified(), info.size()};
        }
    }
    std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
        return a.taken != b.taken ? a.taken > b.taken : a.path > b.path;
    });
    return found;
}

QString DatabaseBackup::serverRestoreRefusal(const QString& mainDatabase)
{
    const QString host = FirebirdAdmin::splitDatabaseName(mainDatabase).host;
    if (host.isEmpty())
        return {};
    return QStringLiteral("This till works on the database %1 on the server %2: a restore from this till would "
                          "not change it. Restore the backup on the server itself, with every till closed. Nothing "
                          "was changed.")
        .arg(mainDatabase, host);
}

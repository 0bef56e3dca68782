/*
 * Compares the version stored in the main database with the scripts in the admin database and runs
 * the newer ones against the main database, one after another. load() must come first: it sets the
 * version from which apply() selects scripts and the total on which its percentages are based. For
 * a backup, backupFileName() gives the path whose folder makeBackupFolder() prepares. apply()
 * moves the version forward as each script commits, so after an error the object still agrees with
 * the database.
 */
#include "data/SchemaUpdater.h"

#include "common/Clock.h"
#include "common/uLog.h"
#include "data/Sql.h"
#include "data/SqlScript.h"
#include "platform/FirebirdAdmin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

SchemaUpdater::SchemaUpdater(QSqlDatabase mainDb, QSqlDatabase adminDb)
    : m_main(std::move(mainDb)), m_admin(std::move(adminDb))
{}

void SchemaUpdater::load()
{
    SqlCursor setup(Sql::exec(m_main, QStringLiteral("select * from TB_SETUP")));
    m_currentVersion = setup.next() ? setup.value(QStringLiteral("DB_VERSION")).toInt() : 0;
    // max() over no rows gives NULL, which reads as 0, so upToDate() holds when nothing is newer.
    m_maxNewVersion =
        Sql::scalar(m_admin, QStringLiteral("select max(DB_VERSION) from TB_SQLUPDATES where DB_VERSION > :VERSION"),
                    {{"VERSION", m_currentVersion}})
            .toInt();
    m_announced = m_maxNewVersion - m_currentVersion;
}

QString SchemaUpdater::statusText() const
{
    return QStringLiteral("Status: %1 Update(s) required (#%2 to #%3)")
        .arg(pendingCount())
        .arg(m_currentVersion + 1)
        .arg(m_maxNewVersion);
}

QString SchemaUpdater::backupFileName() const
{
    const QString path = FirebirdAdmin::splitDatabaseName(m_main.databaseName()).path;
    // Read once, so the month folder and the file name agree even when midnight passes in between.
    const QDateTime now = Clock::now();
    return QFileInfo(path).path() + QStringLiteral("/Backup/") + now.toString(QStringLiteral("yyMM")) +
           QLatin1Char('/') + now.toString(QStringLiteral("dd_HHmmss")) + QStringLiteral(".gbk");
}

bool SchemaUpdater::makeBackupFolder(const QString& backupFile) const
{
    const FirebirdAdmin::DatabaseLocation location = FirebirdAdmin::splitDatabaseName(m_main.databaseName());
    // A server may be named with its port ("localhost/3051").
    const QString host = location.host.section(QLatin1Char('/'), 0, 0).toLower();
    const bool thisMachine = host.isEmpty() || host == QLatin1String("localhost") ||
                             host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1") ||
                             host == QSysInfo::machineHostName().toLower();
    if (!thisMachine)
        return false;
    const QString folder = QFileInfo(backupFile).path();
    if (QFileInfo::exists(folder))
        return true;
    if (!QDir().mkpath(folder))
        return false;
    if (location.host.isEmpty())
        return true;
    // Each new level below the database's folder takes that folder's owner and rights.
    struct stat databaseFolder {};
    const QString base = QFileInfo(location.path).path();
    if (::stat(QFile::encodeName(base).constData(), &databaseFolder) != 0)
        return false;
    // Works upwards from the deepest folder and stops at the database's own: with /srv/db and
    // /srv/db/Backup/2403 it handles 2403, then Backup. The owner is set before the mode because
    // chown may clear set-id bits, which chmod then puts back.
    for (QString level = folder; level.length() > base.length(); level = QFileInfo(level).path()) {
        const QByteArray name = QFile::encodeName(level);
        if (::chown(name.constData(), databaseFolder.st_uid, databaseFolder.st_gid) != 0 ||
            ::chmod(name.constData(), databaseFolder.st_mode & 07777) != 0)
            return false;
    }
    return true;
}

void SchemaUpdater::apply(const std::function<void(const Progress&)>& onProgress)
{
    SqlCursor scripts(Sql::exec(m_admin,
                                QStringLiteral("select * from TB_SQLUPDATES where DB_VERSION > :VERSION and "
                                               "PRIORITY >= 0 order by DB_VERSION"),
                                {{"VERSION", m_currentVersion}}));
    int count = 0;
    QString failedStatement;
    try {
        while (scripts.next()) {
            const int version = scripts.value(QStringLiteral("DB_VERSION")).toInt();
            if (version <= 0)
                break;
            ++count;
            // m_announced was fixed by load(), so the base does not shrink as m_currentVersion
            // rises: going from 11 to 14, the first script reports 1 * 100 / 3 = 33.
            if (onProgress)
                onProgress({m_announced > 0 ? count * 100 / m_announced : 100,
                            QStringLiteral("Processing #") + QString::number(version)});
            std::optional<Transaction> transaction(std::in_place, m_main);
            for (const ScriptStatement& statement : splitScript(scripts.value(QStringLiteral("SQL_MEMO")).toString())) {
                DebugOut(QStringLiteral("sql update: ") + statement.sql, 1);
                failedStatement = statement.sql;
                Sql::execDirect(m_main, statement.sql);
                // The commit also takes in the script's earlier statements, so a later failure
                // rolls back only what follows it. emplace() ends the old transaction object
                // before a new one starts on the same connection.
                if (statement.immediate) {
                    transaction->commit();
                    transaction.emplace(m_main);
                }
            }
            // Cleared so that a failure of the version update is not logged with the script's last
            // statement.
            failedStatement.clear();
            Sql::exec(m_main, QStringLiteral("update TB_SETUP set DB_VERSION = :VER"), {{"VER", version}});
            transaction->commit();
            m_currentVersion = version;
        }
    } catch (const DbError& error) {
        DebugOut(QStringLiteral("Error during DB update: ") + error.message(), 0);
        DebugOut(failedStatement, 0);
        throw;
    }
}

#include "maintenance/SchemaUpdateRun.h"

#include "common/Clock.h"
#include "common/uLog.h"
#include "data/SiteDatabases.h"
#include "data/dm_main.h"

#include <QFileInfo>

QString SchemaUpdateRun::backupFile(const SiteSettings& settings, const QDateTime& now)
{
    return QFileInfo(settings.localMainDatabase()).path() + QStringLiteral("/Backup/") +
           now.toString(QStringLiteral("yyMM")) + QLatin1Char('/') + now.toString(QStringLiteral("dd_HHmmss")) +
           QStringLiteral(".gbk");
}

QString SchemaUpdateRun::Outcome::report() const
{
    const QString backup = backupFile.isEmpty() ? QStringLiteral("no backup made")
                                                : QStringLiteral("backup: ") + backupFile;
    if (updated)
        return QStringLiteral("Updated the database from schema #%1 to #%2 (%3).").arg(fromVersion).arg(version).arg(backup);
    return QStringLiteral("The database was not updated to schema #%1 (%2); it stays at schema #%3 (%4).")
        .arg(wantedVersion)
        .arg(problem)
        .arg(version)
        .arg(backup);
}

SchemaUpdateRun::Outcome SchemaUpdateRun::run(const SiteSettings& settings, SchemaUpdater& updater, const QString& backup,
                                              const DatabaseBackup::Progress& backupProgress,
                                              const std::function<void(const SchemaUpdater::Progress&)>& updateProgress)
{
    Outcome outcome;
    outcome.fromVersion = outcome.version = updater.currentVersion();
    outcome.wantedVersion = updater.maxNewVersion();
    if (!backup.isEmpty()) {
        try {
            DatabaseBackup::backup(settings.mainDatabase(), backup, {settings.databaseUser, settings.databasePassword},
                                   backupProgress);
            outcome.backupFile = backup;
        } catch (const std::exception& error) {
            outcome.problem = QStringLiteral("the backup before it failed: %1").arg(QString::fromStdString(error.what()));
            return outcome;
        }
    }
    try {
        updater.apply(updateProgress);
        outcome.updated = true;
    } catch (const std::exception& error) {
        outcome.problem = QStringLiteral("the update script after schema #%1 failed: %2")
                              .arg(updater.currentVersion())
                              .arg(QString::fromStdString(error.what()));
    }
    outcome.version = updater.currentVersion();
    return outcome;
}

bool SchemaUpdateRun::atStart()
{
    const SiteSettings& settings = dm->settings();
    try {
        SchemaUpdater updater(dm->conx(),
                              SiteDatabases::open(QLatin1String(SiteDatabases::kAdminConnectionName),
                                                  settings.adminDatabase(), settings.databaseUser,
                                                  settings.databasePassword));
        updater.load();
        if (!updater.upToDate()) {
            ReportOut(QStringLiteral("Updating the database from schema #%1 to #%2, after a backup")
                          .arg(updater.currentVersion())
                          .arg(updater.maxNewVersion()));
            const Outcome outcome =
                run(settings, updater, backupFile(settings, Clock::now()),
                    [](const QString& line) { DebugOut(QStringLiteral("Backup: ") + line, 1); });
            ReportOut(outcome.report());
        }
    } catch (const std::exception& error) {
        ReportOut(QStringLiteral("The database's schema update could not be begun: %1")
                      .arg(QString::fromStdString(error.what())));
    }
    dm->conxAdmin().close();
    return true;
}

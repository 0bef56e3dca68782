/*
 * Builds a backup's path from its arguments alone, creating no folder; the checks run in order and
 * the first match decides.
 */
#include "maintenance/BackupNaming.h"

#include <QFileInfo>
#include <QLocale>

QString BackupNaming::backupFile(TBackupClient client, TBackupMode mode, const QString& localDatabase,
                                 const QString& givenName, int sqlVersion, const QDate& monthEnd, const QDateTime& now)
{
    const QString backups = QFileInfo(localDatabase).path() + QStringLiteral("/Backups/");
    const QLocale english = QLocale::c();
    // For /data/site.fdb on 5 March 2024 at 14:07:09 this gives
    // /data/Backups/Daily/2024/03-Mar/240305140709, without an extension. The seconds keep backups
    // made within the same minute apart.
    const QString daily = backups + QStringLiteral("Daily/") + english.toString(now, QStringLiteral("yyyy/MM-MMM/")) +
                          english.toString(now, QStringLiteral("yyMMddHHmmss"));
    if (client == bcOrvanta)
        return daily;
    if (!givenName.isEmpty())
        return givenName;
    if (mode == bmSqlUpdate)
        return backups + QStringLiteral("SQLUpdates/DBVer%1").arg(sqlVersion);
    if (mode == bmMonthEnd)
        return backups + QStringLiteral("MonthEnd/") + english.toString(monthEnd, QStringLiteral("yyyy-MM"));
    return daily;
}

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Whose backup it is: the back-office product, or this system.
enum TBackupClient { bcOffira = 0, bcOrvanta = 1 };
// Why a backup is made; besides the file name it changes nothing here.
enum TBackupMode {
    bmStandard = 0,
    bmSqlUpdate = 1,
    bmMonthEnd = 2,
    bmRequest = 3,
    bmAutomatic = 4,
    bmSendGDB = 5,
    bmSendFiles = 6
};

namespace BackupNaming {

// The file a backup goes to, beside the database at `localDatabase` (its folder is "dir"):
//   this system, always:          dir/Backups/Daily/yyyy/mm-Mmm/yymmddhhnnss
//   back office with a given name: that name
//   back office, schema update:    dir/Backups/SQLUpdates/DBVer<sqlVersion>
//   back office, month end:        dir/Backups/MonthEnd/yyyy-mm of `monthEnd`
//   back office, anything else:    the daily name
// Month names are the English abbreviations whatever the machine's language.
QString backupFile(TBackupClient client, TBackupMode mode, const QString& localDatabase, const QString& givenName,
                   int sqlVersion, const QDate& monthEnd, const QDateTime& now);

} // namespace BackupNaming

#pragma once

#include "platform/FirebirdAdmin.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

// Backups and restores of the main database through the engine's service manager, and the
// figures a compression reports. Every call runs to its end and throws DatabaseBackup::Failure
// with a message a person can act on; the service's output lines go to `progress` and to the
// backup log.
namespace DatabaseBackup {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Progress = std::function<void(const QString&)>;

// The backup log beside the program's own log files.
QString logFile();

// Backs `database` (as the program opens it) up into `file`, making the file's folder. The
// engine writes under a temporary name (<file>.part-<process id>) and the file appears under its
// own name only once complete; a backup that fails leaves no file behind, and one cut off by a
// killed process is removed by the next backup into the folder.
void backup(const QString& database, const QString& file, const FirebirdAdmin::Credentials& credentials,
            const Progress& progress);

// A backup of `database` for review away from the site, made as `backup` makes one, without the
// rows of the operator table: a four-digit PIN cannot be kept secret by its hash once the hash is
// read, and head office, which sends the site its operator list, needs neither. Every other
// table is whole, and the copy restores like any backup.
void reviewCopy(const QString& database, const QString& file, const FirebirdAdmin::Credentials& credentials,
                const Progress& progress);

// Restores `file` over the database file `localDatabase`. The backup is restored beside the
// live file first (as <name>.restoring-<random>) and opened to check that it holds this system's
// database; only then does one rename put it in the live file's place, so the live name always
// holds a whole database. Any failure leaves the live file exactly as it was. A kept copy of
// other data beside the live file (<name>.previous) is never deleted: the restore is refused
// until it is moved away. The program's own connections must be closed.
void restore(const QString& file, const QString& localDatabase, const FirebirdAdmin::Credentials& credentials,
             const Progress& progress);

// "Old size: … MB", "New size: … MB" and "Compression Rate: …%" of a compression.
QString compressionReport(qint64 oldBytes, qint64 newBytes);

struct BackupFile {
    QString path;
    QDateTime taken; // the file's time
    qint64 bytes = 0;
};
// The backups kept beside `localDatabase` (the engineer's and the schema updates'), newest first.
QList<BackupFile> backupsOf(const QString& localDatabase);

// Why a restore cannot be made from this till, empty when it can: a database on a server is
// restored on the server, with every till closed, never through a till's own file.
QString serverRestoreRefusal(const QString& mainDatabase);

} // namespace DatabaseBackup

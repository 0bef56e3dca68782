#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Work done through the Firebird client library itself rather than through Qt SQL:
// creating a database file, and backing one up and restoring it through the engine's service
// manager.
// A database name with a host ("host:/path") goes to that server; a plain path uses the
// embedded engine.
namespace FirebirdAdmin {

struct Credentials {
    QString user;
    QString password;
};

// Throws std::runtime_error with the engine's message on failure.
void createDatabase(const QString& databaseName, const Credentials& credentials);

// Backs `databaseName` up into `backupFile` (a path as the server sees it), ignoring limbo
// transactions, in the non-transportable format, verbose; every output line of the service
// goes to `onLine`. The rows of the tables matching `skipDataOf` (the engine's SIMILAR TO
// pattern; empty: none) are left out, their definitions kept. Throws std::runtime_error with the
// engine's message on failure.
void backupDatabase(const QString& databaseName, const QString& backupFile, const Credentials& credentials,
                    const std::function<void(const QString&)>& onLine, const QString& skipDataOf = QString());

// Backs `databaseName`, a database on a server, up as `backupDatabase` does, but the server
// sends the backup over its connection instead of writing a file of its own: `onData` gets it
// piece by piece, to be written wherever this program may write. Nothing needs to be writable
// by the server, wherever it runs. Throws std::runtime_error with the engine's message.
void streamBackup(const QString& databaseName, const Credentials& credentials,
                  const std::function<void(const char* data, int length)>& onData,
                  const QString& skipDataOf = QString());

// Restores `backupFile` into a new database `databaseName`, which must not exist yet; every
// output line goes to `onLine`. Throws std::runtime_error with the engine's message on failure,
// for instance for a file that is not a backup or one that ends early.
void restoreDatabase(const QString& backupFile, const QString& databaseName, const Credentials& credentials,
                     const std::function<void(const QString&)>& onLine);

// Runs `sql`, a query of one text column, on `databaseName` connected with its database
// triggers switched off (a database not yet trusted runs none of its own code), in a read-only
// transaction, and returns the rows' texts. Throws std::runtime_error with the engine's message.
QStringList queryTexts(const QString& databaseName, const Credentials& credentials, const QString& sql);

// What an attachment to a database met: it worked, the server did not answer (not running,
// unreachable, refusing connections), or the server answered and refused (a wrong user or
// password, no database at the path, anything else), with the engine's message.
struct AttachProbe {
    enum Outcome { Attached, NoAnswer, WrongLogin, NoDatabase, Refused };
    Outcome outcome = Attached;
    QString message;
};
AttachProbe probeAttach(const QString& databaseName, const Credentials& credentials);
// True for the engine's codes of a server that cannot be reached or does not answer.
bool isNoAnswerCode(long code);

// Splits "host:/path" into host and path; a plain path (also "C:/x" style) has no host.
struct DatabaseLocation {
    QString host;
    QString path;
};
DatabaseLocation splitDatabaseName(const QString& databaseName);

// The password an attachment to `databaseName` sends: none to the embedded engine, which takes
// the user name as it is and never checks one. Sending it anyway would cost each attachment
// the client's password proof for a server (a big-number computation of some milliseconds).
QString passwordToSend(const QString& databaseName, const QString& password);

} // namespace FirebirdAdmin

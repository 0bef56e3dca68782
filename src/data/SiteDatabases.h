#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include "platform/FirebirdAdmin.h"

struct SiteSettings;

// A numbered schema script that ships with the program (db/updates/NNNN_name.sql).
struct ShippedScript {
    int version = 0;
    QString sql;
};

namespace SiteDatabases {

// The connection names of the main and the admin database.
inline constexpr const char* kMainConnectionName = "conx";
inline constexpr const char* kAdminConnectionName = "conxAdmin";

// Opens (or returns the already open) connection `name` to `databaseName`; throws DbError.
QSqlDatabase open(const QString& name, const QString& databaseName, const QString& user, const QString& password);
// Adds the connection `name` for `databaseName` without connecting it.
QSqlDatabase prepare(const QString& name, const QString& databaseName, const QString& user, const QString& password);

QList<ShippedScript> shippedScripts();

// Creates the main database of a brand-new site, whose databases live in its own data folder
// (see createMain); a configured database that is missing throws a DbError naming its path, and
// so does a missing one with a kept copy of it beside it (a restore that was cut off), which the
// error says how to put back. Copies left by restores cut off while the database stayed in place
// are removed. Throws DbError (or std::runtime_error from the engine) on failure.
void ensureMain(const SiteSettings& settings, const QList<ShippedScript>& scripts);
// The copies a restore makes beside the live file `localDatabase` while it works
// (<name>.restoring-<random>): the ones a restore that was cut off left behind are removed.
void removeCutOffRestores(const QString& localDatabase);
// Whether two paths name one file (a link to it included).
bool sameFile(const QString& a, const QString& b);
// What the engineer must know at start when a restore was cut off after it put the backup in
// place: the database it replaced lies beside the live one as <name>.previous, with whatever
// was newer than the backup. Empty when there is no such copy (a link to the live file, left
// before the swap, is none).
QString keptCopyNotice(const QString& localDatabase);
// Creates the main database `databaseName` (a local path, or "host:/path" on a server): the
// baseline schema plus every shipped script, its TB_SETUP row recording the version reached.
// A local database appears under its name only when complete.
void createMain(const QString& databaseName, const FirebirdAdmin::Credentials& credentials,
                const QList<ShippedScript>& scripts);
// The whole definition of a main database, a line per thing: every table and view with its
// columns (types, domains, nullability, defaults, checks), every constraint, index, trigger (its
// type, position, active flag and full source, check constraints' included), procedure,
// function, package, generator, role and grant (role membership, RDB$ADMIN's too). Names the
// engine makes up itself (RDB$, INTEG_, CHECK_) read as "*", so two builds of the same scripts
// list the same lines.
QString definitionListing();
// The listing of a database built in a temporary folder from the shipped scripts, at each
// schema version it passes through (0 for the baseline, then each update script's), each line
// with how often it stands there. Safe in any thread (its connection is its own). Throws DbError.
using Definition = QMap<QString, int>;
QMap<int, Definition> shippedDefinitions(const FirebirdAdmin::Credentials& credentials);

// Creates the admin database `databaseName` with its script table, the same way.
void createAdmin(const QString& databaseName, const FirebirdAdmin::Credentials& credentials);
// Whether the database exists (on a server: whether the server finds its file).
bool exists(const QString& databaseName, const FirebirdAdmin::Credentials& credentials);
// Throws a DbError when the database `databaseName`, whose comment (rdb$description) is
// `description`, was left unfinished by an interrupted creation on a server.
void checkFinished(const QString& databaseName, const QString& description);
// Creates the admin database of a brand-new site as ensureMain does, copies any shipped
// script it lacks into TB_SQLUPDATES (so an older site is offered the new scripts at this start)
// and returns the newest script version it holds. Works on the connection `connectionName`,
// which it leaves open. Throws as ensureMain does.
int ensureAdmin(const SiteSettings& settings, const QList<ShippedScript>& scripts, const QString& connectionName);

// Runs every statement of a "^"-separated script on `db`, each committed on its own.
void runScript(const QSqlDatabase& db, const QString& script);

} // namespace SiteDatabases

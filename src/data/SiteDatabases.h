#pragma once

#include <QList>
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
// Attaches to the site's main database once and lets go again; empty when that worked, else
// the engine's words. Safe in any thread (it uses a connection of its own).
QString tryAttach(const SiteSettings& settings);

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
// What a database's own code and rights are, a text line each: its triggers (where and when
// they fire and a fingerprint of their code, database-wide ones included), procedures,
// functions, packages, roles and grants.
inline constexpr const char* kObjectListing =
    "select 'trigger ' || trim(rdb$trigger_name) || ' on ' || coalesce(trim(rdb$relation_name), 'the database')"
    " || ' (type ' || rdb$trigger_type || ', code ' || coalesce(hash(rdb$trigger_source), 0) || ')'"
    " from rdb$triggers where coalesce(rdb$system_flag, 0) = 0"
    " union all select 'procedure ' || trim(rdb$procedure_name) || ' (code ' || coalesce(hash(rdb$procedure_source), 0)"
    " || ')' from rdb$procedures where coalesce(rdb$system_flag, 0) = 0"
    " union all select 'function ' || trim(rdb$function_name) || ' (code ' || coalesce(hash(rdb$function_source), 0)"
    " || ')' from rdb$functions where coalesce(rdb$system_flag, 0) = 0"
    " union all select 'package ' || trim(rdb$package_name) from rdb$packages where coalesce(rdb$system_flag, 0) = 0"
    " union all select 'role ' || trim(rdb$role_name) from rdb$roles where coalesce(rdb$system_flag, 0) = 0"
    " union all select 'grant ' || trim(rdb$privilege) || ' on ' || trim(rdb$relation_name) || ' to ' || trim(rdb$user)"
    " from rdb$user_privileges where rdb$relation_name not starting with 'RDB$'"
    " and rdb$relation_name not starting with 'MON$' and rdb$relation_name not starting with 'SEC$'";
// Every line of that listing that the shipped schema has at any of its versions (a database is
// built from the schema in a temporary folder to find them). Throws DbError.
QSet<QString> shippedObjects(const FirebirdAdmin::Credentials& credentials);

// Creates the admin database `databaseName` with its script table, the same way.
void createAdmin(const QString& databaseName, const FirebirdAdmin::Credentials& credentials);
// Whether the database exists (on a server: whether the server finds its file).
bool exists(const QString& databaseName, const FirebirdAdmin::Credentials& credentials);
// Closes `db` and throws a DbError when it was left unfinished by an interrupted creation on a
// server.
void checkFinished(QSqlDatabase db);
// Creates the admin database of a brand-new site as ensureMain does, copies any shipped
// script it lacks into TB_SQLUPDATES (so an older site is offered the new scripts at this start)
// and returns the newest script version it holds. Works on the connection `connectionName`,
// which it leaves open. Throws as ensureMain does.
int ensureAdmin(const SiteSettings& settings, const QList<ShippedScript>& scripts, const QString& connectionName);

// Runs every statement of a "^"-separated script on `db`, each committed on its own.
void runScript(const QSqlDatabase& db, const QString& script);

} // namespace SiteDatabases

#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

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
QSqlDatabase prepare(const QString& name, const QString& databaseName, const QString& user,
                     const QString& password);

QList<ShippedScript> shippedScripts();

// Creates the main and admin databases of a site when they do not exist yet: the main one
// from the baseline schema plus every shipped script (its TB_SETUP row records the version
// reached), the admin one from its schema. Then copies any shipped script the admin database
// lacks into TB_SQLUPDATES, so an older site is offered the new scripts at this start. Leaves
// the admin connection (kAdminConnectionName) open for the update check.
// Throws DbError (or std::runtime_error from the engine) on failure.
void ensure(const SiteSettings& settings);
void ensure(const SiteSettings& settings, const QList<ShippedScript>& scripts);

// Runs every statement of a "^"-separated script on `db`, each committed on its own.
void runScript(const QSqlDatabase& db, const QString& script);

} // namespace SiteDatabases

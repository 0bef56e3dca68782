#include "data/SiteDatabases.h"

#include "common/uLog.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/SqlScript.h"
#include "platform/FirebirdAdmin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

namespace {

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Missing schema resource ") + path);
    return QString::fromUtf8(file.readAll());
}

bool isLocalPath(const QString& databaseName) { return FirebirdAdmin::splitDatabaseName(databaseName).host.isEmpty(); }

// True when the database had to be created.
bool createIfMissing(const QString& databaseName, const SiteSettings& settings)
{
    if (!isLocalPath(databaseName) || QFileInfo::exists(databaseName))
        return false;
    QDir().mkpath(QFileInfo(databaseName).absolutePath());
    DebugOut(QStringLiteral("Creating database ") + databaseName, 0);
    FirebirdAdmin::createDatabase(databaseName, {settings.databaseUser, settings.databasePassword});
    return true;
}

} // namespace

QSqlDatabase SiteDatabases::prepare(const QString& name, const QString& databaseName, const QString& user,
                                    const QString& password)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    if (db.isOpen() && db.databaseName() == databaseName)
        return db;
    db.close();
    db.setDatabaseName(databaseName);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return db;
}

QSqlDatabase SiteDatabases::open(const QString& name, const QString& databaseName, const QString& user,
                                 const QString& password)
{
    QSqlDatabase db = prepare(name, databaseName, user, password);
    if (!db.isOpen() && !db.open()) {
        const QSqlError error = db.lastError();
        throw DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText());
    }
    return db;
}

QList<ShippedScript> SiteDatabases::shippedScripts()
{
    QList<ShippedScript> scripts;
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)_.*\\.sql$"));
    const QStringList names = QDir(QStringLiteral(":/db/updates")).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const auto match = numbered.match(name);
        if (match.hasMatch())
            scripts << ShippedScript{match.captured(1).toInt(), resourceText(QStringLiteral(":/db/updates/") + name)};
    }
    std::sort(scripts.begin(), scripts.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
    return scripts;
}

void SiteDatabases::runScript(const QSqlDatabase& db, const QString& script)
{
    for (const ScriptStatement& statement : splitScript(script))
        Sql::execDirect(db, statement.sql);
}

void SiteDatabases::ensureMain(const SiteSettings& settings, const QList<ShippedScript>& scripts)
{
    if (!isLocalPath(settings.mainDatabase()) || QFileInfo::exists(settings.mainDatabase()))
        return;
    QDir().mkpath(QFileInfo(settings.mainDatabase()).absolutePath());
    createMain(settings.mainDatabase(), {settings.databaseUser, settings.databasePassword}, scripts);
}

void SiteDatabases::createMain(const QString& databaseName, const FirebirdAdmin::Credentials& credentials,
                               const QList<ShippedScript>& scripts)
{
    DebugOut(QStringLiteral("Creating database ") + databaseName, 0);
    FirebirdAdmin::createDatabase(databaseName, credentials);
    const QString setupConnection = QStringLiteral("site-setup");
    {
        QSqlDatabase db = open(setupConnection, databaseName, credentials.user, credentials.password);
        runScript(db, resourceText(QStringLiteral(":/db/main/schema.sql")));
        int version = 0;
        for (const ShippedScript& script : scripts) {
            runScript(db, script.sql);
            version = script.version;
        }
        Sql::exec(db,
                  QStringLiteral("update or insert into TB_SETUP (SETUP_ID, SITE_ID, DB_VERSION) "
                                 "values (1, 0, :VER) matching (SETUP_ID)"),
                  {{"VER", version}});
        db.close();
    }
    QSqlDatabase::removeDatabase(setupConnection);
}

int SiteDatabases::ensureAdmin(const SiteSettings& settings, const QList<ShippedScript>& scripts,
                               const QString& connectionName)
{
    createIfMissing(settings.adminDatabase(), settings);
    QSqlDatabase admin =
        open(connectionName, settings.adminDatabase(), settings.databaseUser, settings.databasePassword);
    const bool hasTable = Sql::scalar(admin, QStringLiteral("select count(*) from rdb$relations "
                                                            "where rdb$relation_name = 'TB_SQLUPDATES'"))
                              .toInt() > 0;
    if (!hasTable)
        runScript(admin, resourceText(QStringLiteral(":/db/admin/schema.sql")));
    Transaction transaction(admin);
    // Scripts already in the admin database are left as the site has them (a site may have
    // set a negative priority to hold one back).
    for (const ShippedScript& script : scripts)
        Sql::exec(admin,
                  QStringLiteral("insert into TB_SQLUPDATES (DB_VERSION, PRIORITY, SQL_MEMO) "
                                 "select :VER, 0, :SQL from rdb$database "
                                 "where not exists (select 1 from TB_SQLUPDATES where DB_VERSION = :VER2)"),
                  {{"VER", script.version}, {"SQL", script.sql}, {"VER2", script.version}});
    const int newest = Sql::scalar(admin, QStringLiteral("select max(DB_VERSION) from TB_SQLUPDATES")).toInt();
    transaction.commit();
    return newest;
}

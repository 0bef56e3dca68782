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
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <sys/stat.h>

namespace {

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Missing schema resource ") + path);
    return QString::fromUtf8(file.readAll());
}

bool isLocalPath(const QString& databaseName) { return FirebirdAdmin::splitDatabaseName(databaseName).host.isEmpty(); }

// Marks a database on a server while it is being built; a database that still carries it was
// not finished.
const QString kBeingBuilt = QStringLiteral("Orvanta: being created");

// Builds a database: created, filled by `fill` and closed. A local database is built beside its
// final name and moved into place only when complete, so a start that is killed or runs out of
// disk leaves no half-built database (a leftover from such a start is built again). On a
// server, where files cannot be moved, the database carries a mark until it is complete.
void build(const QString& databaseName, const FirebirdAdmin::Credentials& credentials,
           const std::function<void(const QSqlDatabase&)>& fill)
{
    DebugOut(QStringLiteral("Creating database ") + databaseName, 0);
    const bool local = isLocalPath(databaseName);
    const QString target = local ? databaseName + QStringLiteral(".building") : databaseName;
    if (local) {
        QDir().mkpath(QFileInfo(databaseName).absolutePath());
        QFile::remove(target);
    }
    FirebirdAdmin::createDatabase(target, credentials);
    const QString connection = QStringLiteral("site-setup");
    {
        QSqlDatabase db = SiteDatabases::open(connection, target, credentials.user, credentials.password);
        if (!local)
            Sql::execDirect(db, QStringLiteral("comment on database is '%1'").arg(kBeingBuilt));
        fill(db);
        if (!local)
            Sql::execDirect(db, QStringLiteral("comment on database is null"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (local && !QFile::rename(target, databaseName))
        throw DbError(QStringLiteral("The new database could not be put in place: ") + databaseName);
}

// A database of the site that is missing: created for a brand-new site whose databases live in
// its own data folder, an error naming the path for any other (a mistyped RemoteDataFolder or a
// share that is not mounted must not give the till a new, empty database).
bool mustCreate(const QString& databaseName, const SiteSettings& settings)
{
    if (!isLocalPath(databaseName) || QFileInfo::exists(databaseName))
        return false;
    if (settings.remoteDataFolder != settings.ownDataFolder)
        throw DbError(QStringLiteral("The database %1 does not exist. Check RemoteDataFolder in the settings file, "
                                     "or create the site's databases with orvanta-site --create.")
                          .arg(databaseName));
    // A kept copy beside the missing file is the site's data, left by a restore that was cut
    // off: a new, empty database would hide it (and a later restore would replace it).
    const QFileInfo live(databaseName);
    const QStringList kept = live.dir().entryList(
        {live.fileName() + QStringLiteral(".previous"), live.fileName() + QStringLiteral(".restoring-*")}, QDir::Files);
    if (!kept.isEmpty())
        throw DbError(
            QStringLiteral("The database %1 is missing, but %2 lies beside it, left by a restore that was cut "
                           "off. No new database was made. Rename the copy holding the site's data (normally "
                           "%3.previous) to %3, or restore a backup, then start the program again.")
                .arg(databaseName, kept.join(QStringLiteral(", ")), live.fileName()));
    return true;
}

void fillMain(const QSqlDatabase& db, const QList<ShippedScript>& scripts,
              const std::function<void(const QSqlDatabase&)>& afterEachScript = {})
{
    SiteDatabases::runScript(db, resourceText(QStringLiteral(":/db/main/schema.sql")));
    if (afterEachScript)
        afterEachScript(db);
    int version = 0;
    for (const ShippedScript& script : scripts) {
        SiteDatabases::runScript(db, script.sql);
        if (afterEachScript)
            afterEachScript(db);
        version = script.version;
    }
    Sql::exec(db,
              QStringLiteral("update or insert into TB_SETUP (SETUP_ID, SITE_ID, DB_VERSION) "
                             "values (1, 0, :VER) matching (SETUP_ID)"),
              {{"VER", version}});
}

void fillAdmin(const QSqlDatabase& db)
{
    SiteDatabases::runScript(db, resourceText(QStringLiteral(":/db/admin/schema.sql")));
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

QString SiteDatabases::tryAttach(const SiteSettings& settings)
{
    static std::atomic<int> probes{0};
    const QString name = QStringLiteral("attachProbe%1").arg(++probes);
    QString error;
    try {
        open(name, settings.mainDatabase(), settings.databaseUser, settings.databasePassword).close();
    } catch (const std::exception& failure) {
        error = QString::fromStdString(failure.what());
    }
    QSqlDatabase::removeDatabase(name);
    return error;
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
    if (mustCreate(settings.mainDatabase(), settings))
        createMain(settings.mainDatabase(), {settings.databaseUser, settings.databasePassword}, scripts);
    else if (isLocalPath(settings.mainDatabase()))
        removeCutOffRestores(settings.mainDatabase());
}

void SiteDatabases::removeCutOffRestores(const QString& localDatabase)
{
    const QFileInfo live(localDatabase);
    if (!live.exists())
        return; // then a copy may be all that is left of the site's data
    for (const QString& leftover :
         live.dir().entryList({live.fileName() + QStringLiteral(".restoring-*")}, QDir::Files)) {
        DebugOut(QStringLiteral("Removing a copy left by a restore that was cut off: ") + leftover, 0);
        QFile::remove(live.dir().filePath(leftover));
    }
}

bool SiteDatabases::sameFile(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString SiteDatabases::keptCopyNotice(const QString& localDatabase)
{
    const QString previous = localDatabase + QStringLiteral(".previous");
    if (!QFileInfo::exists(localDatabase) || !QFileInfo::exists(previous) || sameFile(previous, localDatabase))
        return {};
    return QStringLiteral("A restore was cut off after it put the backup in place. The database it replaced is kept "
                          "as %1: orders newer than the backup are in that copy, not in the database in use. Keep "
                          "it until they are dealt with, then move it away.")
        .arg(previous);
}

void SiteDatabases::createMain(const QString& databaseName, const FirebirdAdmin::Credentials& credentials,
                               const QList<ShippedScript>& scripts)
{
    build(databaseName, credentials, [&](const QSqlDatabase& db) { fillMain(db, scripts); });
}

QSet<QString> SiteDatabases::shippedObjects(const FirebirdAdmin::Credentials& credentials)
{
    QSet<QString> objects;
    QTemporaryDir folder;
    if (!folder.isValid())
        throw DbError(QStringLiteral("No temporary folder for the schema's own database: ") + folder.errorString());
    build(folder.filePath(QStringLiteral("shipped.gdb")), credentials, [&objects](const QSqlDatabase& db) {
        fillMain(db, shippedScripts(), [&objects](const QSqlDatabase& stage) {
            QSqlQuery rows = Sql::exec(stage, QLatin1String(kObjectListing));
            while (rows.next())
                objects.insert(rows.value(0).toString());
        });
    });
    return objects;
}

void SiteDatabases::createAdmin(const QString& databaseName, const FirebirdAdmin::Credentials& credentials)
{
    build(databaseName, credentials, fillAdmin);
}

bool SiteDatabases::exists(const QString& databaseName, const FirebirdAdmin::Credentials& credentials)
{
    if (isLocalPath(databaseName))
        return QFileInfo::exists(databaseName);
    const QString connection = QStringLiteral("site-probe");
    bool found = true;
    try {
        open(connection, databaseName, credentials.user, credentials.password).close();
    } catch (const DbError& error) {
        found = false;
        if (!error.message().contains(QLatin1String("No such file or directory"))) {
            QSqlDatabase::removeDatabase(connection);
            throw;
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return found;
}

void SiteDatabases::checkFinished(QSqlDatabase db)
{
    if (Sql::scalar(db, QStringLiteral("select rdb$description from rdb$database")).toString() != kBeingBuilt)
        return;
    db.close();
    throw DbError(QStringLiteral("The database %1 was not finished when it was created. Create it again "
                                 "(orvanta-site --create) after removing it.")
                      .arg(db.databaseName()));
}

int SiteDatabases::ensureAdmin(const SiteSettings& settings, const QList<ShippedScript>& scripts,
                               const QString& connectionName)
{
    if (mustCreate(settings.adminDatabase(), settings))
        createAdmin(settings.adminDatabase(), {settings.databaseUser, settings.databasePassword});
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

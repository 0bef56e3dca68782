/*
 * Creates, opens and describes the site's main and admin databases. ensureMain() and ensureAdmin()
 * share one path: mustCreate() decides whether a missing database may be made at all, build()
 * makes it, and a local one that exists has its file mode put right. The main database is filled
 * from the schema and the shipped scripts; the admin database receives the same scripts as rows of
 * TB_SQLUPDATES, from which SchemaUpdater brings an older main database forward. The rest deals
 * with copies left by restores and with listing a schema as text for comparison.
 */
#include "data/SiteDatabases.h"

#include "common/uLog.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/SqlScript.h"
#include "platform/FileModes.h"
#include "platform/FirebirdAdmin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <sys/stat.h>

namespace {

// A resource that cannot be opened is reported as a DbError, so callers handle it like a failure
// of the database itself.
QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Missing schema resource ") + path);
    return QString::fromUtf8(file.readAll());
}

// The host part of the name decides. Without one the database is a file this program can look for,
// rename and set the mode of; with one, only the server can reach it, and the file steps in this
// code are skipped.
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
    // For "main.gdb" the work is done in "main.gdb.building". If `fill` throws, that file stays
    // behind under this name, the final name remains free, and the next build removes the leftover
    // before it begins.
    const QString target = local ? databaseName + QStringLiteral(".building") : databaseName;
    if (local) {
        QDir().mkpath(QFileInfo(databaseName).absolutePath());
        QFile::remove(target);
    }
    FirebirdAdmin::createDatabase(target, credentials);
    // A name of its own each time: a build may run in another thread beside one in this.
    static std::atomic<int> builds{0};
    const QString connection = QStringLiteral("site-setup-%1").arg(++builds);
    {
        // The handle lives in a block of its own because Qt wants no QSqlDatabase copy left when
        // removeDatabase() is called below; otherwise it warns that the connection is still in
        // use.
        QSqlDatabase db = SiteDatabases::open(connection, target, credentials.user, credentials.password);
        if (!local)
            Sql::execDirect(db, QStringLiteral("comment on database is '%1'").arg(kBeingBuilt));
        // On a server the mark is set before this call and taken off after it, so an exception in
        // between leaves the mark on the database, where checkFinished() recognises it.
        fill(db);
        if (!local)
            Sql::execDirect(db, QStringLiteral("comment on database is null"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // The mode is set under the working name, so the database does not appear under its final name
    // with wider access.
    if (local)
        FileModes::keepPrivate(target);
    // QFile::rename() does not overwrite. If a database has turned up under the final name in the
    // meantime, it is kept and this build ends in an error.
    if (local && !QFile::rename(target, databaseName))
        throw DbError(QStringLiteral("The new database could not be put in place: ") + databaseName);
}

// A database of the site that is missing: created for a brand-new site whose databases live in
// its own data folder, an error naming the path for any other (a mistyped RemoteDataFolder or a
// share that is not mounted must not give the till a new, empty database).
bool mustCreate(const QString& databaseName, const SiteSettings& settings)
{
    // A database on a server also gives false here, since its file cannot be looked for; if it is
    // missing, that shows when it is opened.
    if (!isLocalPath(databaseName) || QFileInfo::exists(databaseName))
        return false;
    if (settings.remoteDataFolder != settings.ownDataFolder)
        throw DbError(QStringLiteral("The database %1 does not exist. Check RemoteDataFolder in the settings file, "
                                     "or create the site's databases with orvanta-site --create.")
                          .arg(databaseName));
    // A kept copy beside the missing file is the site's data, left by a restore that was cut
    // off: a new, empty database would hide it (and a later restore would replace it).
    const QFileInfo live(databaseName);
    // For a missing "main.gdb" this finds "main.gdb.previous" and names such as
    // "main.gdb.restoring-1". One match is enough to refuse.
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

// The bare schema counts as version 0, and the scripts are then run in the order of the list,
// which must be ascending because the last one's number is recorded as DB_VERSION. With scripts 1
// to 14 a new database starts at 14 and SchemaUpdater does not run them again; with an empty list
// it starts at 0. `afterEachScript` sees the database at each of these stages, the bare schema
// included.
void fillMain(const QSqlDatabase& db, const QList<ShippedScript>& scripts,
              const std::function<void(const QSqlDatabase&, int version)>& afterEachScript = {})
{
    SiteDatabases::runScript(db, resourceText(QStringLiteral(":/db/main/schema.sql")));
    if (afterEachScript)
        afterEachScript(db, 0);
    int version = 0;
    for (const ShippedScript& script : scripts) {
        SiteDatabases::runScript(db, script.sql);
        version = script.version;
        if (afterEachScript)
            afterEachScript(db, version);
    }
    // Matching on SETUP_ID gives one setup row whether or not the schema or a script has already
    // inserted it.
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

// Sets up the named connection without opening it. A name already registered is used again: if it
// is open on the same database it is returned as it is, without comparing user or password;
// otherwise it is closed and given the new settings. The `false` keeps Qt from opening the old
// connection while it is only being looked up.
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
    db.setPassword(FirebirdAdmin::passwordToSend(databaseName, password));
    // Sets the character set of the connection, so that text travels as UTF-8 in both directions.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return db;
}

QSqlDatabase SiteDatabases::open(const QString& name, const QString& databaseName, const QString& user,
                                 const QString& password)
{
    QSqlDatabase db = prepare(name, databaseName, user, password);
    if (!db.isOpen() && !db.open()) {
        // The database's own message is preferred, as exists() searches the text for the reason;
        // Qt's general text stands in when the database gave none.
        const QSqlError error = db.lastError();
        throw DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText());
    }
    return db;
}

// The number is taken from the start of the file name: "0012_tables.sql" is version 12. Files that
// do not follow this pattern are passed over.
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
    // The folder lists names as text, which puts "10_a.sql" before "9_a.sql". fillMain() relies on
    // the order of the numbers.
    std::sort(scripts.begin(), scripts.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
    return scripts;
}

// Runs the statements one after another and stops at the first that throws. No transaction is
// opened here and the immediate mark is not looked at, so a caller that wants all or nothing must
// bring its own transaction.
void SiteDatabases::runScript(const QSqlDatabase& db, const QString& script)
{
    for (const ScriptStatement& statement : splitScript(script))
        Sql::execDirect(db, statement.sql);
}

// A newly created database needs nothing more, as build() has already set its mode. One that
// exists locally is cleared of cut-off copies first; one on a server is left alone.
void SiteDatabases::ensureMain(const SiteSettings& settings, const QList<ShippedScript>& scripts)
{
    if (mustCreate(settings.mainDatabase(), settings))
        createMain(settings.mainDatabase(), {settings.databaseUser, settings.databasePassword}, scripts);
    else if (isLocalPath(settings.mainDatabase())) {
        removeCutOffRestores(settings.mainDatabase());
        FileModes::keepPrivate(settings.mainDatabase()); // one an older version left group-writable
    }
}

// Deletes the ".restoring-*" copies but not ".previous", which may hold orders the live database
// lacks and is what keptCopyNotice() reports.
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

// Compares device and inode rather than the paths, so two hard links, or a symbolic link and its
// target, count as one file. A path that cannot be read gives false.
bool SiteDatabases::sameFile(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Empty unless both files exist and differ. While both names lead to one file, the database in use
// is still the one the copy would preserve, so there is nothing to tell.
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

// Builds one query over Firebird's system tables in which each row is a line of text describing
// one table column, index, trigger, grant or other object. Two databases can then be compared line
// by line, without knowing the system tables.
QString SiteDatabases::definitionListing()
{
    // Names the engine makes up ("RDB$PRIMARY3", "INTEG_12", "CHECK_4") differ between builds.
    const auto madeUp = [](const char* name) {
        // Replaces such a name with '*', so "INTEG_12" in one database and "INTEG_40" in another
        // give the same line. Names chosen in a script are kept and do count.
        return QStringLiteral("iif(%1 starting with 'RDB$' or %1 starting with 'INTEG_' or %1 starting with 'CHECK_', "
                              "'*', trim(%1))")
            .arg(QLatin1String(name));
    };
    const auto text = [](const char* blob) {
        // In SQL a null joined to text makes the whole text null. Without the coalesce, a column
        // that has no default or check would lose its entire line.
        return QStringLiteral("coalesce(cast(%1 as varchar(4000)), '')").arg(QLatin1String(blob));
    };
    // Each line is one text of at most 8000 characters: a definition too long for it cannot be
    // checked, and is refused.
    const auto line = [](const QString& text, const char* from) {
        return QStringLiteral("select cast(%1 as varchar(8000)) from %2").arg(text, QLatin1String(from));
    };
    // The parts are joined with "union all" because plain "union" would drop equal lines. With
    // made-up names replaced, two constraints of one table can read the same, and their number
    // matters to shippedDefinitions().
    return QStringList{
        line(QStringLiteral("'relation ' || trim(r.rdb$relation_name) || ' ' || %1").arg(text("r.rdb$view_source")),
             "rdb$relations r where coalesce(r.rdb$system_flag, 0) = 0"),
        line(QStringLiteral("'column ' || trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name) || ' type '"
                            " || f.rdb$field_type || '/' || coalesce(f.rdb$field_sub_type, 0) || '/'"
                            " || coalesce(f.rdb$field_length, 0) || '/' || coalesce(f.rdb$field_scale, 0) || '/'"
                            " || coalesce(f.rdb$character_length, 0) || ' domain ' || %1 || ' not null '"
                            " || coalesce(rf.rdb$null_flag, 0) || '/' || coalesce(f.rdb$null_flag, 0) || ' default '"
                            " || %2 || '/' || %3 || ' check ' || %4")
                 .arg(madeUp("rf.rdb$field_source"), text("rf.rdb$default_source"), text("f.rdb$default_source"),
                      text("f.rdb$validation_source")),
             "rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
             " join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name"
             " where coalesce(r.rdb$system_flag, 0) = 0"),
        line(QStringLiteral("'constraint ' || %1 || ' ' || trim(c.rdb$constraint_type) || ' on '"
                            " || trim(c.rdb$relation_name) || ' index ' || coalesce(%2, '')")
                 .arg(madeUp("c.rdb$constraint_name"), madeUp("c.rdb$index_name")),
             "rdb$relation_constraints c join rdb$relations r on r.rdb$relation_name = c.rdb$relation_name"
             " where coalesce(r.rdb$system_flag, 0) = 0"),
        line(QStringLiteral("'index ' || %1 || ' on ' || trim(i.rdb$relation_name) || ' unique '"
                            " || coalesce(i.rdb$unique_flag, 0) || ' inactive ' || coalesce(i.rdb$index_inactive, 0)"
                            " || ' descending ' || coalesce(i.rdb$index_type, 0) || ' (' || coalesce((select"
                            " list(trim(s.rdb$field_name), ',') from rdb$index_segments s"
                            " where s.rdb$index_name = i.rdb$index_name), '') || ') ' || %2")
                 .arg(madeUp("i.rdb$index_name"), text("i.rdb$expression_source")),
             "rdb$indices i where coalesce(i.rdb$system_flag, 0) = 0"),
        // Check constraints are triggers of system flag 3.
        line(
            QStringLiteral("'trigger ' || %1 || ' on ' || coalesce(trim(t.rdb$relation_name), 'the database')"
                           " || ' (type ' || t.rdb$trigger_type || ', position ' || coalesce(t.rdb$trigger_sequence, 0)"
                           " || ', inactive ' || coalesce(t.rdb$trigger_inactive, 0) || ') ' || %2")
                .arg(madeUp("t.rdb$trigger_name"), text("t.rdb$trigger_source")),
            "rdb$triggers t where coalesce(t.rdb$system_flag, 0) in (0, 3)"),
        line(QStringLiteral("'procedure ' || trim(rdb$procedure_name) || ' ' || %1").arg(text("rdb$procedure_source")),
             "rdb$procedures where coalesce(rdb$system_flag, 0) = 0"),
        line(QStringLiteral("'function ' || trim(rdb$function_name) || ' ' || %1").arg(text("rdb$function_source")),
             "rdb$functions where coalesce(rdb$system_flag, 0) = 0"),
        line(QStringLiteral("'package ' || trim(rdb$package_name)"),
             "rdb$packages where coalesce(rdb$system_flag, 0) = 0"),
        line(QStringLiteral("'generator ' || trim(rdb$generator_name)"),
             "rdb$generators where coalesce(rdb$system_flag, 0) = 0"),
        // Every role, RDB$ADMIN among them, and every grant: role membership included.
        line(QStringLiteral("'role ' || trim(rdb$role_name)"), "rdb$roles"),
        line(QStringLiteral("'grant ' || trim(rdb$privilege) || ' on ' || trim(rdb$relation_name)"
                            " || coalesce('.' || trim(rdb$field_name), '') || ' to ' || trim(rdb$user)"
                            " || ' (user type ' || rdb$user_type || ', object type ' || rdb$object_type"
                            " || ', grant option ' || coalesce(rdb$grant_option, 0) || ')'"),
             "rdb$user_privileges"),
    }
        .join(QStringLiteral(" union all "));
}

// Builds the main database from the schema and the shipped scripts in a temporary folder, which
// goes away with `folder`, and records its listing at each stage. Key 0 holds the bare schema and
// key 12 the state after script 12, so a site's database can be held against the stage of its own
// version.
QMap<int, SiteDatabases::Definition> SiteDatabases::shippedDefinitions(const FirebirdAdmin::Credentials& credentials)
{
    QMap<int, Definition> definitions;
    QTemporaryDir folder;
    if (!folder.isValid())
        throw DbError(QStringLiteral("No temporary folder for the schema's own database: ") + folder.errorString());
    build(folder.filePath(QStringLiteral("shipped.gdb")), credentials, [&](const QSqlDatabase& db) {
        fillMain(db, shippedScripts(), [&](const QSqlDatabase& stage, int version) {
            Definition& lines = definitions[version];
            // Each text is kept with the number of times it occurs. The clear starts the count
            // afresh should two scripts carry the same number; the later state then stands.
            lines.clear();
            QSqlQuery rows = Sql::exec(stage, definitionListing());
            while (rows.next())
                ++lines[rows.value(0).toString()];
        });
    });
    return definitions;
}

void SiteDatabases::createAdmin(const QString& databaseName, const FirebirdAdmin::Credentials& credentials)
{
    build(databaseName, credentials, fillAdmin);
}

// A local database is looked up as a file. For one on a server the only test is to open it, under
// a connection name used for nothing else and removed again on each way out.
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
        // Only this message means that the database is missing. A wrong password or a server that
        // does not answer is thrown on, so that it is not mistaken for an absent database.
        if (!error.message().contains(QLatin1String("No such file or directory"))) {
            QSqlDatabase::removeDatabase(connection);
            throw;
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return found;
}

// `description` is the comment stored on the database, which the caller has read. build() resets
// it to null at the end, so finding the mark means the build broke off.
void SiteDatabases::checkFinished(const QString& databaseName, const QString& description)
{
    if (description == kBeingBuilt)
        throw DbError(QStringLiteral("The database %1 was not finished when it was created. Create it again "
                                     "(orvanta-site --create) after removing it.")
                          .arg(databaseName));
}

// Opens the admin database under `connectionName`, which stays registered for later use, and adds
// the shipped scripts it lacks. The result is the highest script number it then holds, or 0 when
// there is none.
int SiteDatabases::ensureAdmin(const SiteSettings& settings, const QList<ShippedScript>& scripts,
                               const QString& connectionName)
{
    if (mustCreate(settings.adminDatabase(), settings))
        createAdmin(settings.adminDatabase(), {settings.databaseUser, settings.databasePassword});
    else if (isLocalPath(settings.adminDatabase()))
        FileModes::keepPrivate(settings.adminDatabase()); // one an older version left group-writable
    QSqlDatabase admin =
        open(connectionName, settings.adminDatabase(), settings.databaseUser, settings.databasePassword);
    const bool hasTable = Sql::scalar(admin, QStringLiteral("select count(*) from rdb$relations "
                                                            "where rdb$relation_name = 'TB_SQLUPDATES'"))
                              .toInt() > 0;
    // Covers an admin database that exists but has no script table yet; the queries below need it.
    if (!hasTable)
        runScript(admin, resourceText(QStringLiteral(":/db/admin/schema.sql")));
    // Holds the additions together: if one insert fails, none of this start's scripts is left in
    // the table.
    Transaction transaction(admin);
    // Scripts already in the admin database are left as the site has them (a site may have
    // set a negative priority to hold one back). At most starts there is none to add.
    QSet<int> present;
    int newest = 0;
    for (QSqlQuery rows = Sql::exec(admin, QStringLiteral("select DB_VERSION from TB_SQLUPDATES")); rows.next();) {
        present.insert(rows.value(0).toInt());
        newest = std::max(newest, rows.value(0).toInt());
    }
    // With 1 to 3 present and 1 to 5 shipped, 4 and 5 are added and 5 is returned. A site that
    // already holds a script 7 gets 7 back, as the rows read above count too.
    for (const ShippedScript& script : scripts) {
        if (present.contains(script.version))
            continue;
        Sql::exec(admin,
                  QStringLiteral("insert into TB_SQLUPDATES (DB_VERSION, PRIORITY, SQL_MEMO) values (:VER, 0, :SQL)"),
                  {{"VER", script.version}, {"SQL", script.sql}});
        newest = std::max(newest, script.version);
    }
    transaction.commit();
    return newest;
}

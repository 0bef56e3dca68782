// Backups and restores through the engine's service manager, their file names, and the
// figures a compression reports.
#include "../support/LocaleOfTheTill.h"
#include "../support/TempSite.h"
#include "BusyDay.h"

#include "data/SiteDatabases.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "maintenance/BackupNaming.h"
#include "maintenance/DatabaseBackup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

QByteArray fingerprint(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The main database's files in its folder: no copy left over.
QStringList besideTheDatabase(const QString& live)
{
    return QFileInfo(live).dir().entryList({"Orvanta.gdb*"}, QDir::Files);
}

FirebirdAdmin::Credentials account() { return {dm->settings().databaseUser, dm->settings().databasePassword}; }

// What a restored site must hold again: the orders with their totals and payments.
QString ordersOf(const QSqlDatabase& db)
{
    QString text;
    QSqlQuery q = Sql::exec(db, "select t.TAID, t.STATUS, t.PRICE, (select sum(TENDERED) from TB_PAYMENTS p where "
                                "p.TAID = t.TAID) from TB_TRANSACTIONS t order by t.TAID");
    while (q.next())
        text += QString("%1/%2/%3/%4;")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toDouble())
                    .arg(q.value(3).toDouble());
    return text;
}

// Runs one backup or restore as a process of its own, which kills itself at the named step;
// true when it was killed.
bool killedAt(const QString& step, const QStringList& arguments, const FirebirdAdmin::Credentials& credentials)
{
    QTemporaryDir lock;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANTA_KILL_AT", step);
    env.insert("FIREBIRD_LOCK", lock.path());
    env.insert("ISC_USER", credentials.user);
    env.insert("ISC_PASSWORD", credentials.password);
    QProcess worker;
    worker.setProcessEnvironment(env);
    worker.start(ORVANTA_BINARY_DIR "/bin/backup_worker", arguments);
    EXPECT_TRUE(worker.waitForFinished(60000));
    EXPECT_EQ(worker.exitStatus(), QProcess::CrashExit) << worker.readAllStandardError().toStdString();
    return worker.exitStatus() == QProcess::CrashExit;
}

int siteNumber(const QSqlDatabase& db) { return Sql::scalar(db, "select SITE_ID from TB_SETUP").toInt(); }

// A site with a backup of its database (site number 7) in a folder of its own; afterwards the site
// number is 8 and the site is stopped, as a restore needs it.
struct SiteWithABackup {
    SiteWithABackup()
    {
        site.start();
        live = dm->settings().localMainDatabase();
        credentials = account();
        Sql::exec(site.db(), "update TB_SETUP set SITE_ID = 7");
        DatabaseBackup::backup(dm->settings().mainDatabase(), backup, credentials, {});
        Sql::exec(site.db(), "update TB_SETUP set SITE_ID = 8");
        site.stop();
    }
    TempSite site;
    QString live;
    FirebirdAdmin::Credentials credentials;
    QTemporaryDir files;
    const QString backup = files.path() + "/site7.fbk";
};

} // namespace

TEST(BackupNaming, FileNamesFollowClientModeAndDate)
{
    const QDateTime now(QDate(2025, 3, 5), QTime(14, 7, 9));
    const QString db = "/srv/Data/Orvanta.gdb";
    const struct {
        TBackupClient client;
        TBackupMode mode;
        const char* given;
        const char* expected;
    } cases[] = {
        {bcOrvanta, bmStandard, "", "/srv/Data/Backups/Daily/2025/03-Mar/250305140709"},
        {bcOrvanta, bmMonthEnd, "/elsewhere/x", "/srv/Data/Backups/Daily/2025/03-Mar/250305140709"},
        {bcOffira, bmStandard, "/elsewhere/x", "/elsewhere/x"},
        {bcOffira, bmSqlUpdate, "", "/srv/Data/Backups/SQLUpdates/DBVer12"},
        {bcOffira, bmMonthEnd, "", "/srv/Data/Backups/MonthEnd/2025-03"},
        {bcOffira, bmRequest, "", "/srv/Data/Backups/Daily/2025/03-Mar/250305140709"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupNaming::backupFile(c.client, c.mode, db, c.given, 12, QDate(2025, 3, 31), now), c.expected)
            << int(c.client) << "/" << int(c.mode);
    // English month names whatever the machine's language.
    const LocaleOfTheTill germanTill("de_DE");
    EXPECT_EQ(BackupNaming::backupFile(bcOrvanta, bmStandard, db, "", 0, QDate(), QDateTime(QDate(2025, 12, 1), {})),
              "/srv/Data/Backups/Daily/2025/12-Dec/251201000000");
}

TEST(DatabaseBackup, BackupRestoredIntoAFreshSiteHoldsTheSameOrders)
{
    QTemporaryDir keep;
    const QString file = keep.path() + "/nested/folder/day.fbk";
    QString orders;
    {
        BusyDay day;
        orders = ordersOf(day.site.db());
        QStringList lines;
        DatabaseBackup::backup(dm->settings().mainDatabase(), file, account(),
                               [&](const QString& line) { lines << line; });
        EXPECT_FALSE(lines.isEmpty()); // the engine's progress reached the caller
        EXPECT_TRUE(QFile(DatabaseBackup::logFile()).size() > 0);
    }
    ASSERT_TRUE(QFileInfo(file).size() > 0);

    TempSite fresh;
    fresh.start();
    const QString live = dm->settings().localMainDatabase();
    EXPECT_EQ(ordersOf(fresh.db()), "");
    const auto credentials = account();
    fresh.stop();
    DatabaseBackup::restore(file, live, credentials, {});
    EXPECT_EQ(besideTheDatabase(live), QStringList({"Orvanta.gdb"}));
    // Nobody but the site's user writes the restored database (the engine makes it 0660).
    EXPECT_EQ(int(QFileInfo(live).permissions() & 0x0777),
              int(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup));
    fresh.start();
    EXPECT_EQ(ordersOf(fresh.db()), orders);
    EXPECT_NE(orders, "");
}

TEST(DatabaseBackup, ARestoreThatFailsLeavesTheLiveDatabaseUntouched)
{
    SiteWithABackup s;
    TempSite& site = s.site;
    const QString &live = s.live, &real = s.backup;
    const auto& credentials = s.credentials;
    QTemporaryDir& files = s.files;
    // A real backup cut short, a file of something else, an empty file, no file at all, and a
    // backup of a database that is not this system's.
    QFile whole(real);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    auto write = [&](const QString& name, const QByteArray& content) {
        QFile f(files.path() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    const QString foreignDatabase = files.path() + "/other.fdb";
    FirebirdAdmin::createDatabase(foreignDatabase, credentials);
    const QString foreignBackup = files.path() + "/other.fbk";
    FirebirdAdmin::backupDatabase(foreignDatabase, foreignBackup, credentials, {});

    const QString cases[] = {write("cut.fbk", bytes.left(bytes.size() / 2)),
                             write("notes.txt", "These are not the backups you are looking for.\n"),
                             write("empty.fbk", {}), files.path() + "/missing.fbk", foreignBackup};
    const QByteArray before = fingerprint(live);
    for (const QString& file : cases) {
        SCOPED_TRACE(file.toStdString());
        try {
            DatabaseBackup::restore(file, live, credentials, {});
            ADD_FAILURE() << "restored";
        } catch (const DatabaseBackup::Failure& failure) {
            EXPECT_TRUE(QString(failure.what()).contains(QFileInfo(file).fileName()));
        }
        EXPECT_EQ(fingerprint(live), before);
        EXPECT_EQ(besideTheDatabase(live), QStringList({"Orvanta.gdb"}));
    }
    site.start(); // the site still opens as it was
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_SETUP").toInt(), 1);
}

TEST(DatabaseBackup, AFailedBackupLeavesNoFileAndSaysWhy)
{
    TempSite site;
    site.start();
    // The backup folder cannot be made where a file of that name stands.
    QFile blocker(site.folder() + "Data/Backups");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString file = site.folder() + "Data/Backups/Daily/x";
    try {
        DatabaseBackup::backup(dm->settings().mainDatabase(), file, account(), {});
        ADD_FAILURE() << "backed up";
    } catch (const DatabaseBackup::Failure& failure) {
        EXPECT_TRUE(QString(failure.what()).contains("Backups/Daily")) << failure.what();
    }
    // A database that is not there.
    const QString elsewhere = site.folder() + "fine.fbk";
    EXPECT_THROW(DatabaseBackup::backup(site.folder() + "NoSuch.gdb", elsewhere, account(), {}),
                 DatabaseBackup::Failure);
    EXPECT_FALSE(QFile::exists(elsewhere));
}

TEST(DatabaseBackup, NoSpaceForTheBackupIsSaidPlainly)
{
    TempSite site;
    site.start();
    // Fill the database beyond what a small disk holds.
    Sql::exec(site.db(), "execute block as declare i integer = 0; begin while (i < 4000) do begin "
                         "insert into TB_JOURNAL (DESCRIPTION) values (lpad('', 200, uuid_to_char(gen_uuid()))); "
                         "i = i + 1; end end");
    const QString small = site.folder() + "small";
    QDir().mkpath(small);
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", small}) != 0)
        GTEST_SKIP() << "a small disk cannot be mounted here (needs root)";
    const QString file = small + "/day.fbk";
    try {
        DatabaseBackup::backup(dm->settings().mainDatabase(), file, account(), {});
        ADD_FAILURE() << "backed up onto a full disk";
    } catch (const DatabaseBackup::Failure& failure) {
        EXPECT_TRUE(QString(failure.what()).contains("not enough free space")) << failure.what();
    }
    EXPECT_FALSE(QFile::exists(file));
    QProcess::execute("umount", {small});
}

TEST(DatabaseBackup, CompressionReportFigures)
{
    const qint64 mb = 1048576;
    const struct {
        qint64 oldBytes, newBytes;
        const char* report;
    } cases[] = {
        {200 * mb, 150 * mb, "Old size: 200.00MB\r\nNew size: 150.00MB\r\nCompression Rate: 25.00%"},
        {10 * mb, 10 * mb, "Old size: 10.00MB\r\nNew size: 10.00MB\r\nCompression Rate: 0.00%"},
        {3 * mb, 1 * mb, "Old size: 3.00MB\r\nNew size: 1.00MB\r\nCompression Rate: 66.67%"},
        {8 * mb, 9 * mb, "Old size: 8.00MB\r\nNew size: 9.00MB\r\nCompression Rate: -12.50%"},
        {0, 0, "Old size: 0.00MB\r\nNew size: 0.00MB\r\nCompression Rate: 0.00%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseBackup::compressionReport(c.oldBytes, c.newBytes), c.report);
}

TEST(DatabaseBackup, BackupsAreListedNewestFirst)
{
    QTemporaryDir dir;
    const QString db = dir.path() + "/Orvanta.gdb";
    auto make = [&](const QString& relative, const QDateTime& when) {
        QDir().mkpath(QFileInfo(dir.path() + "/" + relative).path());
        QFile f(dir.path() + "/" + relative);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        f.setFileTime(when, QFileDevice::FileModificationTime);
    };
    make("Backups/Daily/2025/03-Mar/250305140709", QDateTime(QDate(2025, 3, 5), QTime(14, 7)));
    make("Backups/MonthEnd/2025-02", QDateTime(QDate(2025, 3, 1), QTime(1, 0)));
    make("Backup/2503/06_090000.gbk", QDateTime(QDate(2025, 3, 6), QTime(9, 0)));
    QStringList order;
    for (const auto& backup : DatabaseBackup::backupsOf(db))
        order << QString(backup.path).remove(dir.path() + "/");
    EXPECT_EQ(order, QStringList({"Backup/2503/06_090000.gbk", "Backups/Daily/2025/03-Mar/250305140709",
                                  "Backups/MonthEnd/2025-02"}));
}

// A restore killed at each of its steps leaves the site one whole database under the live name,
// the old or the restored one, and nothing that the next start or restore mistakes or deletes.
TEST(DatabaseBackup, ARestoreKilledAtAnyStepLeavesOneWholeDatabase)
{
    const struct {
        const char* step;
        int siteAfter; // 7: the backup's data, 8: the live data before the restore
        QStringList beside;
        bool nextRestoreRefused; // a kept copy of other data lies beside the live file
    } cases[] = {
        {"restore-writing#5", 8, {"Orvanta.gdb"}, false},
        {"restore-checked", 8, {"Orvanta.gdb"}, false},
        {"restore-linked", 8, {"Orvanta.gdb", "Orvanta.gdb.previous"}, false},
        {"restore-swapped", 7, {"Orvanta.gdb", "Orvanta.gdb.previous"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        SiteWithABackup s;
        TempSite& site = s.site;
        const QString &live = s.live, &backup = s.backup;
        const auto& credentials = s.credentials;

        ASSERT_TRUE(killedAt(c.step, {"restore", backup, live}, credentials));
        site.start(); // never a new, empty database
        EXPECT_EQ(siteNumber(site.db()), c.siteAfter);
        EXPECT_EQ(besideTheDatabase(live), c.beside);
        // At the start the engineer is told of a database kept after the swap, with where it is.
        const QString notice = SiteDatabases::keptCopyNotice(live);
        EXPECT_EQ(notice.isEmpty(), !c.nextRestoreRefused) << notice.toStdString();
        if (c.nextRestoreRefused) {
            EXPECT_TRUE(notice.contains(live + ".previous")) << notice.toStdString();
            EXPECT_TRUE(notice.contains("orders newer than the backup")) << notice.toStdString();
        }
        site.stop();

        try {
            DatabaseBackup::restore(backup, live, credentials, {});
            EXPECT_FALSE(c.nextRestoreRefused) << "a kept copy of other data was deleted";
            EXPECT_EQ(besideTheDatabase(live), QStringList{"Orvanta.gdb"});
        } catch (const DatabaseBackup::Failure& failure) {
            EXPECT_TRUE(c.nextRestoreRefused) << failure.what();
            EXPECT_TRUE(QString(failure.what()).contains("Orvanta.gdb.previous")) << failure.what();
            EXPECT_EQ(besideTheDatabase(live), c.beside);
        }
    }
}

// Where a restore cut off in the middle of the swap left the live file missing beside a kept
// copy, the next start makes no new database over it and says how to recover.
TEST(DatabaseBackup, AMissingDatabaseWithAKeptCopyBesideItIsNotReplacedByAnEmptyOne)
{
    for (const char* kept : {".previous", ".restoring-1a2b3c4d"}) {
        SCOPED_TRACE(kept);
        TempSite site;
        site.start();
        const SiteSettings settings = dm->settings();
        const QString live = settings.localMainDatabase();
        site.stop();
        ASSERT_TRUE(QFile::rename(live, live + kept));
        try {
            SiteDatabases::ensureMain(settings, SiteDatabases::shippedScripts());
            ADD_FAILURE() << "a new database was made";
        } catch (const DbError& error) {
            EXPECT_TRUE(QString(error.what()).contains(QString("Orvanta.gdb") + kept)) << error.what();
        }
        EXPECT_FALSE(QFileInfo::exists(live));
    }
}

// A backup killed while the engine writes it never appears under its name, nor in the list to
// restore from; the next backup into the folder clears what it left.
TEST(DatabaseBackup, ABackupKilledMidWayIsNeverTakenForABackup)
{
    TempSite site;
    site.start();
    const QString live = dm->settings().localMainDatabase();
    const QString database = dm->settings().mainDatabase();
    const auto credentials = account();
    const QString folder = QFileInfo(live).path() + "/Backups/Daily";
    site.stop();

    ASSERT_TRUE(killedAt("backup-writing#20", {"backup", database, folder + "/cut"}, credentials));
    const QStringList leftBehind = QDir(folder).entryList(QDir::Files);
    EXPECT_FALSE(leftBehind.isEmpty()) << "killed before it wrote anything: the case shows nothing";
    EXPECT_FALSE(QFileInfo::exists(folder + "/cut"));
    EXPECT_TRUE(DatabaseBackup::backupsOf(live).isEmpty());

    DatabaseBackup::backup(database, folder + "/whole", credentials, {});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"whole"});
    const auto listed = DatabaseBackup::backupsOf(live);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed.first().path.endsWith("/whole"));
}

// A backup whose database differs from Orvanta's definition at its schema version, or holds an
// engineer or display operator that is not the site's own (made with the stock gbak from a
// doctored copy of a real site), is refused, naming what is wrong, and the live database stays
// as it was.
TEST(DatabaseBackup, ABackupThatIsNotOrvantasDefinitionOrHoldsAStrangeEngineerIsRefusedAndNamed)
{
    const struct {
        const char* what;
        const char* ddl;
        const char* named;
    } cases[] = {
        {"a trigger on every connection",
         "create trigger PLANT active on connect as begin in autonomous transaction do insert into TB_OPERATORS "
         "(OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (9, 'Planted', '9999', 4, 'Y'); end",
         "trigger PLANT on the database"},
        {"a trigger of its own on a table",
         "create trigger TB_OPERATORS_PLANT for TB_OPERATORS active after delete as begin insert into TB_OPERATORS "
         "(OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (9, 'Planted', '9999', 4, 'Y'); end",
         "trigger TB_OPERATORS_PLANT on TB_OPERATORS"},
        {"an existing trigger with other code",
         "create or alter trigger TB_OPERATORS_BI for TB_OPERATORS active before insert position 0 as "
         "begin new.OP_TYPE = 4; end",
         "trigger TB_OPERATORS_BI on TB_OPERATORS"},
        {"a procedure", "create procedure SP_PLANT as begin end", "procedure SP_PLANT"},
        {"a grant to everyone", "grant all on TB_OPERATORS to PUBLIC", "to PUBLIC"},
        {"the administrator role for everyone", "grant RDB$ADMIN to PUBLIC", "grant M on RDB$ADMIN to PUBLIC"},
        {"a shipped trigger switched off", "alter trigger TB_OPERATORS_BI inactive",
         "trigger TB_OPERATORS_BI on TB_OPERATORS (type 1, position 0, inactive 1)"},
        {"a check that refuses every payment", "alter table TB_PAYMENTS add check (TENDERED < 0 and TENDERED > 0)",
         "CHECK on TB_PAYMENTS"},
        {"a column of its own", "alter table TB_OPERATORS add BACKDOOR varchar(20)", "column TB_OPERATORS.BACKDOOR"},
        {"an engineer of its own",
         "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (77, 'Fixer', '7777', 4, 'Y')",
         "operator 77 Fixer of type 4"},
        {"a second engineer under the built-in one's name",
         "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (1, 'Engineer', '7777', 4, 'Y')",
         "a second built-in operator of type 4"},
        {"a display operator of its own",
         "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (-2, 'Screen', '5555', 5, 'Y')",
         "operator -2 Screen of type 5"},
    };
    SiteWithABackup s;
    const QString &live = s.live, &real = s.backup;
    const auto& credentials = s.credentials;
    QTemporaryDir& files = s.files;
    const QByteArray before = fingerprint(live);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString copy = files.path() + "/" + QUuid::createUuid().toString(QUuid::Id128) + ".gdb";
        FirebirdAdmin::restoreDatabase(real, copy, credentials, {});
        {
            QSqlDatabase db = SiteDatabases::open("doctor", copy, credentials.user, credentials.password);
            Sql::execDirect(db, c.ddl);
            db.close();
        }
        QSqlDatabase::removeDatabase("doctor");
        const QString doctored = copy + ".fbk";
        QProcess gbak;
        gbak.start("gbak", {"-b", "-user", credentials.user, "-password", credentials.password, copy, doctored});
        ASSERT_TRUE(gbak.waitForFinished(60000));
        ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();

        try {
            DatabaseBackup::restore(doctored, live, credentials, {});
            ADD_FAILURE() << "restored";
        } catch (const DatabaseBackup::Failure& failure) {
            EXPECT_TRUE(QString(failure.what()).contains(c.named)) << failure.what();
        }
        EXPECT_EQ(fingerprint(live), before);
        EXPECT_EQ(besideTheDatabase(live), QStringList({"Orvanta.gdb"}));
    }
    // The site's own backup still restores.
    DatabaseBackup::restore(real, live, credentials, {});
}

TEST(DatabaseBackup, ARestoreOnAServerSiteIsRefusedBeforeAnythingHappens)
{
    const std::pair<const char*, bool> cases[] = {
        {"/srv/orvanta/Orvanta.gdb", false},
        {"localhost/3051:/srv/orvanta/Orvanta.gdb", true},
        {"dbhost:/srv/orvanta/Orvanta.gdb", true},
    };
    for (const auto& [database, refused] : cases) {
        const QString refusal = DatabaseBackup::serverRestoreRefusal(database);
        EXPECT_EQ(!refusal.isEmpty(), refused) << database;
        if (refused) {
            EXPECT_TRUE(refusal.contains(database)) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("Nothing was changed.")) << refusal.toStdString();
        }
    }
}

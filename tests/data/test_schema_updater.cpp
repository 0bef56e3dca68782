// The schema update runner's rules on real embedded databases.
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "data/SchemaUpdater.h"
#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/SqlScript.h"
#include "data/dm_main.h"
#include "platform/AppPaths.h"
#include "platform/FirebirdAdmin.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Runs the schema updater against Firebird databases built in a temporary site. Scripts wait as
// rows in the admin database, while the main database keeps the number it has reached in TB_SETUP.
// The fixture starts a site, opens its admin database and notes the starting number, so a test can
// queue scripts, build a SchemaUpdater, call load and then apply, and check the outcome in the
// main database. The tests without the fixture cover script splitting, delivery of shipped scripts
// to old and new sites, and the start-up checks, for which they stop and restart a site around
// their changes.
class SchemaUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The site must run first: its settings name the admin file, and dbVersion() reads through
        // its connection. The base is taken before a script is queued, so it stays fixed while the
        // database's own number moves on.
        site.start();
        admin = SiteDatabases::open("conxAdmin", site.dm().settings().adminDatabase(), "SYSDBA", "quartzpin");
        base = dbVersion();
    }
    // Scripts are numbered after the ones the program ships: script n is base + n.
    void addScript(int n, const QString& sql, int priority = 0)
    {
        // The row is only queued here; nothing runs until an updater is loaded and applied. A
        // negative priority puts the script on hold, and the default 0 lets it run.
        Sql::exec(admin, "insert into TB_SQLUPDATES (DB_VERSION, PRIORITY, SQL_MEMO) values (:V, :P, :S)",
                  {{"V", base + n}, {"P", priority}, {"S", sql}});
    }
    int dbVersion() { return Sql::scalar(site.db(), "select DB_VERSION from TB_SETUP").toInt(); }
    QString status(int from, int to, int count)
    {
        // With a base of 10, status(2, 3, 2) gives "Status: 2 Update(s) required (#12 to #13)".
        // The count is passed separately from the two ends of the range.
        return QString("Status: %1 Update(s) required (#%2 to #%3)").arg(count).arg(base + from).arg(base + to);
    }
    int base = 0;
    bool hasTable(const char* name)
    {
        // Firebird stores unquoted identifiers in upper case, so the name must be passed in upper
        // case to match.
        return Sql::scalar(site.db(), "select count(*) from rdb$relations where rdb$relation_name = :N",
                           {{"N", QString::fromLatin1(name)}})
                   .toInt() > 0;
    }

    // Members are destroyed in reverse order, so the admin handle goes before the site whose
    // database it refers to.
    TempSite site;
    QSqlDatabase admin;
};

} // namespace

// The five carets cut the text into six pieces. The blank, empty and trailing ones are dropped,
// which leaves three. The marker is taken out of the SQL and becomes the flag, and the surrounding
// white space is trimmed.
TEST(SqlScript, SplitsAtCaretsSkipsEmptyPiecesAndMarksImmediateStatements)
{
    const QList<ScriptStatement> s =
        splitScript("create table A (X integer)^ ^^\n alter table A add Y integer {{immediate}}^"
                    "update A set Y = 1^");
    // An assertion rather than an expectation, because the lines below index the list and must not
    // run on a shorter one.
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].sql, "create table A (X integer)");
    EXPECT_FALSE(s[0].immediate);
    EXPECT_EQ(s[1].sql, "alter table A add Y integer");
    EXPECT_TRUE(s[1].immediate);
    EXPECT_EQ(s[2].sql, "update A set Y = 1");
}

TEST_F(SchemaUpdaterTest, UpToDateDatabaseNeedsNothing)
{
    SchemaUpdater updater(site.db(), admin);
    updater.load();
    EXPECT_TRUE(updater.upToDate());
    // Zero stands for "no newer script", as nothing was queued past the database's number.
    EXPECT_EQ(updater.maxNewVersion(), 0);
}

TEST_F(SchemaUpdaterTest, AppliesPendingScriptsInOrderWithProgress)
{
    // Firebird makes a new table usable once its creation is committed, so the create is marked
    // immediate and the insert after it can find T1. Script 3 does the same for its new column.
    addScript(1, "create table T1 (A integer) {{immediate}}^ insert into T1 (A) values (1)^");
    addScript(2, "create table T2 (B integer)^");
    addScript(3, "alter table T1 add C integer {{immediate}}^update T1 set C = 7^");
    SchemaUpdater updater(site.db(), admin);
    updater.load();
    EXPECT_EQ(updater.statusText(), status(1, 3, 3));
    QList<int> percents;
    QStringList statuses;
    updater.apply([&](const SchemaUpdater::Progress& p) {
        percents << p.percent;
        statuses << p.status;
    });
    // The percentage is the whole-number share of scripts reached: 100/3 gives 33, 200/3 gives 66
    // and the last gives 100.
    EXPECT_EQ(percents, (QList<int>{33, 66, 100}));
    EXPECT_EQ(statuses, (QStringList{QString("Processing #%1").arg(base + 1), QString("Processing #%1").arg(base + 2),
                                     QString("Processing #%1").arg(base + 3)}));
    EXPECT_EQ(dbVersion(), base + 3);
    // The updater's own number has to move along with the one stored in the database.
    EXPECT_EQ(updater.currentVersion(), base + 3);
    EXPECT_EQ(Sql::scalar(site.db(), "select C from T1").toInt(), 7);
}

TEST_F(SchemaUpdaterTest, NegativePrioritiesAreSkippedButCounted)
{
    addScript(1, "create table T1 (A integer)^");
    addScript(2, "create table T2 (A integer)^", -1);
    SchemaUpdater updater(site.db(), admin);
    updater.load();
    // Both scripts are pending although one is on hold. After apply, T1 exists and the number
    // stops at base + 1, because a skipped script does not raise it.
    EXPECT_EQ(updater.pendingCount(), 2);
    updater.apply();
    EXPECT_TRUE(hasTable("T1"));
    EXPECT_FALSE(hasTable("T2"));
    EXPECT_EQ(dbVersion(), base + 1);

    // The skipped script keeps the database behind: the next start offers it again, runs nothing.
    SchemaUpdater again(site.db(), admin);
    again.load();
    EXPECT_FALSE(again.upToDate());
    again.apply();
    EXPECT_EQ(dbVersion(), base + 1);
}

TEST_F(SchemaUpdaterTest, FailingScriptRollsBackAndKeepsTheLastGoodVersion)
{
    addScript(1, "create table T1 (A integer)^");
    // The three statements show both sides of a rollback: the immediate create is committed at
    // once, the insert into T2 is still open, and the insert into the missing table NOPE fails and
    // undoes it.
    addScript(2,
              "create table T2 (A integer) {{immediate}}^insert into T2 (A) values (5)^insert into NOPE values (1)^");
    addScript(3, "create table T3 (A integer)^");
    SchemaUpdater updater(site.db(), admin);
    updater.load();
    EXPECT_THROW(updater.apply(), DbError);
    // Script 1 was completed before the failure, so its number stands. Script 3 is not reached,
    // since a failure ends the run.
    EXPECT_EQ(updater.currentVersion(), base + 1);
    EXPECT_EQ(dbVersion(), base + 1);
    EXPECT_TRUE(hasTable("T2")); // its immediate statement was committed
    // T2 is there but empty: the row with 5 went with the rollback.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from T2").toInt(), 0);
    EXPECT_FALSE(hasTable("T3"));

    // Mended script: the next start carries on from version 1.
    Sql::exec(admin, "update TB_SQLUPDATES set SQL_MEMO = 'insert into T2 (A) values (5)^' where DB_VERSION = :V",
              {{"V", base + 2}});
    SchemaUpdater retry(site.db(), admin);
    retry.load();
    // Two scripts are left, 2 and 3. The replaced text holds just the insert, because T2 already
    // exists and creating it again would fail.
    EXPECT_EQ(retry.statusText(), status(2, 3, 2));
    retry.apply();
    EXPECT_EQ(dbVersion(), base + 3);
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from T2").toInt(), 1);
}

TEST_F(SchemaUpdaterTest, TheServiceManagersBackupReportsItsLinesAndItsFailures)
{
    // The backup goes through Firebird's service manager and hands over its output line by line.
    // The site's own connection is closed before it begins.
    const QString file = site.folder() + "Data/update.gbk";
    const QString database = site.db().databaseName();
    site.db().close();
    QStringList lines;
    FirebirdAdmin::backupDatabase(database, file, {"SYSDBA", "quartzpin"}, [&](const QString& l) { lines << l; });
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_GT(lines.size(), 5);
    // A table name in the output shows that the lines come from the backup's progress and are not
    // just a closing message.
    EXPECT_TRUE(lines.join('\n').contains("TB_TRANSACTIONS"));

    // A database that does not exist must surface as an exception, even when no line callback is
    // given.
    EXPECT_THROW(FirebirdAdmin::backupDatabase(site.folder() + "missing.gdb", site.folder() + "x.gbk",
                                               {"SYSDBA", "quartzpin"}, {}),
                 std::runtime_error);
}

TEST(ShippedScripts, ReachTheAdminDatabaseOfAnExistingSiteWithoutOverwritingItsOwn)
{
    TempSite site;
    site.start();
    // Copied by value, so the paths outlive the data module that site.stop() takes down.
    const SiteSettings settings = site.dm().settings();
    site.stop();

    // A newer program brings scripts 1 and 2; the site had already put script 1 on hold.
    {
        // Qt wants every handle to a connection gone before removeDatabase, hence the inner block
        // around this one.
        QSqlDatabase admin = SiteDatabases::open("older", settings.adminDatabase(), "SYSDBA", "quartzpin");
        Sql::exec(admin, "insert into TB_SQLUPDATES (DB_VERSION, PRIORITY, SQL_MEMO) values (901, -1, 'held^')");
        admin.close();
    }
    QSqlDatabase::removeDatabase("older");
    // Script 901 is already in the table and 902 is not, so one row is added. The result is the
    // highest number, 902.
    EXPECT_EQ(SiteDatabases::ensureAdmin(
                  settings, {{901, "create table S1 (A integer)^"}, {902, "create table S2 (A integer)^"}}, "shipped"),
              902);
    // ensureAdmin leaves its connection registered under the given name. Passing false fetches it
    // without opening it again.
    QSqlDatabase::database("shipped", false).close();
    QSqlDatabase::removeDatabase("shipped");

    QSqlDatabase admin = SiteDatabases::open("check", settings.adminDatabase(), "SYSDBA", "quartzpin");
    // Two rows, not three: the shipped 901 is neither added a second time nor written over the
    // site's held text.
    EXPECT_EQ(Sql::scalar(admin, "select count(*) from TB_SQLUPDATES where DB_VERSION > 900").toInt(), 2);
    EXPECT_EQ(Sql::scalar(admin, "select SQL_MEMO from TB_SQLUPDATES where DB_VERSION = 901").toString(), "held^");
    EXPECT_EQ(Sql::scalar(admin, "select PRIORITY from TB_SQLUPDATES where DB_VERSION = 902").toInt(), 0);
    admin.close();
}

TEST(ShippedScripts, NewSiteIsCreatedAtTheNewestScript)
{
    TempSite site;
    AppPaths::setSiteFolder(site.folder());
    SiteSettings settings = SiteSettings::read(IniFile(), site.folder());
    // The numbers may have gaps. Scripts 4 and 7 are both run on the new database, which then
    // records 7, so a later start finds nothing pending.
    SiteDatabases::ensureMain(settings, {{4, "create table S4 (A integer)^"}, {7, "create table S7 (A integer)^"}});
    QSqlDatabase db = SiteDatabases::open("fresh", settings.mainDatabase(), "SYSDBA", "quartzpin");
    EXPECT_EQ(Sql::scalar(db, "select DB_VERSION from TB_SETUP").toInt(), 7);
    EXPECT_EQ(Sql::scalar(db, "select count(*) from rdb$relations where rdb$relation_name in ('S4', 'S7')").toInt(), 2);
    db.close();
}

// The start-up asks the update runner only when the admin database holds a script newer than
// the main database (a script on hold counts: the dialog says so).
TEST(StartupUpdateCheck, RunnerIsAskedOnlyWhenTheAdminDatabaseHoldsANewerScript)
{
    struct Case {
        const char* name;
        int versionAhead; // 0: no script added
        int priority;
        bool asked;
    };
    const Case cases[] = {
        {"nothing new", 0, 0, false},
        {"a newer script", 1, 0, true},
        {"a newer script on hold", 1, -1, true},
    };
    for (const Case& c : cases) {
        TempSite site;
        site.start();
        // Read while the site runs, because the added script's number is worked out from it after
        // the stop.
        const int version = Sql::scalar(site.db(), "select DB_VERSION from TB_SETUP").toInt();
        const SiteSettings settings = site.dm().settings();
        site.stop();
        if (c.versionAhead > 0) {
            {
                QSqlDatabase admin = SiteDatabases::open("add", settings.adminDatabase(), "SYSDBA", "quartzpin");
                Sql::exec(admin, "insert into TB_SQLUPDATES (DB_VERSION, PRIORITY, SQL_MEMO) values (:V, :P, 'x^')",
                          {{"V", version + c.versionAhead}, {"P", c.priority}});
                admin.close();
            }
            QSqlDatabase::removeDatabase("add");
        }
        // Started with false so that the test can install its runner before it calls
        // PerformDBChecks itself.
        Tdm& dm = site.start(false);
        bool asked = false;
        dm.setSchemaUpdateRunner([&] {
            asked = true;
            return true;
        });
        EXPECT_TRUE(dm.PerformDBChecks()) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST(DatabaseTooNew, ADatabaseANewerProgramUpdatedIsRefusedWithBothVersionsNamed)
{
    TempSite site;
    site.start();
    // The last shipped script is taken as the newest. If that were 10, the main database would be
    // set to 11 and a script 11 queued.
    const int shipped = SiteDatabases::shippedScripts().last().version;
    // What a newer program's update leaves: a schema beyond this program's scripts, and the
    // newer script itself in the admin database.
    Sql::exec(site.db(), "update TB_SETUP set DB_VERSION = :V", {{"V", shipped + 1}});
    site.addUpdateScript(shipped + 1, "x^");
    site.stop();
    ScriptedDialogs dialogs;
    Tdm& dm = site.start(false);
    bool updated = false;
    // The assignment both records the call and returns true. The refusal has to come first, so
    // this runner must not be reached.
    dm.setSchemaUpdateRunner([&] { return updated = true; });
    EXPECT_FALSE(dm.PerformDBChecks());
    EXPECT_TRUE(dm.databaseTooNew());
    EXPECT_FALSE(updated);
    // Exactly one message is expected, and the next line needs it to be there.
    ASSERT_EQ(dialogs.errors.size(), 1);
    const QString said = dialogs.errors.first();
    EXPECT_TRUE(said.contains(QString("up to schema #%1").arg(shipped))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString("is at schema #%1").arg(shipped + 1))) << said.toStdString();
    EXPECT_TRUE(said.contains("version " ORVANTA_VERSION)) << said.toStdString();

    // At the schema this program knows, the same site starts.
    site.stop();
    ScriptedDialogs again;
    // Puts the stored number back to the shipped one through a start without checks, then stops,
    // so that the next start reads it afresh.
    Sql::exec(site.start(false).conx(), "update TB_SETUP set DB_VERSION = :V", {{"V", shipped}});
    site.stop();
    Tdm& known = site.start(false);
    known.setSchemaUpdateRunner([] { return true; }); // the newer script stays pending
    EXPECT_TRUE(known.PerformDBChecks());
    EXPECT_FALSE(known.databaseTooNew());
}

// A schema update as a start runs it after an upgrade, with nobody at the screen: the backup
// first, then the scripts, and an outcome that says what happened.
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "common/Clock.h"
#include "data/SchemaUpdater.h"
#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "maintenance/SchemaUpdateRun.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class SchemaUpdateRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        site.start();
        base = version();
    }
    // Two pending scripts, numbered after the shipped ones; the second fails when `failing`.
    static void addScripts(const TempSite& site, int base, bool failing)
    {
        site.addUpdateScript(base + 1, "create table TB_NEW (A integer)^");
        site.addUpdateScript(base + 2, failing ? "insert into TB_MISSING values (1)^" : "insert into TB_NEW values (1)^");
    }
    int version() { return Sql::scalar(site.db(), "select DB_VERSION from TB_SETUP").toInt(); }
    QStringList backups()
    {
        QStringList found;
        for (QDirIterator it(site.folder() + "Data/Backup", {"*.gbk"}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            found << it.next();
        return found;
    }

    int base = 0;
    TempSite site;
};

} // namespace

TEST_F(SchemaUpdateRunTest, TheBackupIsNamedByTheDateBesideTheTillsOwnDatabase)
{
    const QDateTime at(QDate(2027, 1, 4), QTime(10, 15, 30));
    EXPECT_EQ(SchemaUpdateRun::backupFile(site.dm().settings(), at), site.folder() + "Data/Backup/2701/04_101530.gbk");
}

TEST_F(SchemaUpdateRunTest, AStartBacksUpThenAppliesEveryPendingScript)
{
    addScripts(site, base, false);
    ScriptedDialogs dialogs;
    EXPECT_TRUE(SchemaUpdateRun::atStart());
    EXPECT_EQ(version(), base + 2);
    EXPECT_EQ(dialogs.errors, QStringList()); // nobody needs to be at the screen
    const QStringList made = backups();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(int(QFileInfo(made.first()).permissions() & 0x0777),
              int(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup));
}

TEST_F(SchemaUpdateRunTest, OutcomesSayWhatHappenedAndWhereTheDatabaseStands)
{
    struct Case {
        const char* name;
        bool failingScript;
        bool backupBlocked; // a file where the backup's folder must go
        bool updated;
        int versionAfter; // after base
        const char* said; // #F the schema before, #N after, #W the newest script's
    };
    const Case cases[] = {
        {"both applied", false, false, true, 2, "Updated the database from schema #F to #W (backup: "},
        {"second fails", true, false, false, 1, "was not updated to schema #W (the update script after schema #N "
                                                "failed: "},
        {"backup fails", false, true, false, 0, "was not updated to schema #W (the backup before it failed: "},
    };
    for (const Case& c : cases) {
        TempSite fresh;
        fresh.start();
        const int first = Sql::scalar(fresh.db(), "select DB_VERSION from TB_SETUP").toInt();
        addScripts(fresh, first, c.failingScript);
        const QString backup = SchemaUpdateRun::backupFile(fresh.dm().settings(), Clock::now());
        if (c.backupBlocked) {
            QFile blocker(fresh.folder() + "Data/Backup");
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << c.name;
        }
        SchemaUpdateRun::Outcome outcome;
        {
            SchemaUpdater updater(
                fresh.db(), SiteDatabases::open("run", fresh.dm().settings().adminDatabase(), "SYSDBA", "quartzpin"));
            updater.load();
            outcome = SchemaUpdateRun::run(fresh.dm().settings(), updater, backup, {});
        }
        QSqlDatabase::database("run", false).close();
        QSqlDatabase::removeDatabase("run");
        EXPECT_EQ(outcome.updated, c.updated) << c.name;
        EXPECT_EQ(outcome.version, first + c.versionAfter) << c.name;
        EXPECT_EQ(Sql::scalar(fresh.db(), "select DB_VERSION from TB_SETUP").toInt(), first + c.versionAfter)
            << c.name;
        EXPECT_EQ(QFileInfo::exists(backup), !c.backupBlocked) << c.name;
        const QString expected = QString(c.said)
                                     .replace("#F", "#" + QString::number(first))
                                     .replace("#N", "#" + QString::number(first + c.versionAfter))
                                     .replace("#W", "#" + QString::number(first + 2));
        EXPECT_TRUE(outcome.report().contains(expected)) << c.name << ": " << outcome.report().toStdString();
        EXPECT_TRUE(outcome.report().contains(QString("stays at schema #%1").arg(first + c.versionAfter)) ||
                    c.updated)
            << c.name << ": " << outcome.report().toStdString();
    }
}

TEST_F(SchemaUpdateRunTest, AFailedUpdateAtAStartLeavesTheTillGoingOnItsOldSchema)
{
    addScripts(site, base, true);
    ScriptedDialogs dialogs;
    EXPECT_TRUE(SchemaUpdateRun::atStart()); // the start goes on, and comes back the same way
    EXPECT_EQ(version(), base + 1);
    EXPECT_EQ(dialogs.errors, QStringList());
    EXPECT_EQ(backups().size(), 1);
}

// The schema update dialog at start-up: backup, progress, success and failure.
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"
#include "../support/TouchTargets.h"
#include "../support/UiScript.h"

#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "maintenance/fm_DBUpdates.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the start-up schema update against a temporary site whose database is two scripts behind,
// and works its dialog from a script. SetUp starts the site first and adds the two scripts
// afterwards, so they are still pending when run calls ApplyDBUpdates. A test fills its UiScript
// before calling run, since the steps play while run waits. What the steps read from the form goes
// into locals that are compared once run has returned.
class UpdatesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        site.start();
        // The new scripts are numbered from the version the started site reports, so the tests
        // hold whatever number the schema has reached. With base 40 the pending scripts are 41 and
        // 42.
        base = Sql::scalar(site.db(), "select DB_VERSION from TB_SETUP").toInt();
        site.addUpdateScript(base + 1, "create table TB_NEW (A integer)^");
        site.addUpdateScript(base + 2, failing ? "insert into TB_MISSING values (1)^" : "insert into TB_NEW values (1)^");
    }
    bool run(UiScript& script)
    {
        bool result = false, done = false;
        // ApplyDBUpdates does not return until its dialog is finished, so it is posted to start
        // from the event loop that runUntil turns. After 30 seconds the wait gives up and the
        // failure names what the script was waiting for.
        QTimer::singleShot(0, [&] {
            result = ApplyDBUpdates();
            done = true;
        });
        EXPECT_TRUE(script.runUntil([&] { return done; }, 30000)) << script.waitingFor().toStdString();
        return result;
    }
    int version() { return Sql::scalar(site.db(), "select DB_VERSION from TB_SETUP").toInt(); }

    bool failing = false;
    int base = 0;
    TempSite site;
};

class FailingUpdateTest : public UpdatesDialogTest {
protected:
    void SetUp() override
    {
        // The base SetUp reads this flag when it picks the second script, so it must be set before
        // that call.
        failing = true;
        UpdatesDialogTest::SetUp();
    }
};

} // namespace

TEST_F(UpdatesDialogTest, ProceedBacksUpAppliesAndContinues)
{
    UiScript script;
    QString announced, finalStatus, backupLog;
    script.with("fmDBUpdates", [&](QWidget* w) {
        announced = w->findChild<QLabel*>("lbStatus")->text();
        EXPECT_EQ(tooSmallToTouch(w), QStringList());
        w->grab().save(artifactFolder() + "db-updates-announced.png");
    });
    script.click("fmDBUpdates", "cmProceed");
    script.with("fmDBUpdates", [&](QWidget* w) {
        finalStatus = w->findChild<QLabel*>("lbStatus")->text();
        backupLog = w->findChild<QPlainTextEdit*>("memo1")->toPlainText();
        w->grab().save(artifactFolder() + "db-updates-done.png");
    });
    script.click("fmDBUpdates", "cmCancel"); // now captioned "Continue"
    EXPECT_TRUE(run(script));
    EXPECT_EQ(announced, QString("Status: 2 Update(s) required (#%1 to #%2)").arg(base + 1).arg(base + 2));
    EXPECT_EQ(finalStatus, QString("Updated to version #%1").arg(base + 2));
    EXPECT_TRUE(backupLog.startsWith("Creating backup..." + site.folder() + "Data/Backup/"));
    EXPECT_GT(backupLog.count('\n'), 5);
    EXPECT_EQ(version(), base + 2);
    QDirIterator backups(site.folder() + "Data/Backup", {"*.gbk"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(backups.hasNext());
    // The mask 0x0777 drops Qt's separate owner bits (0x7000) and keeps user, group and others.
    // What must remain is 0x0640: the user reads and writes, the group reads, others get nothing.
    EXPECT_EQ(QFileInfo(backups.next()).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                                    QFileDevice::ReadGroup);
}

TEST_F(UpdatesDialogTest, CancelEndsTheProgramWithNothingApplied)
{
    UiScript script;
    QString instructions, button;
    script.with("fmDBUpdates", [&](QWidget* w) {
        instructions = w->findChild<QLabel*>("LMDLabel1")->text();
        // An ampersand in a button's text marks its keyboard shortcut and is not displayed, so it
        // is removed before the caption is looked for in the instructions.
        button = w->findChild<QPushButton*>("cmCancel")->text().remove('&');
    });
    script.click("fmDBUpdates", "cmCancel");
    EXPECT_FALSE(run(script));
    EXPECT_EQ(version(), base);
    // The instructions name the button the box has.
    EXPECT_TRUE(instructions.contains("click on " + button)) << instructions.toStdString();
}

TEST_F(FailingUpdateTest, FailureIsShownAndKeepsTheLastGoodVersion)
{
    ScriptedDialogs dialogs;
    UiScript script;
    QString status;
    script.with("fmDBUpdates", [](QWidget* w) { w->findChild<QCheckBox*>("cbDoBackup")->setChecked(false); });
    script.click("fmDBUpdates", "cmProceed");
    script.with("fmDBUpdates", [&](QWidget* w) { status = w->findChild<QLabel*>("lbStatus")->text(); });
    script.click("fmDBUpdates", "cmCancel");
    // The same button ended the successful run with true; here the result is false because the
    // second script failed.
    EXPECT_FALSE(run(script));
    // The first script stays applied and the second does not: from base 40 the database ends at
    // 41, neither back at 40 nor on at 42.
    EXPECT_EQ(status, QString("Update failed: the database stays at version #%1").arg(base + 1));
    EXPECT_EQ(version(), base + 1);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().contains("TB_MISSING"));
}

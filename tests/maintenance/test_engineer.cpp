// The engineer screen: site look settings, and the database tools run with the connection
// closed and opened again.
#include "../support/ScriptedDialogs.h"
#include "../support/Taps.h"
#include "../support/TouchTargets.h"
#include "../support/UiScript.h"
#include "BusyDay.h"
#include "LoopbackUploadServer.h"

#include "common/IniFile.h"
#include "data/SiteDatabases.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/EngineerPin.h"
#include "data/dm_main.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseClearing.h"
#include "maintenance/fm_engineer.h"
#include "operations/fm_journal.h"
#include "shell/OperatorLogon.h"
#include "widgets/dm_branding.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Opens the tools menu and picks the item, the way a tap on it does.
void pickTool(UiScript& script, const char* item)
{
    script.click("fmEngineer", "cmDBTools");
    // The step keeps the pointer, not a copy of the text, and runs later, so item must still be
    // valid then; the callers pass string literals.
    script.with("pmDBTools", [item](QWidget* menu) {
        auto* action = menu->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        // Triggering the action directly would run the whole tool, its dialogs included, inside
        // this step with the menu still up. Posted with a zero timer, it starts after the menu is
        // hidden and the step has returned.
        QTimer::singleShot(0, action, &QAction::trigger);
        static_cast<QMenu*>(menu)->hide();
    });
}

// Plays a finished script against the engineer screen and returns how the screen ended. The steps
// must be queued before this call. Continue is what the tests expect after cmClose or the idle
// sign-off; EndProgram follows a clearing that was started or a schema update that was declined.
EngineerOutcome runEngineer(UiScript& script)
{
    return runModal(
        script, [] { return ShowEngineerScreen(testArea()); }, 60000);
}

// Lists the files below the folder at whatever depth. Folders are not listed and a missing folder
// gives an empty list, so an empty result means no file is left, not that the folder itself is
// gone.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

class EngineerTest : public ::testing::Test {
protected:
    int orders() { return day.count("TB_TRANSACTIONS"); }

    BusyDay day;
    ScriptedDialogs dialogs;
};

TEST_F(EngineerTest, BackupAndRestoreRunWithTheConnectionClosedAndOpenAgain)
{
    UiScript script;
    // Everything from here to runEngineer only queues steps; the backup, the restore and the
    // compression then follow each other on one open engineer screen.
    pickTool(script, "miBackup");
    script.with("fmBackupBackup", [](QWidget* form) {
        EXPECT_FALSE(dm->conx().isOpen()); // closed while the tool works
        EXPECT_FALSE(dm->Timer1().isActive());
        EXPECT_TRUE(form->findChild<QLabel*>("lbDescription")->text().contains("/Backups/Daily/"));
    });
    script.click("fmBackupBackup", "cmStart");
    // The engineer screen's checks must not start before the tool has finished, and its message is
    // the sign of that.
    script.waitUntil([&] { return dialogs.infos.size() == 1; }, "the backup's message");
    script.with("fmEngineer", [&](QWidget*) {
        EXPECT_TRUE(dialogs.infos[0].startsWith("Database successfully backed up as \r\n\"" +
                                                dm->settings().localDataFolder + "Backups/Daily/"));
        EXPECT_TRUE(dialogs.infos[0].endsWith("\"."));
        EXPECT_TRUE(dm->conx().isOpen());
        EXPECT_TRUE(dm->Timer1().isActive());
        // This fourth order is the marker for the restore: the count must fall from 4 back to 3 if
        // the backup really replaced the database.
        day.order(32, DayFixture::at(11, 0), DayFixture::at(11, 1)); // taken after the backup
        EXPECT_EQ(orders(), 4);
    });
    pickTool(script, "miRestore");
    script.with("fmChooseBackup", [&](QWidget* chooser) {
        auto* list = chooser->findChild<QListWidget*>("lbBackups");
        ASSERT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        // The answer for the later compression is already queued, because that assignment runs
        // while the script is being built. Prepending gives the restore its own yes and leaves the
        // other one for the compression; assigning here instead would drop it.
        dialogs.answers.prepend(6); // yes to the restore's question
    });
    script.click("fmChooseBackup", "cmRestore");
    script.waitUntil([&] { return dialogs.infos.size() == 2; }, "the restore's message");
    script.with("fmEngineer", [&](QWidget*) {
        EXPECT_TRUE(dialogs.questions.last().startsWith("Restore the backup of "));
        EXPECT_TRUE(dialogs.questions.last().endsWith("Everything recorded since then will be lost."));
        EXPECT_TRUE(dialogs.infos[1].endsWith(" has been successfully restored."));
        EXPECT_TRUE(dm->conx().isOpen());
        EXPECT_EQ(orders(), 3); // the site as it was at the backup
        EXPECT_EQ(day.count("TB_PAYMENTS"), 3);
    });
    // A second restore in the same session (a compression is a backup restored).
    dialogs.answers = {6};
    pickTool(script, "miCompression");
    // The count carries on from the backup's and the restore's messages, so the compression's is
    // the third.
    script.waitUntil([&] { return dialogs.infos.size() == 3; }, "the compression's message");
    script.with("fmEngineer", [&](QWidget*) {
        EXPECT_TRUE(dialogs.infos[2].startsWith("Database compression successful.")) << dialogs.infos[2].toStdString();
        EXPECT_EQ(orders(), 3);
    });
    script.click("fmEngineer", "cmClose");
    EXPECT_EQ(runEngineer(script), EngineerOutcome::Continue);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
}

TEST_F(EngineerTest, ARestoredDatabaseLeftOnItsOlderSchemaEndsTheProgram)
{
    // A backup of an older database (built from the scripts but the newest): the start-up check
    // wants to update it, and the engineer declines.
    const FirebirdAdmin::Credentials credentials{dm->settings().databaseUser, dm->settings().databasePassword};
    // Leaving out the newest script builds a database one version behind what the program ships,
    // so exactly that script is pending once the copy is restored.
    QList<ShippedScript> older = SiteDatabases::shippedScripts();
    older.removeLast();
    const QString olderDatabase = dm->settings().localDataFolder + "older.gdb";
    SiteDatabases::createMain(olderDatabase, credentials, older);
    // The backup is written straight into the folder the chooser lists, so the test needs no run
    // of the backup tool.
    DatabaseBackup::backup(olderDatabase, dm->settings().localDataFolder + "Backups/old.fbk", credentials, {});
    UiScript script;
    pickTool(script, "miRestore");
    script.with("fmChooseBackup", [&](QWidget* chooser) {
        chooser->findChild<QListWidget*>("lbBackups")->setCurrentRow(0);
        dialogs.answers = {6};
    });
    script.click("fmChooseBackup", "cmRestore");
    // The engineer is asked before the restored copy is updated, and declines.
    script.click("fmDBUpdates", "cmCancel");
    // No step presses cmClose: declining the update has to end the screen by itself.
    EXPECT_EQ(runEngineer(script), EngineerOutcome::EndProgram);
    EXPECT_EQ(dialogs.errors, QStringList({"Could not apply necessary DB updates.\r\nFor safety reasons the system "
                                           "must shut down."}));
}

TEST_F(EngineerTest, ChoosingNoBackupRestoresNothing)
{
    DatabaseBackup::backup(dm->settings().mainDatabase(), dm->settings().localDataFolder + "Backups/kept.fbk",
                           {dm->settings().databaseUser, dm->settings().databasePassword}, {});
    // The backup holds three orders and the site now has four, so a restore that ran in spite of
    // the refusals would show as 3 at the end.
    day.order(32, DayFixture::at(11, 0), DayFixture::at(11, 1)); // taken after the backup
    UiScript script;
    pickTool(script, "miRestore");
    script.click("fmChooseBackup", "cmCancel");
    // A backup chosen, and "No" to the question that follows: nothing is restored either.
    pickTool(script, "miRestore");
    script.with("fmChooseBackup", [&](QWidget* chooser) {
        chooser->findChild<QListWidget*>("lbBackups")->setCurrentRow(0);
        // The reply is set when the chooser is up, just before cmRestore raises the question. The
        // first round needs none, as cancelling the chooser leads to no question.
        dialogs.answers = {7};
    });
    script.click("fmChooseBackup", "cmRestore");
    // Refusing must also leave the connection open, since the screen goes on being used.
    script.with("fmEngineer", [&](QWidget*) { EXPECT_TRUE(dm->conx().isOpen()); });
    script.click("fmEngineer", "cmClose");
    EXPECT_EQ(runEngineer(script), EngineerOutcome::Continue);
    EXPECT_TRUE(dialogs.infos.isEmpty());
    EXPECT_EQ(orders(), 4);
}

TEST_F(EngineerTest, CompressionAsksThenReportsTheSizesAndKeepsTheData)
{
    dialogs.answers = {7, 6}; // no, then yes
    UiScript script;
    pickTool(script, "miCompression");
    // This step sits between the two picks, so it sees the state after the no and before the yes:
    // no report may have appeared yet.
    script.with("fmEngineer", [&](QWidget*) { EXPECT_TRUE(dialogs.infos.isEmpty()); });
    pickTool(script, "miCompression");
    script.click("fmEngineer", "cmClose");
    EXPECT_EQ(runEngineer(script), EngineerOutcome::Continue);
    // The size is asserted before the list is indexed, so a question that never came fails the
    // test instead of reading past the end.
    ASSERT_EQ(dialogs.questions.size(), 2);
    EXPECT_TRUE(dialogs.questions[0].startsWith("Are you sure to start the database compression?\r\n"));
    ASSERT_EQ(dialogs.infos.size(), 1) << dialogs.errors.join("|").toStdString();
    // Sizes and rate need exactly two decimals. The rate may carry a minus sign, so the test does
    // not depend on the compressed copy being smaller than the old file.
    const QRegularExpression report("^Database compression successful.\r\n\r\nOld size: \\d+\\.\\d\\dMB\r\nNew size: "
                                    "\\d+\\.\\d\\dMB\r\nCompression Rate: -?\\d+\\.\\d\\d%$");
    EXPECT_TRUE(report.match(dialogs.infos[0]).hasMatch()) << dialogs.infos[0].toStdString();
    EXPECT_TRUE(dm->conx().isOpen());
    EXPECT_EQ(orders(), 3);
    // The backup the compression made is gone again.
    EXPECT_TRUE(filesUnder(dm->settings().localDataFolder + "Backups").isEmpty());
}

TEST_F(EngineerTest, ClearDatabaseEmptiesABusyDatabaseAndTheStartUpRowsComeBack)
{
    // The exchange folder as the till spells it, with an order file, a paid notice, and a link
    // to a folder elsewhere whose files must survive.
    const QString exported = dm->settings().localDataFolder + "EXPORT/";
    // One call makes both the exchange folder and a subfolder in it, so the clearing has to remove
    // folders as well as files.
    QDir().mkpath(exported + "2024");
    // The unnamed QFile closes at the end of the statement, which leaves an empty file behind; its
    // name is what matters here.
    QFile(exported + "order.xml").open(QIODevice::WriteOnly);
    QFile(exported + "2000000000017.PAID").open(QIODevice::WriteOnly);
    QTemporaryDir elsewhere;
    QFile(elsewhere.path() + "/keep.txt").open(QIODevice::WriteOnly);
    // Following this link while deleting would empty the other folder. The link itself must go,
    // and keep.txt behind it must stay.
    ASSERT_TRUE(QFile::link(elsewhere.path(), exported + "linked"));
    const int vatCodes = day.count("TB_VAT_CODES");
    // The clearing asks two questions and goes ahead only when both are answered yes.
    dialogs.answers = {6, 6};
    UiScript script;
    pickTool(script, "miClearDatabase");
    // The count is taken while the script is only queued, so these are the orders from before the
    // clearing. It must be above zero, or an empty table afterwards would prove nothing.
    const int ordersBefore = day.count("TB_TRANSACTIONS");
    ASSERT_GT(ordersBefore, 0);
    EXPECT_EQ(runEngineer(script), EngineerOutcome::EndProgram);
    ASSERT_EQ(dialogs.infos.size(), 1);
    EXPECT_TRUE(dialogs.infos[0].startsWith("Done. What was cleared is kept in the backup")) << dialogs.infos[0].toStdString();
    EXPECT_EQ(dialogs.warnings, QStringList({"Orvanta must now restart"}));
    // The journal is emptied like the others and then receives the one line about the clearing
    // itself, hence one row there and none elsewhere.
    for (const QString& table : DatabaseClearing::tablesInOrder())
        EXPECT_EQ(day.count(table), table == "TB_JOURNAL" ? 1 : 0) << table.toStdString();
    // The clearing is journalled, with the till and the backup that holds what was cleared.
    const QString journalled = Sql::scalar(day.site.db(), "select DESCRIPTION from TB_JOURNAL").toString();
    // Takes everything after the first occurrence of the phrase, so "... in the backup /x/a.fbk"
    // gives "/x/a.fbk". Were the phrase absent the path would be empty, and the isFile check below
    // would stop the test.
    const QString backup = journalled.section("in the backup ", 1);
    EXPECT_TRUE(journalled.startsWith("Database cleared by the engineer at " + dm->settings().tillName))
        << journalled.toStdString();
    EXPECT_TRUE(dialogs.infos[0].contains(backup));
    ASSERT_TRUE(QFileInfo(backup).isFile()) << backup.toStdString();
    // The backup holds the orders that were cleared.
    const QString restored = dm->settings().localDataFolder + "cleared-check.gdb";
    // The backup is restored into a database of its own, so the cleared site stays as it is for
    // the checks that follow.
    FirebirdAdmin::restoreDatabase(backup, restored, {dm->settings().databaseUser, dm->settings().databasePassword}, {});
    // The rows come back as texts, so the count is cast to a string in the query and compared with
    // the earlier number written as text.
    EXPECT_EQ(FirebirdAdmin::queryTexts(restored, {dm->settings().databaseUser, dm->settings().databasePassword},
                                        "select cast(count(*) as varchar(12)) from TB_TRANSACTIONS"),
              QStringList(QString::number(ordersBefore)));
    EXPECT_EQ(day.count("TB_SETUP"), 1);
    // The VAT codes stay, so a catalogue imported afterwards sells at the right rates.
    EXPECT_EQ(day.count("TB_VAT_CODES"), vatCodes);
    EXPECT_GT(vatCodes, 0);
    // The System filter also lists links whose target is missing, so a leftover link cannot slip
    // past this check. The exchange folder itself may remain.
    EXPECT_TRUE(QDir(exported).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.path() + "/keep.txt"));

    // The next start puts back the engineer, the display and the two service products; new rows
    // are numbered from 1 again.
    day.site.stop();
    day.site.start();
    EXPECT_EQ(Sql::scalar(day.site.db(), "select count(*) from TB_OPERATORS where OP_TYPE in (:E, :D)",
                          {{"E", ltEngineer}, {"D", ltPrepScreen}})
                  .toInt(),
              2);
    EXPECT_EQ(day.count("TB_PRODUCTS"), 2);
    // day.order returns the number the new order received. After a clearing the count begins
    // again, so the first one is 1.
    EXPECT_EQ(day.order(32, DayFixture::at(12, 0), DayFixture::at(12, 1)), 1);
    EXPECT_EQ(Sql::scalar(day.site.db(), "select min(OPID) from TB_OPERATORS").toInt(), 1);
}

TEST_F(EngineerTest, DecliningEitherQuestionChangesNothing)
{
    // The first case says no at once and gets no error. The second says yes and then no, which
    // brings the message about unprocessed sales.
    const struct {
        QList<int> answers;
        QStringList errors;
    } cases[] = {
        {{7}, {}},
        {{6, 7}, {"Cannot delete the data until all sales have been processed by the till."}},
    };
    for (const auto& c : cases) {
        // Each round starts with fresh answers and an empty error list, so a message from one case
        // cannot count for the other. The warnings are not reset, because neither case may raise
        // one.
        dialogs.answers = c.answers;
        dialogs.errors.clear();
        UiScript script;
        pickTool(script, "miClearDatabase");
        script.click("fmEngineer", "cmClose");
        EXPECT_EQ(runEngineer(script), EngineerOutcome::Continue);
        EXPECT_EQ(dialogs.errors, c.errors);
        EXPECT_TRUE(dialogs.warnings.isEmpty());
        EXPECT_EQ(orders(), 3);
        EXPECT_EQ(day.count("TB_OPERATORS"), 3);
    }
}

TEST_F(EngineerTest, NothingIsClearedWithoutItsBackup)
{
    const QStringList tables = DatabaseClearing::tablesInOrder();
    // The counts are kept per table, so the comparison at the end also notices a table that gained
    // rows, not just one that lost them.
    QMap<QString, int> before;
    for (const QString& table : tables)
        before[table] = day.count(table);
    // A file where the backups' folder must go: the backup cannot be made.
    QFile blocker(dm->settings().localDataFolder + "Backups");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dialogs.answers = {6, 6};
    UiScript script;
    pickTool(script, "miClearDatabase");
    // The failed backup leaves its window open, so the script must close it before the engineer
    // screen can be reached again.
    script.click("fmBackupBackup", "cmClose"); // the backup's window says why it failed
    script.click("fmEngineer", "cmClose");
    runEngineer(script);
    // Looks for this message among the errors rather than as the only one, so other messages about
    // the failed backup do not break the test.
    EXPECT_TRUE(dialogs.errors.contains("The database was not cleared: the backup before clearing it failed."))
        << dialogs.errors.join(" | ").toStdString();
    EXPECT_TRUE(dialogs.infos.isEmpty());
    for (const QString& table : tables)
        EXPECT_EQ(day.count(table), before[table]) << table.toStdString();
}

TEST_F(EngineerTest, AClearingThatFailsLeavesEveryRow)
{
    const QStringList tables = DatabaseClearing::tablesInOrder();
    QMap<QString, int> before;
    for (const QString& table : tables)
        before[table] = day.count(table);
    // The last table refuses: everything deleted before it must come back.
    Sql::execDirect(day.site.db(), "create exception E_KEEP_OPERATORS 'operators are kept'");
    // The exception has to exist before a trigger can name it. Raised before the delete, it makes
    // the database refuse to remove operators, and the clearing fails after the other tables were
    // emptied.
    Sql::execDirect(day.site.db(), "create trigger KEEP_OPERATORS for TB_OPERATORS before delete as begin "
                                   "exception E_KEEP_OPERATORS; end");
    dialogs.answers = {6, 6};
    UiScript script;
    pickTool(script, "miClearDatabase");
    // A clearing that broke off still ends the program, with the same restart warning as a
    // successful one but without the report that it is done.
    EXPECT_EQ(runEngineer(script), EngineerOutcome::EndProgram);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("operators are kept")) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.infos.isEmpty());
    EXPECT_EQ(dialogs.warnings, QStringList({"Orvanta must now restart"}));
    for (const QString& table : tables)
        EXPECT_EQ(day.count(table), before[table]) << table.toStdString();
    // Three orders exist, so a kept counter gives a number above 3, whereas a successful clearing
    // would start again at 1.
    EXPECT_GT(day.order(32, DayFixture::at(12, 0), DayFixture::at(12, 1)), 3); // counters kept too
}

TEST_F(EngineerTest, BrandingRecoloursAtOnceAndIsSavedOnClose)
{
    // The values are written to the settings file before the screen opens, so what its controls
    // show first comes from here.
    IniFile start(day.site.settingsFile());
    start.writeString("Setup", "Branding", "1");
    start.writeString("Setup", "ScreenSize", "1366x768"); // not one of the list
    start.writeString("Setup", "ScreenPortraitMode", "Y");
    start.save(day.site.settingsFile());
    // Opens the file anew on each call, so the result is what is on disk at that moment and not a
    // value remembered from before.
    auto stored = [&](const char* key) { return IniFile(day.site.settingsFile()).readString("Setup", key); };

    UiScript script;
    script.with("fmEngineer", [&](QWidget* screen) {
        auto* branding = screen->findChild<QComboBox*>("cbBranding");
        auto* size = screen->findChild<QComboBox*>("cbScreenSize");
        auto* portrait = screen->findChild<QCheckBox*>("cbPortraitMode");
        EXPECT_EQ(branding->currentIndex(), 1);
        EXPECT_EQ(branding->count(), 5);
        // A stored size that matches no entry leaves the list without a selection. That differs
        // from index 0, which is a choice of its own: the monitor's size.
        EXPECT_EQ(size->currentIndex(), -1);
        EXPECT_TRUE(portrait->isChecked());
        EXPECT_EQ(tooSmallToTouch(screen), QStringList());
        branding->setCurrentIndex(3);
        EXPECT_EQ(dm->Branding(), 3);
        // Samples the drawn screen two pixels from the left edge at half its height, so the test
        // sees the colour actually painted and not only the stored number.
        EXPECT_EQ(screen->grab().toImage().pixelColor(2, screen->height() / 2), Branding::colour(3));
        EXPECT_EQ(stored("Branding"), "1"); // saved only on Close
        portrait->setChecked(false);
    });
    script.click("fmEngineer", "cmClose");
    runEngineer(script);
    EXPECT_EQ(stored("Branding"), "3");
    EXPECT_EQ(stored("ScreenSize"), "1366x768"); // no size chosen: the stored one stays
    EXPECT_EQ(stored("ScreenPortraitMode"), "N");

    UiScript again;
    again.with("fmEngineer",
               [](QWidget* screen) { screen->findChild<QComboBox*>("cbScreenSize")->setCurrentText("1280x1024"); });
    again.click("fmEngineer", "cmClose");
    runEngineer(again);
    EXPECT_EQ(stored("ScreenSize"), "1280x1024");

    // Back to no size of the site's own: the window takes the monitor's again, and a site
    // without one keeps none when the screen is closed.
    for (int round = 0; round < 2; ++round) {
        QString shown;
        UiScript monitor;
        monitor.with("fmEngineer", [&](QWidget* screen) {
            auto* size = screen->findChild<QComboBox*>("cbScreenSize");
            shown = size->currentText();
            size->setCurrentIndex(0);
        });
        monitor.click("fmEngineer", "cmClose");
        runEngineer(monitor);
        EXPECT_EQ(shown, round == 0 ? "1280x1024" : "Monitor's size");
        EXPECT_EQ(stored("ScreenSize"), "");
        // Reads the saved file the way the site's settings are read, to show that an empty entry
        // counts as no size set and not as a size.
        EXPECT_FALSE(SiteSettings::read(IniFile(day.site.settingsFile()), day.site.folder()).screenSizeSet);
    }
}

TEST_F(EngineerTest, SendForReviewUploadsABackupOrSaysWhyNot)
{
    LoopbackUploadServer server("k402916.vendor", "+vun27-kzepti");
    // The accepted case comes first, so the upload counted for it is the only one the server has
    // received by then.
    const struct {
        const char* password; // empty: the built-in default
        bool sent;
    } cases[] = {{"", true}, {"not-the-password", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        // A Password line is added only when the case names one; without it the default must
        // satisfy the server. The site is not restarted, so the settings have to be read again
        // when the transfer starts.
        day.site.writeSettings("[Transfer]\nUrl=" + server.url() + "\nCaFile=" + server.certificateFile() + "\n" +
                               (*c.password ? QString("Password=%1\n").arg(c.password) : QString()));
        dialogs.infos.clear();
        dialogs.errors.clear();
        dialogs.answers = {6};
        UiScript script;
        pickTool(script, "miSendforReview");
        if (!c.sent) {
            // The transfer's form keeps the reason until it is closed.
            script.with("fmBackupTransfer", [](QWidget* form) {
                auto* progress = form->findChild<QLabel*>("lbProgress");
                // A second, empty script serves only to keep events running for up to ten seconds
                // while the upload fails. 401 is the HTTP status for credentials that were not
                // accepted.
                ASSERT_TRUE(UiScript().runUntil([&] { return progress->text().contains("401"); }, 10000))
                    << progress->text().toStdString();
                // The reason is shown on the screen and must not repeat the password that was
                // tried.
                EXPECT_FALSE(progress->text().contains("not-the-password"));
            });
            script.click("fmBackupTransfer", "cmClose");
        }
        script.click("fmEngineer", "cmClose");
        runEngineer(script);
        EXPECT_EQ(dialogs.questions.last(), "Send Data for Review now?");
        if (c.sent) {
            EXPECT_EQ(dialogs.infos,
                      QStringList({"Data successfully transferred for review.", "Database successfully sent"}));
            ASSERT_EQ(server.received().size(), 1);
            // What left the site restores to the site's orders without a single operator, so
            // no PIN hash travels; the copy was made for the transfer and is gone.
            const QString sent = day.site.folder() + "sent.fbk";
            const QString restored = day.site.folder() + "sent.gdb";
            QFile copy(sent);
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(server.received().first());
            // Closing writes out what is still buffered; the restore that follows reads the file
            // by its name and needs it complete.
            copy.close();
            const FirebirdAdmin::Credentials account{"SYSDBA", dm->settings().databasePassword};
            DatabaseBackup::restore(sent, restored, account, {});
            // Counts a table in the restored copy, not in the site. The name is joined into the
            // statement as it stands, so it must be a plain table name.
            const auto countOf = [&](const QString& table) {
                return FirebirdAdmin::queryTexts(restored, account,
                                                 "select cast(count(*) as varchar(12)) from " + table);
            };
            EXPECT_EQ(countOf("TB_TRANSACTIONS"), QStringList{QString::number(orders())});
            EXPECT_EQ(countOf("TB_OPERATORS"), QStringList{"0"});
            // The site keeps its operators: they are absent from the copy that was sent, not
            // deleted at home.
            EXPECT_GT(day.count("TB_OPERATORS"), 0);
            EXPECT_TRUE(filesUnder(dm->settings().localDataFolder + "Backups").isEmpty());
            EXPECT_TRUE(filesUnder(dm->settings().localDataFolder + "Review").isEmpty());
        } else {
            EXPECT_EQ(dialogs.errors,
                      QStringList({"Data could NOT be transferred for review.", "Transfer failed, data not sent"}));
            // A transfer that failed must clean up its copy just like one that succeeded.
            EXPECT_TRUE(filesUnder(dm->settings().localDataFolder + "Review").isEmpty());
        }
        // Checked after both cases, as the connection must be open again whether or not the data
        // was sent.
        EXPECT_TRUE(dm->conx().isOpen());
    }
}

// Every control of the engineer's screens is at least 40 pixels high, as drawn.
TEST_F(EngineerTest, EngineerControlsAreAFingerHigh)
{
    UiScript script;
    script.with("fmEngineer", [](QWidget* screen) {
        auto* brandings = screen->findChild<QComboBox*>("cbBranding");
        brandings->showPopup();
        // The popup needs a moment of event handling to be laid out and shown; its row heights are
        // measured after that.
        waitFor(50);
        // Measures the second entry in the open list, since the rows a finger taps are sized apart
        // from the closed box.
        EXPECT_GE(brandings->view()->visualRect(brandings->model()->index(1, 0)).height(), 40);
        brandings->hidePopup();
        auto* tools = screen->findChild<QMenu*>("pmDBTools");
        tools->popup(screen->mapToGlobal(QPoint(0, 0)));
        waitFor(50);
        for (QAction* item : tools->actions()) {
            // Separators cannot be tapped, so their height does not count.
            if (!item->isSeparator()) {
                EXPECT_GE(tools->actionGeometry(item).height(), 40) << item->text().toStdString();
            }
        }
        // An open popup menu takes the mouse input, so it is hidden before the script goes on to
        // the close button.
        tools->hide();
    });
    script.click("fmEngineer", "cmClose");
    runEngineer(script);

    // The journal form is made directly rather than through the engineer screen, which has already
    // closed.
    TfmJournal journal;
    journal.show();
    waitFor(50);
    for (const char* name : {"fButton", "timeFromUp", "timeFromDown", "timeToUp", "timeToDown"}) {
        // Two widgets share the name fButton, so all matches are measured and not just the first
        // one found.
        for (QWidget* control : journal.findChildren<QWidget*>(name))
            EXPECT_GE(control->height(), 40) << name;
    }
    EXPECT_EQ(journal.findChildren<QWidget*>("fButton").size(), 2);
    // The arrows step the time field beside them.
    const QTime before = journal.timeFrom->time();
    journal.findChild<QToolButton*>("timeFromUp")->click();
    EXPECT_EQ(journal.timeFrom->time(), before.addSecs(3600)); // the hours, as the field starts on them
}

TEST_F(EngineerTest, JournalAndImportUpdatesOpenFromTheScreen)
{
    // A head-office file waiting in the import folder, unchanged for a while.
    const QString import = dm->settings().localDataFolder + "IMPORT/";
    QDir().mkpath(import);
    ASSERT_TRUE(QFile::copy(ORVANTA_SOURCE_DIR "/db/demo/exchange/VATCODES.XML", import + "VATCODES.XML"));
    QFile waiting(import + "VATCODES.XML");
    // Opened for reading and writing, because setting the time needs an open file and opening it
    // for writing alone would empty it.
    ASSERT_TRUE(waiting.open(QIODevice::ReadWrite));
    // The fresh copy is dated back a minute, so the import takes it for a file that is no longer
    // being written.
    waiting.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    waiting.close();

    UiScript script;
    script.click("fmEngineer", "cmJournal");
    script.click("fmJournal", "cmClose");
    script.click("fmEngineer", "cmImportUpdates");
    // The file leaving the folder is the sign that the import has taken it; closing the screen
    // before that would race with the import.
    script.waitUntil([&] { return !QFile::exists(import + "VATCODES.XML"); }, "the import");
    script.click("fmEngineer", "cmClose");
    EXPECT_EQ(runEngineer(script), EngineerOutcome::Continue);
    EXPECT_FALSE(QFile::exists(import + "VATCODES.XML")); // taken in and filed away
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
}

// An engineer screen left open at the till signs off by itself once nobody has touched it for
// the site's time (here 0.6 s), and the journal says so; while it is used it stays.
TEST_F(EngineerTest, AnUnattendedEngineerScreenSignsOffByItself)
{
    // The idle time is written while the site is stopped, so the start that follows runs with it.
    day.site.stop();
    day.site.writeSettings("[Setup]\nStaffIdleMinutes=0.01\n");
    day.site.start();
    QElapsedTimer open;
    bool stillOpenWhileUsed = false;
    UiScript script;
    script.with("fmEngineer", [&](QWidget* screen) {
        open.start();
        // Someone keeps typing for a while: the screen stays.
        for (int i = 0; i < 8; ++i) {
            waitFor(150);
            // Shift counts as use of the screen without entering a character or pressing a button.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
            QApplication::sendEvent(screen, &key);
        }
        stillOpenWhileUsed = screen->isVisible();
    });
    // The script has no closing step, so this returns only when the screen signs off by itself,
    // and that counts as a normal close.
    EXPECT_EQ(runEngineer(script), EngineerOutcome::Continue);
    EXPECT_TRUE(stillOpenWhileUsed);
    // The last key comes about 1200 ms after the start and the limit adds 600 ms, so the screen
    // should close near 1800 ms. Asking for 1700 leaves 100 ms for timer inaccuracy.
    EXPECT_GE(open.elapsed(), 1200 + 500);
    EXPECT_EQ(Sql::scalar(day.site.db(), "select count(*) from TB_JOURNAL where DESCRIPTION = "
                                         "'The engineer screen signed off after 0.01 minutes without a touch'")
                  .toInt(),
              1);
}

TEST_F(EngineerTest, TheEngineerChangesAPinOnTheScreenAndATakenOneIsRefusedThere)
{
    const QString oldPin = EngineerPin::kept();
    // Without a known old PIN, the check at the end that it no longer opens anything would mean
    // nothing.
    ASSERT_FALSE(oldPin.isEmpty());
    // PASS takes the form storedPin makes and not the digits themselves; the lookups at the end of
    // the test pass the same form.
    Sql::exec(day.site.db(),
              "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (7, 'Anna', :P, 2, 'Y')",
              {{"P", dm->storedPin("1234")}});
    QString refused, changed;
    QStringList listed;
    QRect keyBefore, keyAfter; // nothing moves under a finger when the screen speaks
    const auto keyPlace = [](QWidget* screen) {
        auto* key = screen->findChild<QPushButton*>("cm1");
        // The position is taken relative to the whole screen, so a shift of a parent panel shows
        // up as well as a move of the key inside it.
        return QRect(key->mapTo(screen, QPoint(0, 0)), key->size());
    };
    UiScript script;
    script.click("fmEngineer", "cmPins");
    script.with("fmChangePin", [&](QWidget* screen) {
        keyBefore = keyPlace(screen);
        EXPECT_EQ(tooSmallToTouch(screen), QStringList());
        auto* list = screen->findChild<QListWidget*>("lbOperators");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        list->setCurrentRow(0); // the engineer comes first
    });
    // A PIN another operator has: refused, on the screen.
    // A tap on the second field makes the keys type there.
    const auto tapSecondField = [&] {
        // Each call queues one more step, so the tap falls between the keys for the first field
        // and those for the second.
        script.with("fmChangePin", [](QWidget* screen) {
            auto* field = screen->findChild<QLineEdit*>("edAgain");
            waitFor(dm->settings().tapGuardMs + 50); // a real tap, after the pad's guard time
            tapRepeatedly(field, field->rect().center(), 1, 0);
        });
    };
    // Typed the same in both fields, the PIN can be refused only because Anna already has it, not
    // for a mismatch.
    script.clickAll("fmChangePin", {"cm1", "cm2", "cm3", "cm4"});
    tapSecondField();
    script.clickAll("fmChangePin", {"cm1", "cm2", "cm3", "cm4", "cmSave"});
    script.with("fmChangePin", [&](QWidget* screen) {
        refused = screen->findChild<QLabel*>("lbMessage")->text();
        keyAfter = keyPlace(screen);
    });
    // The engineer's own new PIN.
    script.clickAll("fmChangePin", {"cmStar", "cm2", "cm4", "cm6", "cm8", "cmHash"});
    // No step here empties the fields or returns to the first one, so this second attempt relies
    // on the refusal having done both. The star and hash keys are part of the PIN, which makes it
    // *2468#.
    tapSecondField();
    script.clickAll("fmChangePin", {"cmStar", "cm2", "cm4", "cm6", "cm8", "cmHash", "cmSave"});
    script.with("fmChangePin", [&](QWidget* screen) {
        changed = screen->findChild<QLabel*>("lbMessage")->text();
        screen->grab().save(artifactFolder() + "change-pin.png");
    });
    script.click("fmChangePin", "cmClose");
    script.click("fmEngineer", "cmClose");
    runEngineer(script);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first(), "Engineer (engineer)");
    EXPECT_EQ(refused, "That PIN is Anna's: choose another.");
    // The key must have the same place and size before and after the refusal appeared.
    EXPECT_EQ(keyAfter, keyBefore);
    EXPECT_EQ(changed, "The PIN of Engineer (engineer) is changed.");
    EXPECT_EQ(findOperator(day.site.db(), dm->storedPin("*2468#")).type, ltEngineer);
    // An opId of 0 means no operator was found, so the old PIN has stopped working.
    EXPECT_EQ(findOperator(day.site.db(), dm->storedPin(oldPin)).opId, 0);
    // The PIN is held in two places, the operator's row and the kept copy, and a change has to
    // reach both.
    EXPECT_EQ(EngineerPin::kept(), "*2468#");
}

// Creating a site's databases: only for a brand-new site in its own data folder, never half.
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// orvanta-site run on `folder`, with an engine lock folder of its own (it may be killed).
QProcessEnvironment siteToolEnvironment(const QString& folder)
{
    // Starts from the caller's environment, so the tool still finds its libraries, and then moves
    // the lock and registry folders under the test's own folder. They vanish with it and share
    // nothing with other runs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD_LOCK", folder + "/lock");
    env.insert("ORVANTA_REGISTRY_DIR", folder + "/registry");
    return env;
}

// The build passes the directory as a string literal, which the compiler joins to the rest of the
// path.
QString siteTool() { return QStringLiteral(ORVANTA_BINARY_DIR "/bin/orvanta-site"); }

} // namespace

TEST(SiteCreation, AMissingConfiguredDatabaseIsAnErrorNamingItAndNothingIsCreated)
{
    struct Case {
        const char* name;
        QString folder; // RemoteDataFolder, relative to the site
    };
    // The second case has no slash at the end, so the folder and file name run together as
    // "DataOrvanta.gdb". The path that is looked for is therefore not in Data, even though the
    // setting seems to name the default folder.
    for (const Case& c : {Case{"another folder", "elsewhere/"}, Case{"trailing slash missing", "Data"},
                          Case{"share not mounted", "mnt/share/"}}) {
        TempSite site;
        // This folder exists but is empty, unlike mnt/share, so both a missing file and a missing
        // folder are covered.
        QDir().mkpath(site.folder() + "elsewhere");
        // The settings must be on disk before the start, which reads them.
        site.writeSettings("[Setup]\nRemoteDataFolder=" + site.folder() + c.folder + "\n");
        ScriptedDialogs dialogs;
        Tdm& dm = site.start(false);
        EXPECT_FALSE(dm.PerformDBChecks()) << c.name;
        ASSERT_FALSE(dialogs.errors.isEmpty()) << c.name;
        // The message has to show the full path that was tried, so that a mistyped folder can be
        // recognised.
        EXPECT_TRUE(dialogs.errors.first().contains(site.folder() + c.folder + "Orvanta.gdb"))
            << c.name << ": " << dialogs.errors.first().toStdString();
        EXPECT_TRUE(dialogs.errors.first().contains("does not exist")) << c.name;
        site.stop();
        // The default Data folder is checked too: a configured site must not quietly fall back to
        // fresh databases there.
        for (const QString& file : {site.folder() + c.folder + "Orvanta.gdb", site.folder() + c.folder + "OVAdmin.gdb",
                                    site.folder() + "Data/Orvanta.gdb"})
            EXPECT_FALSE(QFileInfo::exists(file)) << c.name << ": " << file.toStdString();
    }
}

TEST(SiteCreation, AConfiguredFolderGetsItsDatabasesWhenAskedFor)
{
    QTemporaryDir dir;
    QFile settings(dir.path() + "/Orvanta.dat");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(("[Setup]\nRemoteDataFolder=" + dir.path() + "/shared/\n").toUtf8());
    settings.close();
    QProcess tool;
    tool.setProcessEnvironment(siteToolEnvironment(dir.path()));
    // Run without --create first. The shared folder is not there, and the tool must end with an
    // error instead of building a site in it.
    tool.start(siteTool(), {"--site", dir.path()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_NE(tool.exitCode(), 0); // not without being asked
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/shared/Orvanta.gdb"));
    // The same process object can be started again because the first run has finished. Only the
    // extra option differs between the two runs.
    tool.start(siteTool(), {"--site", dir.path(), "--create"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/shared/Orvanta.gdb"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/shared/OVAdmin.gdb"));
}

TEST(SiteCreation, AFirstStartKilledAtAnyPointLeavesNoHalfBuiltDatabase)
{
    // The delays in milliseconds spread the kill from the very beginning of the start to well into
    // it, so that different stages of the building are cut off. Where a given delay lands depends
    // on the machine, so the checks below hold for any stage.
    for (int delay : {0, 40, 120, 220, 320, 450, 600}) {
        QTemporaryDir dir;
        const QProcessEnvironment env = siteToolEnvironment(dir.path());
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(siteTool(), {"--site", dir.path()});
        ASSERT_TRUE(first.waitForStarted());
        QThread::msleep(delay);
        // On Unix this is SIGKILL, which gives the process no chance to tidy up. Waiting for its
        // end keeps the two starts from overlapping.
        first.kill();
        first.waitForFinished();

        // Whatever the first start left, the next one ends with a complete site.
        QProcess next;
        next.setProcessEnvironment(env);
        next.start(siteTool(), {"--site", dir.path()});
        ASSERT_TRUE(next.waitForFinished(60000));
        ASSERT_EQ(next.exitCode(), 0) << "killed after " << delay
                                      << " ms: " << next.readAllStandardError().toStdString();
        // Files named *.building are databases still under construction. One left by the killed
        // run must be gone after the next start.
        EXPECT_EQ(QDir(dir.path() + "/Data").entryList({"*.building"}, QDir::Files), QStringList()) << delay;

        // A name of its own for each round, since Qt's connection names are shared across the
        // process.
        const QString connection = QStringLiteral("created-%1").arg(delay);
        {
            QSqlDatabase db = SiteDatabases::open(connection, dir.path() + "/Data/Orvanta.gdb", "SYSDBA", "quartzpin");
            // Only two columns are given, yet the row must come back with day order number 1 and a
            // barcode of 13 characters. The database fills these in itself, so the check shows
            // that more than the bare tables were built.
            Sql::exec(db, "insert into TB_TRANSACTIONS (TAID, PRICE) values (next value for GEN_TAID, 0)");
            EXPECT_EQ(Sql::scalar(db, "select DAY_ORDER_NUMBER from TB_TRANSACTIONS").toInt(), 1) << delay;
            EXPECT_EQ(Sql::scalar(db, "select char_length(TA_BARCODE) from TB_TRANSACTIONS").toInt(), 13) << delay;
            EXPECT_EQ(Sql::scalar(db, "select count(*) from TB_OPERATORS").toInt(), 2) << delay; // engineer, display
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
}

TEST(SiteCreation, ASettingsFileThatCannotBeReadStopsTheStartWithoutTouchingADatabase)
{
    TempSite site;
    {
        // The block closes the file, and so writes it out, before the site starts. Its third line,
        // "ScreenSi", has no equals sign and is the one the message must name.
        QFile file(site.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Setup]\nRemoteDataFolder=dbhost:/srv/orvanta/\nScreenSi"); // cut off while being copied
    }
    ScriptedDialogs dialogs;
    Tdm& dm = site.start(false);
    EXPECT_FALSE(dm.PerformDBChecks());
    ASSERT_FALSE(dialogs.errors.isEmpty());
    // The whole text is compared, since it has to tell the user which file, which line and what to
    // do next.
    EXPECT_EQ(dialogs.errors.first(), "The settings file " + site.settingsFile() +
                                          " cannot be used: line 3 is not a setting. Correct it or put back a good "
                                          "copy, then start the program again.");
    site.stop();
    EXPECT_FALSE(QFileInfo::exists(site.folder() + "Data/Orvanta.gdb"));
}

// PINs never travel on a command line, nor in a file that others can read: the site tool takes
// them from standard input or from a file only its owner can read.
TEST(SiteTool, OperatorsComeFromStandardInputOrAPrivateFileOnly)
{
    TempSite site;
    const QString file = site.folder() + "operators.txt";
    // The rows share one site and run in order. A refused run must end with status 2 and add
    // nobody, so of the three names only Bob and Cyd may be found at the end.
    const struct {
        const char* what;
        QStringList arguments;
        QByteArray input;
        int fileMode; // of the operator file, -1 for none
        int exitCode;
    } cases[] = {
        {"a PIN on the command line", {"--operator", "Ann:1234:2"}, {}, -1, 2},
        {"a file others can read", {"--operators", file}, {}, 0644, 2},
        {"a file only its owner can read", {"--operators", file}, {}, 0600, 0},
        {"standard input", {"--operators", "-"}, "Cyd:3456:3\n", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fileMode >= 0) {
            QFile list(file);
            ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
            list.write("Bob:2345:2\n");
            list.close();
            // The mode is set explicitly because the one given at creation depends on the umask.
            // 0644 lets others read the file and is refused; 0600 is accepted.
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.fileMode)), 0);
        }
        QProcess tool;
        tool.setProcessEnvironment(siteToolEnvironment(site.folder()));
        tool.start(siteTool(), QStringList{"--site", site.folder()} + c.arguments);
        tool.write(c.input);
        // Closing the channel gives the tool its end of input. Without it, a run with "-" would go
        // on waiting for more lines until the timeout.
        tool.closeWriteChannel();
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), c.exitCode) << tool.readAllStandardError().toStdString();
    }
    // The site is opened here only after the tool's runs have ended, so the names are read from
    // what they left on disk.
    site.start();
    QStringList names;
    // The type filter keeps the operators that come with a new site out of the list, and the
    // ordering makes the comparison stable.
    QSqlQuery rows = Sql::exec(site.db(), "select OPNAME from TB_OPERATORS where OP_TYPE in (2, 3) order by OPNAME");
    while (rows.next())
        names << rows.value(0).toString();
    EXPECT_EQ(names, (QStringList{"Bob", "Cyd"}));
}

// The site tool's command line: help and version answer and end; an unknown option, a missing
// value or no site at all is a usage error (status 2), and none of them makes a site anywhere.
TEST(SiteTool, ItsCommandLineIsCheckedBeforeAnythingIsMade)
{
    QTemporaryDir folder;
    const struct {
        const char* what;
        QStringList arguments;
        int exitCode;
        const char* says; // on standard output or error
    } cases[] = {
        {"help", {"--help"}, 0, "--operators <FILE>"},
        {"version", {"--version"}, 0, "orvanta-site 0."},
        {"an unknown option", {"--site", folder.path() + "/a", "--colour"}, 2, "Unknown option 'colour'"},
        {"a missing value", {"--site", folder.path() + "/b", "--load"}, 2, "Missing value after '--load'"},
        {"no site", {"--audit"}, 2, "No site: give --site DIR"},
        {"a stray argument", {"--site", folder.path() + "/c", "extra"}, 2, "Unexpected argument: extra"},
    };
    for (const auto& c : cases) {
        QProcess tool;
        QProcessEnvironment env = siteToolEnvironment(folder.path());
        // An inherited ORVANTA_SITE could supply the folder that the "no site" row leaves out.
        env.remove("ORVANTA_SITE");
        tool.setProcessEnvironment(env);
        // A site made by mistake under a relative path would land in the temporary folder as well.
        tool.setWorkingDirectory(folder.path());
        tool.start(siteTool(), c.arguments);
        ASSERT_TRUE(tool.waitForFinished(60000)) << c.what;
        EXPECT_EQ(tool.exitCode(), c.exitCode) << c.what;
        // Both streams are joined, since the answer may come on either. The lock and registry
        // folders may appear beside the sites, so the last check looks just for a, b and c.
        const QString said = QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError());
        EXPECT_TRUE(said.contains(c.says)) << c.what << ": " << said.toStdString();
    }
    // Nothing was made: no site folder.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).filter(QRegularExpression("^[abc]$")),
        QStringList());
}

// Tills whose databases are on a server that is not there: they wait at start and go on to the
// PIN pad once it answers; a server killed under running tills ends them (message, countdown),
// and tills started again, as their kiosk session does, wait and come back when it returns.
// The server is a private instance of this test's own, started and killed here.
#include "../support/UiScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test has a server of its own, on a port of its own: ctest runs them side by side.
constexpr const char* kPortOfTillsWaiting = "3063";
constexpr const char* kPortOfRefusals = "3064";
constexpr const char* kPassword = "orvanta-test";

class OwnServer {
public:
    OwnServer(const QString& root, const QString& port) : m_root(root), m_port(port) {}
    bool start() { return run("start"); }
    // Killed, as a power cut or a crash ends it: no clean shutdown.
    void kill()
    {
        QFile pid(m_root + "/firebird.pid");
        if (pid.open(QIODevice::ReadOnly))
            ::kill(pid_t(pid.readAll().trimmed().toInt()), SIGKILL);
    }
    ~OwnServer() { run("stop"); }

private:
    bool run(const char* what)
    {
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANTA_TEST_SERVER_PORT", m_port);
        env.insert("ORVANTA_TEST_SERVER_ROOT", m_root);
        env.insert("ORVANTA_TEST_SERVER_PASSWORD", kPassword);
        script.setProcessEnvironment(env);
        script.start("bash", {ORVANTA_SOURCE_DIR "/scripts/firebird-server.sh", what});
        return script.waitForFinished(60000) && script.exitCode() == 0;
    }
    QString m_root;
    QString m_port;
};

// A till: its own site folder (settings naming the server), its own process.
struct Till {
    Till(const QString& folder, const QString& port, const QString& data, const QString& password = kPassword)
        : site(folder)
    {
        QDir().mkpath(site);
        QFile settings(site + "/Orvanta.dat");
        settings.open(QIODevice::WriteOnly);
        settings.write(QString("[Setup]\nRemoteDataFolder=localhost/%1:%2/\n[Database]\nPassword=%3\n")
                           .arg(port, data, password)
                           .toUtf8());
        env.insert("FIREBIRD_LOCK", site + "/lock");
        env.insert("ORVANTA_REGISTRY_DIR", site + "/registry");
        env.insert("ORVANTA_BUS_DIR", site + "/bus");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
    }
    void start() { process.start(ORVANTA_BINARY_DIR "/bin/Orvanta", {"--site", site}); }
    QString log() const
    {
        QString text;
        for (const QString& name : QDir(site + "/logs").entryList({"Orvanta_*.log"})) {
            QFile file(site + "/logs/" + name);
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }
    int count(const QString& text) const { return int(log().count(text)); }
    // What it wrote to standard error (the journal, under its service) so far.
    QString journal()
    {
        said += QString::fromUtf8(process.readAllStandardError());
        return said;
    }
    QString said;

    QString site;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess process;
};

// The folder of the site's databases on the server, which the server may write.
QString serverDataFolder(const QTemporaryDir& base)
{
    const QString data = base.path() + "/data";
    QDir().mkpath(data);
    QFile::setPermissions(data, QFileDevice::Permissions(0x7777));
    return data;
}

} // namespace

TEST(ServerWait, TillsWaitForTheServerAtStartAndComeBackAfterItWasKilled)
{
    QTemporaryDir base;
    OwnServer server(base.path() + "/server", kPortOfTillsWaiting);
    const QString data = serverDataFolder(base);
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<Till>> tills;
    for (int i = 0; i < 2; ++i)
        tills.push_back(std::make_unique<Till>(base.path() + QString("/till%1").arg(i), kPortOfTillsWaiting, data));
    {
        QProcess create;
        create.setProcessEnvironment(tills[0]->env);
        create.start(ORVANTA_BINARY_DIR "/bin/orvanta-site", {"--site", tills[0]->site, "--create"});
        ASSERT_TRUE(create.waitForFinished(60000));
        ASSERT_EQ(create.exitCode(), 0) << create.readAllStandardError().toStdString();
    }
    server.kill();

    // Started before the server: they wait and say so.
    for (auto& till : tills)
        till->start();
    const auto all = [&](const std::function<bool(Till&)>& holds) {
        return std::all_of(tills.begin(), tills.end(), [&](auto& t) { return holds(*t); });
    };
    ASSERT_TRUE(UiScript().runUntil(
        [&] { return all([](Till& t) { return t.count("Waiting for the database server at localhost/") > 0; }); },
        30000));
    UiScript().runUntil([] { return false; }, 4000); // a few tries fail meanwhile
    for (auto& till : tills)
        EXPECT_EQ(till->process.state(), QProcess::Running);

    ASSERT_TRUE(server.start());
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(
        UiScript().runUntil([&] { return all([](Till& t) { return t.count("At the PIN pad") == 1; }); }, 20000));
    const qint64 firstReturn = back.elapsed();
    EXPECT_LT(firstReturn, 10000);

    // Killed under the running tills: each learns of it at its PIN pad, says so and ends by itself.
    server.kill();
    ASSERT_TRUE(UiScript().runUntil(
        [&] { return all([](Till& t) { return t.process.state() == QProcess::NotRunning; }); }, 60000));
    for (auto& till : tills) {
        EXPECT_EQ(till->process.exitCode(), 0);
        EXPECT_TRUE(till->log().contains("Database connection lost")) << till->log().toStdString();
        till->start(); // as the kiosk session's service starts it again
    }
    ASSERT_TRUE(UiScript().runUntil(
        [&] { return all([](Till& t) { return t.count("Waiting for the database server") >= 2; }); }, 30000));
    ASSERT_TRUE(server.start());
    back.restart();
    ASSERT_TRUE(
        UiScript().runUntil([&] { return all([](Till& t) { return t.count("At the PIN pad") == 2; }); }, 20000));
    const qint64 secondReturn = back.elapsed();
    EXPECT_LT(secondReturn, 10000);
    std::printf("tills at their PIN pads %.1f s after the server started, %.1f s after it came back from a kill\n",
                firstReturn / 1000.0, secondReturn / 1000.0);

    for (auto& till : tills) {
        ::kill(pid_t(till->process.processId()), SIGTERM);
        EXPECT_TRUE(till->process.waitForFinished(15000));
    }
}

TEST(ServerWait, ATillTheServerRefusesSaysWhyAndGoesOnOnceItCan)
{
    QTemporaryDir base;
    OwnServer server(base.path() + "/server", kPortOfRefusals);
    const QString data = serverDataFolder(base);
    ASSERT_TRUE(server.start());
    Till wrongPassword(base.path() + "/till-password", kPortOfRefusals, data, "not-the-password");
    Till noDatabase(base.path() + "/till-nodata", kPortOfRefusals, data); // the site's databases are not made yet
    struct Case {
        Till& till;
        QString said;
    };
    const Case cases[] = {
        {wrongPassword,
         "The database server at localhost/" + QString(kPortOfRefusals) + " refused the user SYSDBA: wrong password"},
        {noDatabase, "There is no database at " + data + "/Orvanta.gdb on localhost/" + QString(kPortOfRefusals)},
    };
    for (const Case& c : cases)
        c.till.start();
    for (const Case& c : cases) {
        EXPECT_TRUE(UiScript().runUntil([&] { return c.till.journal().contains(c.said); }, 30000))
            << c.said.toStdString() << "\n" << c.till.journal().toStdString();
        EXPECT_TRUE(c.till.log().contains(c.said)) << c.till.log().toStdString();
        EXPECT_FALSE(c.till.journal().contains("Waiting for the database server")) << c.till.journal().toStdString();
        EXPECT_FALSE(c.till.journal().contains("not-the-password"));
        EXPECT_EQ(c.till.process.state(), QProcess::Running);
    }
    // Once the databases are made, the till that found none goes on by itself.
    QProcess create;
    create.setProcessEnvironment(noDatabase.env);
    create.start(ORVANTA_BINARY_DIR "/bin/orvanta-site", {"--site", noDatabase.site, "--create"});
    ASSERT_TRUE(create.waitForFinished(60000));
    ASSERT_EQ(create.exitCode(), 0) << create.readAllStandardError().toStdString();
    EXPECT_TRUE(UiScript().runUntil([&] { return noDatabase.count("At the PIN pad") == 1; }, 20000));
    EXPECT_EQ(wrongPassword.count("At the PIN pad"), 0);
    for (const Case& c : cases) {
        ::kill(pid_t(c.till.process.processId()), SIGTERM);
        EXPECT_TRUE(c.till.process.waitForFinished(15000));
    }
}

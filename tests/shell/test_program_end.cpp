// The program itself, asked by the system to end (shutdown, logout): it ends as "Back" does.
#include "../support/UiScript.h"

#include "platform/TerminationSignals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// A site in a temporary folder made by the site tool, and the program started on it as its own
// process, waiting at the PIN pad.
struct RunningSite {
    explicit RunningSite(const QStringList& siteToolArguments = {})
    {
        env.insert("FIREBIRD_LOCK", site.path() + "/lock");
        env.insert("ORVANTA_REGISTRY_DIR", site.path() + "/registry");
        env.insert("ORVANTA_BUS_DIR", site.path() + "/bus");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess prepare;
        prepare.setProcessEnvironment(env);
        prepare.start(ORVANTA_BINARY_DIR "/bin/orvanta-site", QStringList{"--site", site.path()} + siteToolArguments);
        prepared = prepare.waitForFinished(60000) && prepare.exitCode() == 0;
        orvanta.setProcessEnvironment(env);
        orvanta.start(ORVANTA_BINARY_DIR "/bin/Orvanta", {"--site", site.path()});
        started = prepared && orvanta.waitForStarted();
        UiScript().runUntil([] { return false; }, 2500); // at the PIN pad
    }
    QTemporaryDir site;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess orvanta;
    bool prepared = false, started = false;
};

// What the main program has written to its log so far.
QString programLog(const QTemporaryDir& site)
{
    QString log;
    for (const QString& name : QDir(site.path() + "/logs").entryList({"Orvanta_*.log"})) {
        QFile file(site.path() + "/logs/" + name);
        if (file.open(QIODevice::ReadOnly))
            log += QString::fromUtf8(file.readAll());
    }
    return log;
}

} // namespace

TEST(ProgramEnd, TerminationSignalsArriveInTheEventLoop)
{
    TerminationSignals terminationSignals;
    QList<int> received;
    QObject::connect(&terminationSignals, &TerminationSignals::received, [&](int n) { received << n; });
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        std::raise(signalNumber); // without the handler each would end this test program
    EXPECT_TRUE(UiScript().runUntil([&] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT, SIGHUP}));
}

TEST(ProgramEnd, SigtermEndsTheRunningProgramCleanly)
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        RunningSite running;
        ASSERT_TRUE(running.started);
        QTemporaryDir& site = running.site;
        QProcess& orvanta = running.orvanta;
        ASSERT_EQ(orvanta.state(), QProcess::Running);
        ::kill(pid_t(orvanta.processId()), signalNumber);
        ASSERT_TRUE(orvanta.waitForFinished(15000)) << "still running after signal " << signalNumber;
        EXPECT_EQ(orvanta.exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(orvanta.exitCode(), 0) << signalNumber;

        const QString log = programLog(site);
        EXPECT_TRUE(log.contains(QString("Asked to end (signal %1)").arg(signalNumber))) << log.toStdString();
    }
}

// Two embedded engines cannot share a site's databases: a second program started on the site
// says so in plain words, holds no database and ends on request, and the first runs on.
TEST(ProgramStart, ASecondProgramOnTheSameEmbeddedSiteSaysTheSiteIsOpenAndEnds)
{
    RunningSite running;
    ASSERT_TRUE(running.started);
    QProcess second;
    second.setProcessEnvironment(running.env);
    second.start(ORVANTA_BINARY_DIR "/bin/Orvanta", {"--site", running.site.path()});
    ASSERT_TRUE(second.waitForStarted());
    QString log;
    UiScript().runUntil([&] { return (log = programLog(running.site)).contains("already open"); }, 15000);
    EXPECT_TRUE(log.contains("Orvanta is already open on this site on this machine")) << log.toStdString();
    EXPECT_FALSE(log.contains("I/O error")) << "an engine error reached the log: " << log.toStdString();
    ::kill(pid_t(second.processId()), SIGTERM);
    EXPECT_TRUE(second.waitForFinished(5000)) << "the second program stayed after SIGTERM";

    ASSERT_EQ(running.orvanta.state(), QProcess::Running);
    ::kill(pid_t(running.orvanta.processId()), SIGTERM);
    ASSERT_TRUE(running.orvanta.waitForFinished(15000));
    EXPECT_EQ(running.orvanta.exitCode(), 0);
}

// What the programs write for a site (its databases, logs, settings, printouts) is readable by
// the owner and the group only: another user of the machine reads none of it.
TEST(ProgramFiles, WhatTheProgramsWriteIsNotReadableByOthers)
{
    RunningSite running({"--load", ORVANTA_SOURCE_DIR "/db/demo/catalogue.sql"});
    ASSERT_TRUE(running.started);
    const QTemporaryDir& site = running.site;
    QProcess& orvanta = running.orvanta;
    ::kill(pid_t(orvanta.processId()), SIGTERM);
    ASSERT_TRUE(orvanta.waitForFinished(15000));

    const QFileDevice::Permissions others = QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QStringList open;
    int seen = 0;
    QDirIterator it(site.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink() || entry.filePath().startsWith(site.path() + "/lock"))
            continue; // the database engine's own lock files
        ++seen;
        if (entry.permissions() & others)
            open << entry.filePath().mid(site.path().size());
    }
    EXPECT_GT(seen, 3);
    EXPECT_TRUE(open.isEmpty()) << open.join(", ").toStdString();
}

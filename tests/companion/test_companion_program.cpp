// The companion as the program the main program starts: one per user, ending on its own when
// the main program stops answering.
#include "../support/TempSite.h"
#include "../support/UiScript.h"

#include "platform/MessageBus.h"

#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

TEST(CompanionProgram, OnlyOneRunsAndItEndsWhenTheMainProgramStops)
{
    TempSite site; // its own message folder
    site.writeSettings("[Setup]\nAllowDisplaySwitch=1\n");
    MessageBus main;
    QSet<qint64> askers;
    bool answering = true;
    QObject::connect(&main, &MessageBus::received, [&](const QString& name, qint64 w, qint64) {
        if (name != "WM_OVWHEREAREYOU")
            return;
        askers.insert(w);
        if (answering)
            main.post(w, "WM_OVIAMHERE", 0, 1024);
    });

    auto start = [&](QProcess& companion) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVANTA_SITE", site.folder());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        companion.setProcessEnvironment(environment);
        companion.start(ORVANTA_BINARY_DIR "/bin/OrvantaService", {});
    };
    QProcess first, second;
    start(first);
    start(second);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(second.waitForStarted());

    // One of the two gives way at once; the other keeps asking.
    UiScript().runUntil([&] { return first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning; },
                        5000);
    QProcess& gaveWay = first.state() == QProcess::NotRunning ? first : second;
    QProcess& stayed = &gaveWay == &first ? second : first;
    ASSERT_EQ(gaveWay.state(), QProcess::NotRunning);
    EXPECT_EQ(gaveWay.exitCode(), 0);
    UiScript().runUntil([] { return false; }, 1000);
    EXPECT_EQ(stayed.state(), QProcess::Running);
    EXPECT_EQ(askers.size(), 1);

    // The main program goes quiet: the companion ends about two seconds later.
    answering = false;
    QElapsedTimer quiet;
    quiet.start();
    EXPECT_TRUE(UiScript().runUntil([&] { return stayed.state() == QProcess::NotRunning; }, 5000));
    EXPECT_GE(quiet.elapsed(), 1800);
    EXPECT_LE(quiet.elapsed(), 3500);
    EXPECT_EQ(stayed.exitCode(), 0);
}

// Start-up and logon figures, measured side by side in one run:
//   - process start to the PIN pad on screen, against a bare Qt program that opens the same
//     database and shows an empty window (target: within 1.5 times);
//   - one PIN logon round trip: hash, operator lookup and journal row (target: under 150 ms).
#include "data/EngineerPin.h"
#include "data/dm_main.h"
#include "platform/AppPaths.h"
#include "shell/OperatorLogon.h"

#include "BenchSupport.h"
#include "ExitWhenPainted.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

// From the program's start to the moment it says its window was drawn.
double timeProcess(const QString& program, const QStringList& args)
{
    QProcess process;
    const long long started = monotonicNs();
    process.start(program, args);
    process.waitForFinished(60000);
    bool drawn = false;
    const long long drawnAt = process.readAllStandardOutput().trimmed().toLongLong(&drawn);
    if (process.exitCode() != 0 || !drawn) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return 0;
    }
    return double(drawnAt - started) / 1e6;
}

// How fast each of two busy threads runs beside the other, against one running alone: about 1
// when the process has two cores of its own, well below when a virtual machine's two cores share
// the host's cores with other work. The program's start works on both cores at once and the
// yardstick on one, so a figure well below 1 means the ratio is no quiet machine's.
double twoCoreSpeed()
{
    const unsigned long steps = 100000000UL / (qEnvironmentVariableIsSet("ORVANTA_BENCH_SMALL") ? 100 : 1);
    const auto spin = [steps](double& ms) {
        QElapsedTimer clock;
        clock.start();
        volatile unsigned long sum = 0;
        for (unsigned long i = 0; i < steps; ++i)
            sum = sum + i * i;
        ms = msSince(clock);
    };
    std::vector<double> speeds;
    for (int round = 0; round < 3; ++round) {
        double alone = 0, first = 0, second = 0;
        spin(alone);
        std::thread a(spin, std::ref(first)), b(spin, std::ref(second));
        a.join();
        b.join();
        speeds.push_back(alone / std::max(first, second));
    }
    return medianMs(speeds);
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenScreensUnlessSet();
    QApplication app(argc, argv);
    BenchSite site;
    const QString binDir = QCoreApplication::applicationDirPath();
    const QString database = site.path() + "/Data/Orvanta.gdb";

    // The first start creates the site; the measured starts find it in place.
    timeProcess(binDir + "/bench_orvanta_to_pad", {"--site", site.path()});

    // A start takes tens of milliseconds on a machine whose neighbours vary: enough runs that
    // the median holds still.
    const double speedBefore = twoCoreSpeed();
    const int runs = std::max(3, benchSize(41));
    std::vector<double> orvanta, bare;
    for (int i = 0; i < runs; ++i) {
        orvanta.push_back(timeProcess(binDir + "/bench_orvanta_to_pad", {"--site", site.path()}));
        bare.push_back(timeProcess(binDir + "/bench_bare_window", {database}));
    }
    const double o = medianMs(orvanta), b = medianMs(bare);
    std::printf("start to PIN pad:        %8.1f ms (median of %d)\n", o, runs);
    std::printf("bare Qt + same database: %8.1f ms (median of %d)\n", b, runs);
    std::printf("ratio:                   %8.2f (target <= 1.50)\n", o / b);
    std::printf("two busy threads at once: each at %.2f of one's speed before, %.2f after (below 0.9 the two cores "
                "were shared: not a quiet run)\n",
                speedBefore, twoCoreSpeed());

    AppPaths::setProgramName("Orvanta");
    AppPaths::setSiteFolder(site.path());
    Tdm dm;
    std::vector<double> logons;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer clock;
        clock.start();
        const LogonResult who = findOperator(dm.conx(), dm.storedPin(EngineerPin::kept()));
        recordSignOn(dm.conx(), who);
        logons.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (who.type != ltEngineer)
            std::fprintf(stderr, "logon failed\n");
    }
    std::printf("PIN logon round trip:    %8.1f ms (median of 20, target < 150)\n", medianMs(logons));
    return 0;
}

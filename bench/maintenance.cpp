// Maintenance figures: backup and restore of a 50 MB database through the service manager
// against the engine's own gbak doing the same job on the same file (target: within 1.2 times
// gbak's time), and how soon the companion's strip follows a main window that moved
// (target < 200 ms).
#include "companion/fms_main.h"
#include "maintenance/DatabaseBackup.h"
#include "platform/MessageBus.h"

#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <vector>

namespace {

const qint64 kDatabaseBytes = qint64(benchSize(50)) * 1024 * 1024;
constexpr int kRuns = 3;

double timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return msSince(clock);
}

// gbak's output is read as it comes, as the backup screen reads the service's lines.
void gbak(const QStringList& arguments, const FirebirdAdmin::Credentials& account)
{
    QProcess process;
    process.start("gbak", QStringList{"-user", account.user, "-password", account.password} + arguments);
    while (process.state() != QProcess::NotRunning && process.waitForReadyRead(600000))
        process.readAllStandardOutput();
    process.waitForFinished(600000);
    if (process.exitCode() != 0)
        std::fprintf(stderr, "gbak failed: %s\n", process.readAllStandardError().constData());
}

// The backup's options: limbo transactions ignored, the non-transportable format, every step
// told. gbak's own default, the transportable format told quietly, is about a sixth quicker
// (the non-transportable format run-length packs every record); it is printed for comparison.
const QStringList kSameJob{"-l", "-nt", "-v"};

void backupAndRestore(BenchProgram& program)
{
    const QSqlDatabase db = program.dm().conx();
    const int product = addBenchProduct(db);
    const QString live = program.dm().settings().localMainDatabase();
    while (QFileInfo(live).size() < kDatabaseBytes)
        addBenchOrders(db, product, benchSize(20000), 3, 32, true);
    const qint64 size = QFileInfo(live).size();
    const FirebirdAdmin::Credentials account{program.dm().settings().databaseUser,
                                             program.dm().settings().databasePassword};
    program.dm().conx().close();
    program.dm().Timer1().stop();

    // gbak is a program of its own: it cannot open a file this process's engine has had open, so
    // it works on a copy of the same bytes.
    const QString folder = program.sitePath() + "/bench-backups/";
    QDir().mkpath(folder);
    const QString sameBytes = folder + "copy.gdb";
    QFile::copy(live, sameBytes);
    std::vector<double> ours, theirs, theirsDefault, oursRestore, theirsRestore;
    for (int run = 0; run < kRuns; ++run) {
        const QString mine = folder + QString("ours%1.fbk").arg(run);
        const QString engine = folder + QString("gbak%1.fbk").arg(run);
        ours.push_back(timed([&] { DatabaseBackup::backup(live, mine, account, {}); }));
        theirs.push_back(timed([&] { gbak(kSameJob + QStringList{"-b", sameBytes, engine}, account); }));
        QFile::remove(engine);
        theirsDefault.push_back(timed([&] { gbak({"-b", sameBytes, engine}, account); }));
        oursRestore.push_back(timed([&] { DatabaseBackup::restore(mine, live, account, {}); }));
        const QString copy = folder + QString("gbak%1.fdb").arg(run);
        theirsRestore.push_back(timed([&] { gbak({"-v", "-c", mine, copy}, account); }));
        QFile::remove(copy);
    }
    const double backup = medianMs(ours), backupGbak = medianMs(theirs);
    const double restore = medianMs(oursRestore), restoreGbak = medianMs(theirsRestore);
    std::printf("backup of a %.0f MB database: %7.0f ms, gbak %7.0f ms: %.2f times (median of %d, target < 1.2)\n",
                double(size) / 1048576.0, backup, backupGbak, backup / backupGbak, kRuns);
    std::printf("  (gbak in its default format, quietly: %.0f ms, %.2f times)\n", medianMs(theirsDefault),
                backup / medianMs(theirsDefault));
    std::printf("restore of that backup with check and swap: %7.0f ms, gbak %7.0f ms: %.2f times (median of %d, "
                "target < 1.1)\n",
                restore, restoreGbak, restore / restoreGbak, kRuns);
}

// A stand-in main program that answers with where its window is, and the companion in this
// process: how long after the window moved does the strip stand at its new place?
void stripFollowing(BenchProgram& program)
{
    MessageBus mainBus;
    int top = 0;
    QObject::connect(&mainBus, &MessageBus::received, [&](const QString& name, qint64 w, qint64) {
        if (name == "WM_OVWHEREAREYOU")
            mainBus.post(w, "WM_OVIAMHERE", top, 1024);
    });
    MessageBus companionBus;
    TfmsMain companion(companionBus, program.sitePath() + "/Orvanta.dat");
    mainBus.post(companionBus.handle(), "WM_OVISOPERATOR", 2, 0);
    auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    waitFor([&] { return companion.strip() && companion.strip()->isVisible(); });
    std::vector<double> follows;
    for (int i = 1; i <= 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        top = 10 * i;
        waitFor([&] { return companion.strip()->y() == top + 2; });
        follows.push_back(msSince(clock));
    }
    std::printf("companion strip following a moved main window: %5.0f ms (median of 7, target < 200)\n",
                medianMs(follows));
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    stripFollowing(program);
    backupAndRestore(program);
    return 0;
}

// One till of the multi-till tests, as a process of its own: connects to the database named on
// the command line, says "ready", waits for "go TIME" on its input (TIME in milliseconds since
// the epoch, the same for every till), does its work at that moment and says "done".
//   till_worker DATABASE PASSWORD ORDERS PRODUCT        places ORDERS confirmed orders of PRODUCT
//   till_worker DATABASE PASSWORD take:OPERATOR KEYS    takes the orders KEYS (comma separated) for
//                                                       the operator, as the staff board does, and
//                                                       says "took KEY" for each one it got
//   till_worker DATABASE PASSWORD dayend:FOLDER AGE     closes the open day as the day end does,
//                                                       its file in FOLDER, sweeping orders left
//                                                       unconfirmed for more than AGE seconds
//   till_worker DATABASE PASSWORD done KEY              marks the order KEY done, as the kitchen's
//                                                       display does
//   till_worker DATABASE PASSWORD import:FOLDER 0       imports the files waiting in FOLDER/IMPORT/,
//                                                       as the update check does
#include "../support/TillRace.h"

#include "data/SiteDatabases.h"
#include "data/u_const.h"
#include "dayend/DayEndFile.h"
#include "dayend/Periods.h"
#include "exchange/SiteImporters.h"
#include "exchange/UpdateCheck.h"
#include "operations/PrepOrders.h"
#include "operations/StaffBoard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: till_worker DATABASE PASSWORD ORDERS PRODUCT | take:OPERATOR KEYS | dayend:FOLDER "
                             "AGE | done KEY | import:FOLDER 0\n");
        return 2;
    }
    try {
        const QSqlDatabase db = SiteDatabases::open(QStringLiteral("till"), QString::fromLocal8Bit(argv[1]),
                                                    QStringLiteral("SYSDBA"), QString::fromLocal8Bit(argv[2]));
        std::printf("ready\n");
        std::fflush(stdout);
        std::string go;
        std::cin >> go;
        qint64 startAt = 0;
        std::cin >> startAt;
        while (QDateTime::currentMSecsSinceEpoch() < startAt)
            QThread::usleep(100);
        const QString work = QString::fromLocal8Bit(argv[3]);
        if (work.startsWith(QLatin1String("dayend:"))) {
            const Period day = Periods::current(db, ptDay);
            if (!day.isOpen())
                throw std::runtime_error("no day is open");
            DayEndFile::closeAndExport(db, day.key, work.mid(7), std::atoi(argv[4]));
        } else if (work.startsWith(QLatin1String("import:"))) {
            UpdateCheck check(db, work.mid(7), work.mid(7) + QStringLiteral("Glyphs/"));
            addSiteImporters(check, db, work.mid(7) + QStringLiteral("Glyphs/"), [] { return QString(); });
            check.pauseMs = 0;
            check.settleMs = 0;
            QuietProgress progress;
            check.run(progress, false);
        } else if (work == QLatin1String("done")) {
            PrepOrders::markDone(db, std::atoi(argv[4]));
        } else if (work.startsWith(QLatin1String("take:"))) {
            const int operatorKey = work.mid(5).toInt();
            for (const QString& key : QString::fromLocal8Bit(argv[4]).split(QLatin1Char(',')))
                if (StaffBoard::takeOrder(db, key.toInt(), operatorKey))
                    std::printf("took %d\n", key.toInt());
        } else {
            TillRace::placeConfirmedOrders(db, std::atoi(argv[3]), std::atoi(argv[4]));
        }
        std::printf("done\n");
        std::fflush(stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

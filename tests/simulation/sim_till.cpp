// One till of the whole-day simulation, as a process of its own on the Firebird server. It takes
// one step at a time from its input and answers on its output when the step is on record:
//   sim_till DATABASE PASSWORD LOCAL_DATA_FOLDER DAYEND_FOLDER CARD_SETTINGS
// Steps (each line starts with the step's number N, echoed in the answer):
//   N kiosk SEED                 a self-service order, confirmed      -> ok N order KEY BARCODE
//   N counter SEED MODE          a counter order, then MODE:
//                                  pay, suspend, or die (killed inside the payment's transaction)
//                                                                     -> ok N paid KEY TOTAL | suspended KEY
//   N pay KEY SEED MODE          pays a suspended counter order (pay or die)
//   N done KEY                   the kitchen marks the order done
//   N take KEY OPERATOR          the staff board takes a new order
//   N cancel KEY OPERATOR        the staff board cancels an order
//   N import                     the update check: till files in IMPORT/, paid notices in EXPORT/
//   N drop CENTS                 a safe drop
//   N shiftend CENTS             the closing count, the shift's end and the next shift's float
//   N dayend MODE                the day end of the open day (MODE ok, or die after it committed)
//   N rerun DAYKEY               the day end of a closed day run again  -> ok N file PATH
// A step that cannot be done answers "no N REASON"; an error "err N MESSAGE".
#include "SimulatedTill.h"

#include "data/SiteDatabases.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: sim_till DATABASE PASSWORD LOCAL_DATA_FOLDER DAYEND_FOLDER CARD_SETTINGS\n");
        return 2;
    }
    try {
        SimulatedTill till(SiteDatabases::open(QStringLiteral("till"), QString::fromLocal8Bit(argv[1]),
                                               QStringLiteral("SYSDBA"), QString::fromLocal8Bit(argv[2])),
                           QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                           QString::fromLocal8Bit(argv[5]));
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
            const QByteArray answer = till.step(QString::fromStdString(line).split(QLatin1Char(' '))).toUtf8();
            std::printf("%s\n", answer.constData());
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

// The printer simulator as a program, for trying the real program against a "printer":
//   escpos_printer OUTDIR
// listens on a loopback port (printed at start), saves each cut page as OUTDIR/page-N.png and
// counts the cash drawer's pulses in OUTDIR/drawer-pulses; while OUTDIR/paper-out exists it is
// out of paper.
#include "../support/EscPosPrinterSimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: escpos_printer OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    EscPosPrinterSimulator printer;
    std::printf("%s\n", qPrintable(printer.device()));
    std::fflush(stdout);
    int saved = 0, pulses = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        printer.setPaperOut(QFileInfo::exists(out + "/paper-out"));
        const QList<QImage> pages = printer.pages();
        for (; saved < pages.size(); ++saved)
            pages[saved].save(out + QString("/page-%1.png").arg(saved + 1));
        if (printer.drawerPulses() != pulses) {
            pulses = printer.drawerPulses();
            QFile count(out + "/drawer-pulses");
            if (count.open(QIODevice::WriteOnly))
                count.write(QByteArray::number(pulses) + "\n");
        }
    });
    watch.start(200);
    return app.exec();
}

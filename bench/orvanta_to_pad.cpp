// Starts Orvanta exactly as the program does and ends the moment the PIN pad is on screen.
#include "shell/OrvantaApplication.h"
#include "shell/ProgramStart.h"

#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    OrvantaApplication app(argc, argv);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("fmLogon") && w->isVisible())
                std::_Exit(0);
    });
    watch.start(1);
    return runOrvanta(argc, argv);
}

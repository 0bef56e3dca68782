#include "shell/OrvantaApplication.h"
#include "widgets/ProgramFonts.h"

#include <QLocale>
#include <gtest/gtest.h>

// Every test program runs with the program's (headless) application object and fonts, so
// screens take input and look as they do on a till, and a fixed locale, so number and date
// texts do not depend on the machine.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    OrvantaApplication app(argc, argv);
    ProgramFonts::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

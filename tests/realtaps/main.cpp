#include "shell/OrvantaApplication.h"
#include "widgets/ProgramFonts.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>

// These tests tap with real window-system input (xdotool) on the private X display the test
// script starts (scripts/xvfb-display.sh, ORVANTA_TEST_DISPLAY). Listing them needs no display.
int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    const QByteArray display = qgetenv("ORVANTA_TEST_DISPLAY");
    if (listing || display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display);
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    OrvantaApplication app(argc, argv);
    ProgramFonts::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

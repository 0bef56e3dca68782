/*
 * Answers the version and help options on the console, or else starts the till program and returns
 * its result as the exit status.
 */
#include "platform/LocalTimeZone.h"
#include "shell/OrvantaApplication.h"
#include "shell/ProgramStart.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any window system is needed: an installer asks them on a plain console.
    for (int i = 1; i < argc; ++i) {
        // The first match in argument order wins: "--help --version" prints only the help. Other
        // arguments are passed over here without an error and reach runOrvanta unchanged.
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Orvanta %s\n", ORVANTA_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: orvanta [--site DIR] [--version] [--help]\n"
                        "The till's program: PIN pad, kiosk, counter, kitchen display and order board.\n\n"
                        "  --site DIR  the site folder: its settings file Orvanta.dat, its databases in Data/\n"
                        "              and its logs in logs/ (also ORVANTA_SITE)\n"
                        "  --version   print the version and end\n"
                        "  --help      print this text and end\n\n"
                        "An installed till runs it in the orvanta-kiosk service; see orvanta(1).\n");
            return 0;
        }
    }
    LocalTimeZone::readOnce();
    // Not passed on, yet it must stay a named local: it then lives until runOrvanta has returned.
    OrvantaApplication app(argc, argv);
    return runOrvanta(argc, argv);
}

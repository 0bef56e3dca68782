#include "platform/LocalTimeZone.h"
#include "shell/OrvantaApplication.h"
#include "shell/ProgramStart.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any window system is needed: an installer asks it on a plain console.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Orvanta %s\n", ORVANTA_VERSION);
            return 0;
        }
    LocalTimeZone::readOnce();
    OrvantaApplication app(argc, argv);
    return runOrvanta(argc, argv);
}

// Starts Orvanta exactly as the program does and ends once the PIN pad has been drawn.
#include "platform/LocalTimeZone.h"
#include "shell/OrvantaApplication.h"
#include "shell/ProgramStart.h"

#include "ExitWhenPainted.h"

int main(int argc, char** argv)
{
    LocalTimeZone::readOnce(); // as the program does
    OrvantaApplication app(argc, argv);
    ExitWhenPainted padDrawn(QStringLiteral("fmLogon"));
    return runOrvanta(argc, argv);
}

/*
 * Builds the application object first, then returns runOrvanta's result as exit status.
 */
#include "shell/OrvantaApplication.h"
#include "shell/ProgramStart.h"

int main(int argc, char** argv)
{
    OrvantaApplication app(argc, argv);
    return runOrvanta(argc, argv);
}

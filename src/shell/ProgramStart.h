#pragma once

// The main program's start: paths, dialogs, data module and start-up checks, then the main
// window and the logon loop. Returns the program's exit code.
int runOrvanta(int argc, char** argv);

#pragma once

// The main program's start: paths, dialogs, data module and start-up checks, then the main
// window and the logon loop. Returns the program's exit code: 0, or kClosedByStaff when a person
// ended it on purpose (a kiosk session then stays closed instead of starting it again).
int runOrvanta(int argc, char** argv);

constexpr int kClosedByStaff = 10;

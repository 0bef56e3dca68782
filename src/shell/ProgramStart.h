#pragma once

// The main program's start: paths, dialogs, data module and start-up checks, then the main
// window and the logon loop. Returns the program's exit code: 0; kClosedByStaff when a person
// ended it on purpose (a kiosk session then stays closed instead of starting it again); or
// kDatabaseTooNew when the site's database belongs to a newer version (starting again cannot help).
int runOrvanta(int argc, char** argv);

constexpr int kClosedByStaff = 10;
constexpr int kDatabaseTooNew = 11;

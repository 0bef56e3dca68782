#pragma once

#include <QString>

// The product family's installation folder and data folder, found at start-up.
namespace ProductFamily {
// Finds clientRoot: the registry's ProgramFolder when QN40Main lies there, else the program's
// folder when it lies there, else the parent of the program's folder. Runs once per program.
void InitUUtils();
} // namespace ProductFamily

QString clientRoot();       // ends with "/"
QString LastUsedGDBLocal(); // LocalPath of the family's default database
QString DataFolder();       // folder of LastUsedGDBLocal, created if missing; ends with "/"

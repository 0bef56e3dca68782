#pragma once

#include <QString>

// Where a program keeps its settings file, data, logs and resources. Normally the folder of
// the executable; `--site DIR` or ORVANTA_SITE points all of them at another folder so that
// tests and demos run side by side.
namespace AppPaths {
// Reads --site DIR from the arguments, else ORVANTA_SITE; call once before anything else.
void initialise(int argc, char** argv);
void setSiteFolder(const QString& folder); // empty: the executable's folder
QString programFolder();                   // ends with "/"
QString executableFolder();                // ends with "/"
QString programName();                     // file name without extension, e.g. "Orvanta"
void setProgramName(const QString& name);
QString withSlash(const QString& path); // the path, ending with "/"
} // namespace AppPaths

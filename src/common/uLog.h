#pragma once

#include <QString>

// Weekly log file in <program folder>/logs: one line per call, opened and closed every time,
// so the file survives crashes and can be read while the program runs.
class CLog {
public:
    // The program's file name without extension, for example "Orvanta".
    static QString GetFileName(const QString& moduleName = QString());
    static void logMessage(const QString& text);
    // Creates the logs folder and this week's (empty) file at program start; failures are
    // swallowed.
    static void create();
    // Deletes the weekly log files (any program's) of weeks more than `keepWeeks` before this
    // week; other files stay. Zero or less keeps every week.
    static void prune(int keepWeeks);
};

// Writes `text` when `level` is 0 or all of its bits are switched on in the registry's
// Debug/DebugLevel value (read on every call, so a change takes effect at once).
bool DebugOut(const QString& text, int level);
// Writes `text` to the log and to standard error, which is the journal when the till runs as a
// service: what an installer or the engineer must be able to read there.
void ReportOut(const QString& text);
bool Debug(int level);
int GetDebugLevel();

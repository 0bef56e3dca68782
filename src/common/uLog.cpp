/*
 * Appends time-stamped text to a log file whose name carries the program, the ISO year and the
 * week. Writing, creating and pruning all take the path from GetFileName, so they agree on the
 * folder, and a new week starts a new file without any switch-over step. DebugOut filters by level
 * before it reaches the log; ReportOut does not filter and also writes to standard error.
 */
#include "common/uLog.h"

#include "common/Clock.h"
#include "platform/AppPaths.h"
#include "platform/QN40Registry.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <cstdio>

QString CLog::GetFileName(const QString& moduleName)
{
    const QString module = moduleName.isEmpty() ? AppPaths::programName() : moduleName;
    int isoYear = 0;
    // The ISO year can differ from the calendar year: 30 December 2024 lies in week 1 of 2025, so
    // its file ends in _2025_01.log.
    const int week = Clock::now().date().weekNumber(&isoYear);
    return AppPaths::programFolder() + QStringLiteral("logs/") +
           QStringLiteral("%1_%2_%3.log")
               .arg(module)
               .arg(isoYear, 4, 10, QLatin1Char('0'))
               .arg(week, 2, 10, QLatin1Char('0'));
}

void CLog::logMessage(const QString& text)
{
    // Start-up work that runs beside the screens logs too: one line at a time.
    static QMutex oneLineAtATime;
    const QMutexLocker lock(&oneLineAtATime);
    const QString name = GetFileName();
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return; // an unwritable log loses the line, nothing else
    QString body = text.trimmed();
    // Continuation lines, broken by CR LF or by LF alone, are indented under the text.
    static const QRegularExpression lineBreak(QStringLiteral("(\r?\n)"));
    // Eighteen spaces are the width of the "yy-MM-dd HH:mm:ss " stamp.
    body.replace(lineBreak, QStringLiteral("\\1") + QString(18, QLatin1Char(' ')));
    const QString line = Clock::now().toString(QStringLiteral("yy-MM-dd HH:mm:ss ")) + body + QLatin1Char('\n');
    file.write(line.toUtf8());
}

void CLog::create()
{
    const QString name = GetFileName();
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    // Opening for writing would empty a log that this week already has.
    if (!file.exists())
        file.open(QIODevice::WriteOnly);
}

void CLog::prune(int keepWeeks)
{
    if (keepWeeks <= 0)
        return;
    // The Monday that starts ISO week `week` of `year` (week 1 holds 4 January).
    const auto weekStart = [](int year, int week) {
        const QDate fourth(year, 1, 4);
        return fourth.addDays(1 - fourth.dayOfWeek() + 7 * (week - 1));
    };
    const QDate today = Clock::now().date();
    // With 2 weeks kept on Wednesday 15 January 2025 this is 30 December 2024: week 2025_01 stays
    // and 2024_52 goes.
    const QDate oldestKept = today.addDays(1 - today.dayOfWeek() - 7 * keepWeeks);
    static const QRegularExpression weekly(QStringLiteral("^.+_(\\d{4})_(\\d{2})\\.log$"));
    const QDir logs(QFileInfo(GetFileName()).absolutePath());
    for (const QString& name : logs.entryList({QStringLiteral("*.log")}, QDir::Files)) {
        const QRegularExpressionMatch match = weekly.match(name);
        if (match.hasMatch() && weekStart(match.captured(1).toInt(), match.captured(2).toInt()) < oldestKept)
            QFile::remove(logs.filePath(name));
    }
}

int GetDebugLevel() { return TQN40Reg().readInteger(QStringLiteral("Debug"), QStringLiteral("DebugLevel"), 0); }

// Level 3 needs both of its bits switched on; level 0 passes with any setting.
bool Debug(int level) { return (level & GetDebugLevel()) == level; }

bool DebugOut(const QString& text, int level)
{
    if (level == 0 || Debug(level))
        CLog::logMessage(text);
    return true;
}

void ReportOut(const QString& text)
{
    CLog::logMessage(text);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

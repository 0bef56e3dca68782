#include "dayend/ShiftAndDay.h"

#include "common/Clock.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "dayend/DayEndFile.h"
#include "dayend/PeriodReports.h"
#include "dayend/Periods.h"
#include "dayend/fm_cashBreakdown.h"
#include "dayend/fm_printDayEnd.h"
#include "exchange/fm_checkForUpdates.h"
#include "platform/AppPaths.h"
#include "printing/TicketPrinter.h"
#include "widgets/fm_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

// A database error of a period change: logged and shown.
void failed(const std::exception& error)
{
    const QString message = QString::fromStdString(error.what());
    DebugOut(message, 0);
    DlgError(message);
}

// Prints the reports (CR LF separated texts), three empty lines after each but the last.
void printReports(const QStringList& reports, bool blankAfterLast)
{
    QStringList lines;
    for (int i = 0; i < reports.size(); ++i) {
        lines << reports[i].split(QStringLiteral("\r\n"));
        if (i + 1 < reports.size() || blankAfterLast)
            lines << QString() << QString() << QString();
    }
    try {
        PrintTicket(lines, dm->settings().defaultPrinter);
    } catch (const std::exception& error) {
        failed(error);
    }
}

void showMessage(const QString& message) { ShowDialog(QApplication::activeWindow(), message); }

// Copies the day-end file into its archive folder; a failed copy is only logged. Returns the
// copy's path.
QString archive(const QString& file, const QString& archiveFolder)
{
    QDir().mkpath(archiveFolder);
    const QString target = archiveFolder + QFileInfo(file).fileName();
    QFile::remove(target);
    if (!QFile::copy(file, target))
        DebugOut(QStringLiteral("Cannot copy\r\n") + file + QStringLiteral("\r\nto\r\n") + target, 0);
    return target;
}

} // namespace

bool OpenShift(int operatorKey)
{
    const QSqlDatabase db = dm->conx();
    try {
        if (Periods::current(db, ptShift).isOpen())
            return true;
    } catch (const std::exception& error) {
        failed(error);
        return false;
    }
    if (!SaveCashBreakdown(nullptr, cbOpeningFloat, operatorKey))
        return false;
    try {
        Periods::openShift(db, operatorKey);
        return true;
    } catch (const std::exception& error) {
        failed(error);
        return false;
    }
}

bool CloseShift(int operatorKey, bool doReports)
{
    const QSqlDatabase db = dm->conx();
    Period shift;
    try {
        shift = Periods::current(db, ptShift);
    } catch (const std::exception& error) {
        failed(error);
        return false;
    }
    if (!shift.isOpen() || shift.key <= 0)
        return true;
    if (!SaveCashBreakdown(nullptr, cbClosingFloat, operatorKey))
        return false;
    try {
        Transaction transaction(db);
        Periods::close(db, shift.key);
        transaction.commit();
    } catch (const std::exception& error) {
        failed(error);
        return false;
    }
    if (doReports)
        printReports({PeriodReports::CreateReconciliationReport(db, shift.key, Clock::now()),
                      PeriodReports::CreateDepartmentReport(db, shift.key)},
                     false);
    return true;
}

bool CloseDay(int operatorKey)
{
    const QDateTime startedAt = Clock::now();
    CheckForUpdates();
    if (!CloseShift(operatorKey, false))
        return false;

    const QSqlDatabase db = dm->conx();
    Period day;
    try {
        day = Periods::current(db, ptDay);
    } catch (const std::exception& error) {
        failed(error);
        return false;
    }
    bool result = day.isOpen();
    if (day.isOpen() && day.key > 0) {
        try {
            Transaction transaction(db);
            Periods::close(db, day.key);
            transaction.commit();
            printReports({PeriodReports::CreateReconciliationReport(db, day.key, Clock::now()),
                          PeriodReports::CreateLineVoidReport(db, day.key)},
                         true);
        } catch (const std::exception& error) {
            failed(error);
            result = false;
        }
    }

    const QString dayEndFolder = dm->settings().localDataFolder + QStringLiteral("DAYEND/");
    QString exported, archived;
    try {
        day = Periods::byKey(db, day.key);
        const DayEndFile::Header header = DayEndFile::scan(db, day.started);
        if (header.count == 0) {
            showMessage(QStringLiteral("No transactions recorded. Cannot complete Day End procedure"));
            return result;
        }
        // The file is stamped with the moment the day was closed, so a day end that is run again
        // after an interruption writes the same file over the first one.
        const QDateTime runStamp = day.isClosed() ? day.ended : startedAt;
        const QDate tradingDate = DayEndFile::tradingDate(header.firstStart.date(), header.lastStart.date());
        Transaction transaction(db);
        exported = DayEndFile::write(db, day.started, header, runStamp, dayEndFolder);
        archived = archive(exported, dayEndFolder + DayEndFile::archiveFolder(tradingDate));
        Sql::exec(db, QStringLiteral("update TB_TRANSACTIONS set STATUS = 99 where STATUS in (0,5)"));
        transaction.commit();
    } catch (const std::exception& error) {
        // Head office must not collect a file of a day end that did not finish.
        for (const QString& file : {exported, archived})
            if (!file.isEmpty())
                QFile::remove(file);
        const QString message =
            QStringLiteral("Day End failed with message\r\n\r\n") + QString::fromStdString(error.what());
        showMessage(message);
        DebugOut(message, 0);
        return result;
    }
    showMessage(QStringLiteral("Day End finished successfully"));
    try {
        printDayEnd(archived);
    } catch (const std::exception& error) {
        failed(error);
    }
    return result;
}

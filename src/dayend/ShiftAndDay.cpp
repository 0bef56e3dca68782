/*
 * Runs the opening and closing of shifts and the day end, tying together the cash count, the
 * period changes in the database, the export and the printing. CloseDay goes through CloseShift
 * first, so a cancelled closing float stops the day end before the day is touched. Database
 * changes are committed before their reports are printed. Errors caught here are logged and shown,
 * and the bool result tells the caller whether to go on.
 */
#include "dayend/ShiftAndDay.h"

#include "common/Clock.h"
#include "common/IniFile.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "dayend/DayEndFile.h"
#include "dayend/PeriodReports.h"
#include "dayend/Periods.h"
#include "dayend/fm_cashBreakdown.h"
#include "dayend/fm_printDayEnd.h"
#include "exchange/fm_checkForUpdates.h"
#include "printing/PrinterTarget.h"
#include "printing/TicketPrinter.h"
#include "widgets/fm_dialog.h"

#include <QApplication>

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
        // With two reports, three blank lines follow the first; they follow the second only when
        // blankAfterLast is set.
        if (i + 1 < reports.size() || blankAfterLast)
            lines << QString() << QString() << QString();
    }
    // Printing errors end here, so a failed printer does not make a period that is already closed
    // look unclosed to the caller.
    try {
        PrintTicket(lines, PrinterTarget::read(IniFile(siteSettingsFile()), QStringLiteral("TicketPrinter")));
    } catch (const std::exception& error) {
        failed(error);
    }
}

void showMessage(const QString& message) { ShowDialog(QApplication::activeWindow(), message); }

} // namespace

int staleOrderAge()
{
    // An age of 0 or below would make orders stale at once, so it is replaced by 3600 seconds.
    const int seconds = cancelTransactionAfterSeconds();
    return seconds > 0 ? seconds : 3600;
}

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
    // The float is declared before the shift is created, so cancelling the count leaves no shift
    // open.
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
    // Having nothing to close counts as success. This lets CloseDay go on when the shift was
    // closed earlier, for instance by a day end that failed after that step.
    if (!shift.isOpen() || shift.key <= 0)
        return true;
    if (!SaveCashBreakdown(nullptr, cbClosingFloat, operatorKey))
        return false;
    try {
        // Periods::close works in the caller's transaction, so the commit here is what makes the
        // shift's end last.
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
    if (day.key <= 0) {
        // No day was ever opened: nothing was sold.
        showMessage(QStringLiteral("No transactions recorded. Cannot complete Day End procedure"));
        return false;
    }
    // Taken before the export, which closes the day. A day closed earlier still goes through the
    // export, so its file can be written again, but its period reports are not printed and the
    // result is false.
    const bool result = day.isOpen();
    // The day's close, the sweep and the file stand or fall together: a day end that fails
    // leaves the day open, so the next one closes this day and not the one after.
    DayEndFile::Export exported;
    try {
        exported = DayEndFile::closeAndExport(db, day.key, dm->settings().localDataFolder + QStringLiteral("DAYEND/"),
                                              staleOrderAge());
    } catch (const std::exception& error) {
        const QString message =
            QStringLiteral("Day End failed with message\r\n\r\n") + QString::fromStdString(error.what());
        showMessage(message);
        DebugOut(message, 0);
        return false;
    }
    if (result) {
        // The day is already closed at this point, so a report that fails is shown and the steps
        // below still run.
        try {
            printReports({PeriodReports::CreateReconciliationReport(db, day.key, Clock::now()),
                          PeriodReports::CreateLineVoidReport(db, day.key)},
                         true);
        } catch (const std::exception& error) {
            failed(error);
        }
    }
    // A day can be closed without listing an order. There is then no file to summarise, but the
    // result still says whether this call closed an open day.
    if (exported.orders == 0) {
        showMessage(QStringLiteral("No transactions recorded. Cannot complete Day End procedure"));
        return result;
    }
    if (exported.archived.isEmpty()) {
        // The file for head office is written; only its archive copy is missing.
        showMessage(QStringLiteral("Day End finished successfully\r\n\r\nThe archive copy was not made: ") +
                    exported.archiveError);
    } else {
        showMessage(QStringLiteral("Day End finished successfully"));
    }
    try {
        // The summary is read from the archive copy, or from the file for head office when that
        // copy failed.
        printDayEnd(exported.archived.isEmpty() ? exported.file : exported.archived);
    } catch (const std::exception& error) {
        failed(error);
    }
    return result;
}

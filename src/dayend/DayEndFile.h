#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The day-end file for head office: a header of day totals, then every order of the day with
// its lines and payments, in a fixed XML layout written line by line.
//
// Which orders a file lists: every order started by the day's end that no earlier file listed,
// except a counter order still open (suspended, confirmed, taken, finished but unpaid): the site
// takes its payment itself, so it is carried into the next day's file and listed once, by the
// file of the day it is paid or cancelled (or swept) in, with its final status and payments.
// Orders paid elsewhere (kiosk orders paid at the till, till files) are listed by the day they
// started. The listing is recorded with the day end, so each order reaches head office in one
// file, and a day end run again writes the same file.
namespace DayEndFile {

// The orders a day end carries to the next file, as SQL on TB_TRANSACTIONS t: counter orders
// (origin 4) below status 30.
inline constexpr const char* kCarriedSql = "t.ORIGIN = 4 and t.STATUS < 30";

// Records the orders the file of the day ending at `dayEnd` lists, with their status now;
// nothing changes when that day's listing was recorded already.
void listOrders(const QSqlDatabase& db, const QDateTime& dayEnd);

// The figures of the listed orders; the period is that of the orders started after `dayStart`.
struct Header {
    QDateTime periodStart; // the smallest start of the listed orders (a carried one's included)
    QDateTime firstStart;  // the first and last start of the day's own orders: the trading date
    QDateTime lastStart;
    Currency total; // PRICE of the orders with a commit time
    int count = 0;
    int unfinished = 0; // status 0, 10, 15
    int unpaid = 0;     // status 20
    int paid = 0;       // status 30
    int cancelled = 0;  // status 99
};
Header scan(const QSqlDatabase& db, const QDateTime& dayStart, const QDateTime& dayEnd);

// The day the file is dated by: the first start's day, or the day before the last start's day
// when that is two or more days later.
QDate tradingDate(const QDate& firstStart, const QDate& lastStart);
// "yymmdd_yymmddhhnnss.xml": the trading date and the run stamp.
QString fileName(const QDate& tradingDate, const QDateTime& runStamp);
// The archive folder under DAYEND/: "yyyy/mm-Mmm/".
QString archiveFolder(const QDate& tradingDate);

// Value formats of the file.
QString timestamp(const QDateTime& when); // day number to four decimals plus 0.00001, 15 decimals
QString shortestNumber(double value);     // up to 15 significant digits, no trailing zeros
QString statusDescription(int status);    // "Unfinished", "Unpaid", "Paid", "Cancelled", "Unknown"

// Writes the file of the listed orders of the day ending at `dayEnd` (with the figures scanned
// from them) into `folder` (made when missing) and returns its path. The file appears under its name only when
// complete: it is written aside and then renamed, and nothing is left behind when writing fails (the error is thrown).
QString write(const QSqlDatabase& db, const QDateTime& dayEnd, const Header& header, const QDateTime& runStamp,
              const QString& folder);

// The day end's export: in one transaction, the orders never confirmed (status 0 and 5)
// cancelled, the day's listing and its file's content recorded; after the commit the file is
// written into `dayEndFolder` and its copy into the archive folder below it (a failed copy is
// logged and reported in the result). So a file appears under its name only for a day end that
// committed; one a till stopped before writing is written at its next start (writeUnwritten).
// Only orders no till is working on are swept: started by the day's end and longer ago than
// `staleAfterSeconds`. Nothing is written when the day has no orders (`orders` 0). On failure
// before the commit the sweep is rolled back, no file is left, and the error is thrown. A day
// end run again writes its file again byte for byte, whatever changed since.
struct Export {
    int orders = 0;
    QString file;
    QString archived;     // empty when the archive copy failed
    QString archiveError; // why it failed
};
Export exportDay(const QSqlDatabase& db, const QDateTime& dayStart, const QDateTime& dayEnd, const QDateTime& runStamp,
                 const QString& dayEndFolder, int staleAfterSeconds);

// The day end of the day period `dayKey`: its close (when it is still open), the sweep and the
// file's record, all in one transaction, run again when another till changed the same rows
// first; then the file, as exportDay writes it. The day ends, and the file is stamped, where the
// day was closed, so a day end run again after an interruption writes the same file. On failure
// before the commit nothing of it stays: the day is still open, no order swept, no file left,
// and the error is thrown.
Export closeAndExport(const QSqlDatabase& db, int dayKey, const QString& dayEndFolder, int staleAfterSeconds);

// Writes the files of day ends this till committed but did not write (it was stopped in
// between) into `dayEndFolder`, with their archive copies; the paths written.
QStringList writeUnwritten(const QSqlDatabase& db, const QString& dayEndFolder);

} // namespace DayEndFile

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The day audit: the books of a site proved from its database and its day-end files.
//   - every paid order's payment rows net to its price (tenders less the change and the
//     rounding row; cash-back leaves as change);
//   - an order that is not paid holds no money (payment rows netting to zero, as a refund
//     would, are allowed);
//   - a paid status has its evidence: payment rows for an order paid here (32), a till file for
//     one paid at the till (31), payment rows, a till file or an applied paid notice for one
//     paid and finished (30);
//   - a sold line's price is from 0 to kHighestPrice and its quantity from 1 to kHighestQuantity;
//   - each day-end file in DAYEND/ was written by a committed day end, and its header counts the
//     orders its body lists;
//   - every order started by a closed day's end reached head office in exactly one day-end file,
//     unless it is a counter order carried to the day it closes in; a counter order's file shows
//     the stage it is in (unless it moved on after, or within a minute before, the newest day
//     end: a change committed while that day end read the day is listed by the next one);
//   - each closed shift's reconciliation expects in the drawer the opening float plus the cash
//     rows taken (tendered less change) less the safe drops.
namespace DayAudit {

// The most a sold line may cost and count.
inline constexpr double kHighestPrice = 9999.99;
inline constexpr int kHighestQuantity = 999;

// One line per breach, naming the order or file; empty when the books hold. `dayEndFolder` is
// the site's DAYEND/ folder (its archive copies below are not read).
QStringList breaches(const QSqlDatabase& db, const QString& dayEndFolder);

} // namespace DayAudit

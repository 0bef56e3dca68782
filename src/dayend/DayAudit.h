#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The day audit: the books of a site proved from its database and its day-end files.
//   - every paid order's payment rows net to its price (tenders less the change and the
//     rounding row; cash-back leaves as change);
//   - an order that is not paid holds no money (payment rows netting to zero, as a refund
//     would, are allowed);
//   - an order paid here (32) has payment rows (orders paid at the till, 30 and 31, need none);
//   - each day-end file's header counts the orders its body lists;
//   - every order started by a closed day's end reached head office: listed by a day-end file,
//     listed again only when its stage moved on (unfinished, unpaid, paid, cancelled), and the
//     last file listing it shows the stage it is in (unless it moved on after, or within a
//     minute before, the newest day end: a change committed while that day end read the day is
//     listed by the next one);
//   - each closed shift's reconciliation expects in the drawer the opening float plus the cash
//     rows taken (tendered less change) less the safe drops.
namespace DayAudit {

// One line per breach, naming the order or file; empty when the books hold. `dayEndFolder` is
// the site's DAYEND/ folder (its archive copies below are not read).
QStringList breaches(const QSqlDatabase& db, const QString& dayEndFolder);

} // namespace DayAudit

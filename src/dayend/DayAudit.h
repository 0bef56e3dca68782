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
//   - every order of a closed day is in exactly one day-end file, with its final status.
namespace DayAudit {

// One line per breach, naming the order or file; empty when the books hold. `dayEndFolder` is
// the site's DAYEND/ folder (its archive copies below are not read).
QStringList breaches(const QSqlDatabase& db, const QString& dayEndFolder);

} // namespace DayAudit

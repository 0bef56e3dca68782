#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

class IniFile;

// The text tickets of an order, line by line, as PrintTicket prints them.
namespace ReceiptText {

// The receipt header: the key names of [SiteDetails] in file order, each a centred line.
QStringList siteDetailsHeader(const IniFile& settings);

// The customer's paid receipt: header, order number, items, total, tenders, VAT table, time,
// operator and, for a card payment, the card lines.
QStringList paidReceipt(const QSqlDatabase& db, int orderKey, const QStringList& header);

// The kitchen's preparation ticket of the lines not printed before ("Order #" the first time,
// "Supplement #" after that); empty when every line was printed already.
// With `forDepartment`, only the new lines of the departments it takes (a station's); a
// station's ticket is headed with its name. Empty when there is nothing new to make.
QStringList preparationTicket(const QSqlDatabase& db, int orderKey, const QDateTime& now,
                              const std::function<bool(int department)>& forDepartment = {},
                              const QString& station = {});

// The order's preparation ticket printed again: every product line (of the departments
// `forDepartment` takes, when given), headed "REPRINT" above the order's number. Empty when
// there is nothing to make. Marks nothing.
QStringList preparationReprint(const QSqlDatabase& db, int orderKey, const QDateTime& now,
                               const std::function<bool(int department)>& forDepartment = {},
                               const QString& station = {});

// Marks the order's product lines as printed on a preparation ticket.
void markLinesPrinted(const QSqlDatabase& db, int orderKey);

} // namespace ReceiptText

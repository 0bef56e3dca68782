#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The text reports of a closed shift or day, lines joined by CR LF; a line starting with "@" is a
// heading. Each is empty for a period that is not closed.
namespace PeriodReports {

// Sales, methods of payment, the cash reconciliation against the declared floats, safe drops.
// `printedAt` is the time printed at its foot.
QString CreateReconciliationReport(const QSqlDatabase& db, int periodKey, const QDateTime& printedAt);
// Sales per department.
QString CreateDepartmentReport(const QSqlDatabase& db, int periodKey);
// Lines voided, grouped by operator.
QString CreateLineVoidReport(const QSqlDatabase& db, int periodKey);

} // namespace PeriodReports

#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

// The transaction journal as readable lines.
namespace JournalText {

// One entry: its time as "mm.dd hh:nn:ss", three spaces, and what happened.
QString line(const QDateTime& when, int type, int subtype, int orderKey, const QString& description);

// The entries between the two moments (both included), oldest first; a `from` without a date
// starts at the earliest entry.
QStringList between(const QSqlDatabase& db, const QDateTime& from, const QDateTime& to);

} // namespace JournalText

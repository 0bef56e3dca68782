#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>

// A key from `generator` that is not yet used in `table`.`keyField` (and is not 0).
int64_t GenerateNextID(const QSqlDatabase& db, const QString& generator, const QString& table, const QString& keyField);

// One column of one row as text (empty when no row). Table and column names are checked
// against the database's own catalogue before they reach the statement.
QString GetTableFieldByName(const QSqlDatabase& db, const QString& table, const QString& keyField, int64_t keyValue,
                            const QString& fieldName);

// True when `name` is a table, or a column of `table`, that exists in the database.
bool isKnownTable(const QSqlDatabase& db, const QString& table);
bool isKnownColumn(const QSqlDatabase& db, const QString& table, const QString& column);
bool isKnownGenerator(const QSqlDatabase& db, const QString& generator);
